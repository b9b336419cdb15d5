// Variant conversions as late-bound callers see them, and calls on a missing object.
#include <gtest/gtest.h>

#include <memory>

#include "platform/com_dispatch.h"
#include "recording_dispatch.h"

using platform::com::Variant;

// Builds variants from plain C++ values and checks the type each one takes and what its
// conversions return, then makes calls through the helper functions with and without an object
// behind them. RecordingDispatch stands in for a real object: it serves as an identity to compare
// and as a log of the calls it received.
TEST(ComVariant, ConvertsLikeTheCallersExpect) {
  using T = Variant::Type;
  EXPECT_EQ(Variant().type(), T::Empty);
  EXPECT_EQ(Variant(std::int16_t(3)).type(), T::Int32);
  EXPECT_EQ(Variant(1.5f).type(), T::Single);
  EXPECT_EQ(Variant("x").type(), T::String);

  // True is -1 as a number, not 1, while its text is the word True.
  EXPECT_EQ(Variant(true).toInt(), -1);
  EXPECT_EQ(Variant(true).toString(), QStringLiteral("True"));
  EXPECT_EQ(Variant(false).toDouble(), 0);
  struct Rounding {
    double value;
    std::int32_t whole;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond 32 bits stop at
  // the nearest limit: 1e12 becomes 2147483647.
  for (const Rounding& r : {Rounding{2.5, 2}, Rounding{3.5, 4}, Rounding{-2.5, -2}, Rounding{2.6, 3},
                            Rounding{1e12, 2147483647}, Rounding{-1e12, -2147483647 - 1}})
    EXPECT_EQ(Variant(r.value).toInt(), r.whole) << r.value;
  EXPECT_EQ(Variant(QStringLiteral(" 12.5 ")).toDouble(), 12.5);
  EXPECT_EQ(Variant(QStringLiteral("abc")).toInt(), 0);
  EXPECT_TRUE(Variant(QStringLiteral("1")).toBool());
  EXPECT_FALSE(Variant(QString()).toBool());
  // Widened to double, 0.1f is about 0.100000001, so the text has to be formed at single
  // precision.
  EXPECT_EQ(Variant(0.1f).toString(), QStringLiteral("0.1"));
  EXPECT_EQ(Variant(std::int32_t(0x00FF00)).toSingle(), 65280.0f);
  EXPECT_EQ(Variant().toString(), QString());
  EXPECT_EQ(Variant().toObject(), nullptr);

  auto object = std::make_shared<RecordingDispatch>();
  const Variant held(std::static_pointer_cast<platform::com::Dispatch>(object));
  EXPECT_EQ(held.toObject().get(), object.get());
  EXPECT_EQ(held, Variant(std::static_pointer_cast<platform::com::Dispatch>(object)));
  // Objects compare by identity: two fresh recorders are unequal although neither has recorded
  // anything.
  EXPECT_FALSE(held == Variant(std::static_pointer_cast<platform::com::Dispatch>(std::make_shared<RecordingDispatch>())));
  EXPECT_FALSE(Variant(1) == Variant(1.0));  // same value, other type
  EXPECT_EQ(held.toInt(), 0);
}

TEST(ComVariant, CallsOnAMissingObjectDoNothing) {
  EXPECT_TRUE(platform::com::CallMethod(nullptr, platform::com::DispId::EndDraw).isEmpty());
  EXPECT_TRUE(platform::com::GetProperty(nullptr, platform::com::DispId::Font).isEmpty());
  platform::com::PutProperty(nullptr, platform::com::DispId::ForeColor, 0);

  RecordingDispatch control;
  platform::com::PutProperty(&control, platform::com::DispId::ForeColor, std::int32_t(255));
  platform::com::CallMethod(&control, platform::com::DispId::DrawLine, {1.0f, 2.0f, 3.0f, 4.0f});
  ASSERT_EQ(control.calls().size(), 2u);
  EXPECT_EQ(control.calls()[0].kind, platform::com::InvokeKind::PropertyPut);
  EXPECT_EQ(control.calls()[0].args, std::vector<Variant>{Variant(std::int32_t(255))});
  EXPECT_EQ(control.calls()[1].args.size(), 4u);
}
