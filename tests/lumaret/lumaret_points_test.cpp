// The control's point list and the figures drawn over it: how the list is
// filled, edited and read, which records the primitives write from it, and
// the counts they refuse.
#include <QPainter>
#include <QPainterPath>

#include "common/binary_io.h"
#include "lumaret_fixture.h"

using namespace platform::com;

namespace {

// Drives the control's point list through its dispatch interface and checks the results at three
// levels: the values read back, the records in the saved metafile, and the pixels of the played
// picture. The list belongs to the control, so it carries over from one call to the next within a
// test. Figures take no points as arguments; they use whatever the list holds, and leave records
// only between StartDraw and EndDraw. The DataClear property decides whether a successful figure
// empties the list.
class LumaretPoints : public LumaretFixture {
 protected:
  // Reads the list back through the indexed properties as x, y, x, y, so three points give six
  // floats.
  std::vector<float> List() {
    std::vector<float> xy;
    const std::int32_t n = Get(DispId::DataCount).toInt();
    for (std::int32_t i = 0; i < n; ++i) {
      xy.push_back(Get(DispId::DataX, {i}).toSingle());
      xy.push_back(Get(DispId::DataY, {i}).toSingle());
    }
    return xy;
  }
  // An indexed put passes the index first and the new value last. The error is returned so that a
  // test can check that an index outside the list raises none.
  Error PutAt(int id, std::int32_t index, float v) {
    return platform::com::Invoke(control.get(), id, InvokeKind::PropertyPut, {index, v});
  }
};

// The points of the first record of a type, as written.
std::vector<std::int32_t> RecordPoints(const QByteArray& emf, std::uint32_t type) {
  const auto doc = metafile::ParseEmf(emf);
  std::vector<std::int32_t> out;
  // An unreadable file and a missing record both give an empty result, which fails against the
  // non-empty lists the tests expect.
  if (!doc) return out;
  for (const auto& r : doc->records) {
    if (r.type != type) continue;
    binio::Reader rr(r.bytes);
    // Skips the record's type and size (8 bytes) and its bounds rectangle (16); the point count
    // follows, then 32-bit x and y for each point.
    rr.Skip(8 + 16);
    const std::uint32_t n = rr.U32();
    for (std::uint32_t i = 0; i < 2 * n; ++i) out.push_back(rr.I32());
    break;
  }
  return out;
}

}  // namespace

TEST_F(LumaretPoints, ListTakesPairsAndIgnoresIndexesOutsideIt) {
  EXPECT_FALSE(Call(DispId::AddData, {1, 2, 3, 4, 5}));  // the odd 5 is left over
  EXPECT_EQ(List(), (std::vector<float>{1, 2, 3, 4}));
  // A lone value makes no pair, so neither this call nor the empty one changes the count of 2.
  EXPECT_FALSE(Call(DispId::AddData, {9}));
  EXPECT_FALSE(Call(DispId::AddData, {}));
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 2);
  EXPECT_FALSE(Call(DispId::AddData, {"7.5", 8.25}));  // a text that is a number converts
  EXPECT_EQ(List(), (std::vector<float>{1, 2, 3, 4, 7.5f, 8.25f}));

  EXPECT_FALSE(Call(DispId::InsertData, {3, 0.0f, 0.0f}));  // at the count: nothing, no append
  EXPECT_FALSE(Call(DispId::InsertData, {-1, 0.0f, 0.0f}));
  // The insert gives (10,20) (1,2) (3,4) (7.5,8.25). Index 7 is then ignored, and index 2 takes
  // out (3,4).
  EXPECT_FALSE(Call(DispId::InsertData, {0, 10.0f, 20.0f}));
  EXPECT_FALSE(Call(DispId::RemoveData, {7}));
  EXPECT_FALSE(Call(DispId::RemoveData, {2}));
  EXPECT_EQ(List(), (std::vector<float>{10, 20, 1, 2, 7.5f, 8.25f}));

  // Reading outside the list yields 0; with three points, index 3 is the first one past the end.
  EXPECT_EQ(Get(DispId::DataX, {-1}).toSingle(), 0.0f);
  EXPECT_EQ(Get(DispId::DataY, {3}).toSingle(), 0.0f);
  EXPECT_FALSE(PutAt(DispId::DataX, 5, 99.0f));  // outside: changes nothing
  EXPECT_FALSE(PutAt(DispId::DataY, 1, -2.0f));
  EXPECT_EQ(List(), (std::vector<float>{10, 20, 1, -2, 7.5f, 8.25f}));

  // A value that is no number stops the call; the pairs before it stay.
  EXPECT_EQ(Call(DispId::AddData, {30, 40, "abc", 50, 60, 70}).number, ErrorNumber::TypeMismatch);
  // Here the y is an object, so the pair is never completed and its x is not kept. Only (30,40)
  // from the call before was added, making four points.
  EXPECT_EQ(Call(DispId::AddData, {1, std::static_pointer_cast<Dispatch>(Font::Create("Serif", 9))}).number,
            ErrorNumber::TypeMismatch);
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 4);
  EXPECT_FALSE(Call(DispId::ClearData, {}));
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 0);

  // Many points one pair at a time, then all removed from the front.
  for (int i = 0; i < 250; ++i) ASSERT_FALSE(Call(DispId::AddData, {i, -i}));
  EXPECT_EQ(Get(DispId::DataX, {249}).toSingle(), 249.0f);
  for (int i = 0; i < 250; ++i) ASSERT_FALSE(Call(DispId::RemoveData, {0}));
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 0);
}

