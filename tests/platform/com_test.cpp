// The in-process control layer: calls by name, the font object and its
// notification, events, the property bag and the per-user class registry.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/com_objects.h"
#include "platform/com_registry.h"

using namespace platform::com;

TEST(ComFont, MembersAnswerByIdentifierAndByNameInAnyCase) {
  auto font = Font::Create("Serif", 9);
  std::vector<int> changes;
  const int cookie = font->Connect([&](int id) { changes.push_back(id); });
  EXPECT_FALSE(InvokeByName(font.get(), "sIzE", InvokeKind::PropertyPut, {12.5}));
  // Bold and Weight are two views of one value: setting Bold makes the weight 700, yet the
  // listener is told of Bold alone.
  EXPECT_FALSE(InvokeByName(font.get(), "BOLD", InvokeKind::PropertyPut, {true}));
  Variant v;
  EXPECT_FALSE(platform::com::Invoke(font.get(), FontDispId::Weight, InvokeKind::PropertyGet, {}, &v));
  EXPECT_EQ(v.toInt(), 700);
  EXPECT_DOUBLE_EQ(GetProperty(font.get(), FontDispId::Size).toDouble(), 12.5);
  EXPECT_EQ(changes, (std::vector<int>{FontDispId::Size, FontDispId::Bold}));
  font->Disconnect(cookie);
  font->SetItalic(true);
  // The listener was disconnected before SetItalic, so the list keeps its two entries.
  EXPECT_EQ(changes.size(), 2u);
}

TEST(ComFont, RefusedValuesRaise380AndChangeNothing) {
  auto font = Font::Create("Serif", 9);
  const struct {
    int id;
    // A size must be above zero, a name must not be empty, and 1200 lies beyond the accepted
    // weights.
    Variant value;
  } cases[] = {{FontDispId::Size, 0.0}, {FontDispId::Size, -3.0}, {FontDispId::Name, ""}, {FontDispId::Weight, 1200}};
  for (const auto& c : cases) {
    const Error e = platform::com::Invoke(font.get(), c.id, InvokeKind::PropertyPut, {c.value});
    EXPECT_EQ(e.number, ErrorNumber::InvalidPropertyValue);
  }
  EXPECT_EQ(font->Name(), "Serif");
  EXPECT_DOUBLE_EQ(font->Size(), 9);
  EXPECT_EQ(font->Weight(), 400);
}

TEST(ComCalls, MissingObjectsAndUnknownNamesAreErrors) {
  // A null object is reported as an error of its own, before the name is looked up.
  EXPECT_EQ(InvokeByName(nullptr, "Size", InvokeKind::PropertyGet, {}).number, ErrorNumber::ObjectNotSet);
  auto pic = Picture::FromImage(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_EQ(InvokeByName(pic.get(), "NoSuchMember", InvokeKind::Method, {}).number, ErrorNumber::MemberNotFound);
  EXPECT_EQ(GetProperty(pic.get(), PictureDispId::Type).toInt(), Picture::Bitmap);
  EXPECT_NE(GetProperty(pic.get(), PictureDispId::Handle).toInt(), 0);
}

TEST(ComEvents, SinksGetEventsByIdentifierAndMayChangeArguments) {
  ConnectionPoint cp;
  std::vector<int> seen;
  // Declared ahead of the first sink, which captures it by reference: its cookie is known only
  // after the second Advise, but before Fire runs.
  int second = 0;
  cp.Advise([&](int id, std::vector<Variant>& args) {
    seen.push_back(id);
    if (!args.empty()) args[0] = std::int32_t(99);
    cp.Unadvise(second);  // disconnecting another sink during the event
  });
  second = cp.Advise([&](int id, std::vector<Variant>&) { seen.push_back(-id); });
  std::vector<Variant> args{std::int32_t(1)};
  cp.Fire(EventId::KeyPress, args);
  // The second sink would have added the negative identifier. Disconnected while the event was
  // under way, it is not called any more.
  EXPECT_EQ(seen, (std::vector<int>{EventId::KeyPress}));
  // Sinks get the caller's own arguments by reference, so the one who fires the event sees the
  // change.
  EXPECT_EQ(args[0].toInt(), 99);
}

TEST(ComPropertyBag, DefaultsAreNotStoredAndAbsentKeysReadTheirDefault) {
  MemoryPropertyBag bag;
  // The third argument is the default: an equal value is not stored. Without it, as in the next
  // line, the value is stored whatever it is.
  bag.Write("DrawMode", std::int32_t(13), std::int32_t(13));
  bag.Write("BackColor", std::int32_t(0xFFFFFF));
  bag.Write("FontTransparent", false, true);
  EXPECT_FALSE(bag.Contains("DrawMode"));
  EXPECT_TRUE(bag.Contains("backcolor"));
  // The bag does not remember the 13 it was told at writing. A missing key gives the default
  // passed to Read, here 7.
  EXPECT_EQ(bag.Read("DRAWMODE", std::int32_t(7)).toInt(), 7);
  EXPECT_FALSE(bag.Read("FontTransparent", true).toBool());
  // A value written back to its default goes away.
  bag.Write("FontTransparent", true, true);
  EXPECT_EQ(bag.Keys(), QStringList{"BackColor"});
}

TEST(ComRegistry, ClassesAreFoundByProgIdOrClassIdWithoutRegardToCase) {
  // The library path leads nowhere on purpose: registering and finding a class do not need the
  // file, only creating an object does.
  ClassEntry e{"Test.Widget", "{11111111-2222-3333-4444-555555555555}", "/nowhere/libtest.so", true, "{T}", "1.0"};
  ASSERT_TRUE(RegisterClass(e));
  EXPECT_TRUE(ClassRegistryPath().endsWith("/QuendraCAD/classes.ini"));
  EXPECT_TRUE(QFile::exists(ClassRegistryPath()));
  for (const char* name : {"test.widget", "TEST.WIDGET", "{11111111-2222-3333-4444-555555555555}"}) {
    const auto found = FindClass(name);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(found->library, "/nowhere/libtest.so");
    EXPECT_TRUE(found->control);
  }
  // A library that is not there cannot create the object.
  Error err;
  EXPECT_EQ(CreateObject("Test.Widget", &err), nullptr);
  EXPECT_EQ(err.number, ErrorNumber::CannotCreateObject);
  // Takes the entry out of the per-user registry again, so that it does not outlast the test.
  EXPECT_TRUE(UnregisterClass("test.WIDGET"));
  EXPECT_FALSE(FindClass("Test.Widget"));
  // An unknown class gives the same error as a known one whose library cannot be loaded.
  EXPECT_EQ(CreateObject("Test.Widget", &err), nullptr);
  EXPECT_EQ(err.number, ErrorNumber::CannotCreateObject);
  // The result is an Error, so true means that registration failed.
  EXPECT_TRUE(RegisterServer("/nowhere/libtest.so"));
}