TEST_F(LumaretPoints, PrimitivesRecordTheListInRecordingPixels) {
  // y upward over 200 × 100 units: two pixels a unit.
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 100.0f, 200.0f, 0.0f}));
  // Each point lands at (2x, 2(100 - y)): (10,90) becomes (20,20) and (100,10) becomes (200,180).
  // Three points also suit DrawPolyBezierTo, which starts at the current position and needs two
  // controls and an end per curve.
  Points({10, 90, 100, 10, 190, 90});
  const struct {
    int member;
    std::uint32_t record;
  } lists[] = {{DispId::DrawPolyline, 4}, {DispId::DrawPolylineTo, 6}, {DispId::DrawPolygon, 3},
               {DispId::DrawPolyBezierTo, 5}};
  // The list has to survive each call, since all four records are expected to hold the same three
  // points.
  for (const auto& l : lists) EXPECT_FALSE(Call(l.member, {})) << l.record;
  // DrawPolyBezier takes its start from the list as well, hence four points.
  Points({0, 0, 50, 100, 150, 100, 200, 0});
  EXPECT_FALSE(Call(DispId::DrawPolyBezier, {}));
  EXPECT_FALSE(Call(DispId::EndDraw, {}));
  const QByteArray emf = Saved();
  for (const auto& l : lists)
    EXPECT_EQ(RecordPoints(emf, l.record), (std::vector<std::int32_t>{20, 20, 200, 180, 380, 20})) << l.record;
  EXPECT_EQ(RecordPoints(emf, 2), (std::vector<std::int32_t>{0, 200, 100, 0, 300, 0, 400, 200}));
}

TEST_F(LumaretPoints, CountsTheFiguresCannotTakeFailAndLeaveTheList) {
  Put(DispId::DataClear, true);
  // Not recording: nothing happens and the list stays.
  Points({1, 1, 2, 2});
  EXPECT_FALSE(Call(DispId::DrawPolyline, {}));
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 2);

  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  const struct {
    const char* what;
    int member;
    int points;
    int error;
  } cases[] = {
      {"Bézier chain of 5", DispId::DrawPolyBezier, 5, ErrorNumber::WrongArguments},
      {"Bézier chain of 3", DispId::DrawPolyBezier, 3, ErrorNumber::WrongArguments},
      {"continued Bézier chain of 4", DispId::DrawPolyBezierTo, 4, ErrorNumber::WrongArguments},
      {"empty continued Bézier chain", DispId::DrawPolyBezierTo, 0, ErrorNumber::SubscriptOutOfRange},
      {"empty polyline", DispId::DrawPolyline, 0, ErrorNumber::SubscriptOutOfRange},
      {"empty polygon", DispId::DrawPolygon, 0, ErrorNumber::SubscriptOutOfRange},
      {"empty continued polyline", DispId::DrawPolylineTo, 0, ErrorNumber::SubscriptOutOfRange},
  };
  // Refused calls leave their points behind, so Points has to replace the list: the count must go
  // from 5 to 3 between the first two cases.
  for (const auto& c : cases) {
    std::vector<Variant> xy;
    for (int i = 0; i < 2 * c.points; ++i) xy.push_back(i);
    Points(xy);
    EXPECT_EQ(Call(c.member, {}).number, c.error) << c.what;
    EXPECT_EQ(Get(DispId::DataCount).toInt(), c.points) << c.what << ": the list stays";
  }
  // With DataClear a successful figure empties the list, so a second fails.
  Points({10, 10, 100, 100});
  EXPECT_FALSE(Call(DispId::DrawPolyline, {}));
  // The same error as for the empty polyline above, because the list is now empty.
  EXPECT_EQ(Call(DispId::DrawPolyline, {}).number, ErrorNumber::SubscriptOutOfRange);
  // Without it the same list draws twice; markers never clear it.
  Put(DispId::DataClear, false);
  Points({10, 10, 100, 100, 200, 50});
  EXPECT_FALSE(Call(DispId::DrawPolyline, {}));
  EXPECT_FALSE(Call(DispId::DrawPolyline, {}));
  Put(DispId::DataClear, true);
  EXPECT_FALSE(Call(DispId::DrawMarkers, {5.0f, 0}));
  EXPECT_EQ(Get(DispId::DataCount).toInt(), 3);
  EXPECT_FALSE(Call(DispId::EndDraw, {}));
  const std::vector<std::uint32_t> types = RecordTypes();
  // One polyline with DataClear on and two with it off; the refused calls and the one before
  // StartDraw left no record.
  EXPECT_EQ(std::count(types.begin(), types.end(), 4u), 3);  // polylines
  EXPECT_EQ(std::count(types.begin(), types.end(), 42u), 3);  // a circle marker on each point
  EXPECT_EQ(std::count(types.begin(), types.end(), 2u), 0);
}

TEST_F(LumaretPoints, PlayedFiguresMatchTheSamePointsDrawnDirectly) {
  Put(DispId::DrawWidth, 2);
  Put(DispId::FillStyle, 0);
  Put(DispId::FillColor, 0x0000FF);
  ASSERT_FALSE(Call(DispId::StartDraw, {0.0f, 0.0f, 400.0f, 200.0f}));
  Points({20, 20, 120, 20, 70, 100});
  Call(DispId::DrawPolygon, {});
  Points({150, 180, 200, 20, 300, 20, 350, 180});
  Call(DispId::DrawPolyBezier, {});
  // Sets the current position from which DrawPolylineTo continues; the direct drawing has to name
  // (20,180) as its first point.
  Call(DispId::DrawMoveTo, {20.0f, 180.0f});
  Points({60, 140, 100, 180, 140, 140});
  Call(DispId::DrawPolylineTo, {});
  Call(DispId::EndDraw, {});
  QImage direct(400, 200, QImage::Format_RGB32);
  direct.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the image before the
    // comparison.
    QPainter p(&direct);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::red);
    p.drawPolygon(QPolygonF({{20, 20}, {120, 20}, {70, 100}}));
    QPainterPath curve(QPointF(150, 180));
    curve.cubicTo(200, 20, 300, 20, 350, 180);
    // QPainter would otherwise fill the open curve, while a Bézier record draws only the line.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.drawPolyline(QPolygonF({{20, 180}, {60, 140}, {100, 180}, {140, 140}}));
  }
  const QImage played = Played();
  // The filled triangle covers about 100 × 80 / 2 = 4000 pixels, so thin outlines alone would not
  // reach this count.
  EXPECT_GT(DarkPixels(played), 3000);
  EXPECT_LE(Unmatched(played, direct, 1), 10);
  EXPECT_LE(Unmatched(direct, played, 1), 10);
}
