// The path builder: figures become the points and types a device's path
// reads back, lines continue their figure from the current position, a
// closed path is kept until the next bracket, and flattening leaves lines.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/metafile/emf_player.h"
#include "platform/metafile/emf_writer.h"
#include "platform/metafile/gdi_path.h"

using namespace metafile;
namespace T = metafile::PathType;

namespace {

std::vector<std::uint8_t> Types(const GdiPath& p) {
  std::vector<std::uint8_t> t;
  for (const PathPoint& q : p.Points()) t.push_back(q.type);
  return t;
}

int Closed(const GdiPath& p) {
  return int(std::count_if(p.Points().begin(), p.Points().end(), [](const PathPoint& q) { return q.type & T::CloseFigure; }));
}

}  // namespace

TEST(GdiPath, FiguresReadBackAsTheirPointsAndTypes) {
  const std::uint8_t B = T::BezierTo, L = T::LineTo, M = T::MoveTo, C = T::CloseFigure;
  const struct {
    const char* what;
    std::function<void(GdiPath&)> draw;
    std::vector<std::uint8_t> types;
  } cases[] = {
      {"rectangle", [](GdiPath& p) { p.Rectangle({10, 10, 51, 31}); }, {M, L, L, L | C}},
      {"ellipse: four Bézier groups, the last closing", [](GdiPath& p) { p.Ellipse({0, 0, 41, 21}); },
       {M, B, B, B, B, B, B, B, B, B, B, B, B | C}},
      {"quarter arc", [](GdiPath& p) { p.Arc(Emr::Arc, {0, 0, 41, 41}, {40, 20}, {20, 0}); }, {M, B, B, B}},
      {"pie: centre, radial, arc, closed", [](GdiPath& p) { p.Arc(Emr::Pie, {0, 0, 41, 41}, {40, 20}, {20, 0}); },
       {M, L, B, B, B | C}},
      {"lines continue their figure",
       [](GdiPath& p) {
         p.MoveTo({0, 0});
         p.LineTo({10, 0});
         p.PolylineTo({{10, 10}, {0, 10}});
         p.Arc(Emr::ArcTo, {0, 10, 21, 31}, {0, 20}, {10, 30});
         p.CloseFigure();
       },
       {M, L, L, L, L, B, B, B | C}},
      {"a move between lines starts a new figure",
       [](GdiPath& p) {
         p.MoveTo({0, 0});
         p.LineTo({10, 0});
         p.MoveTo({20, 20});
         p.LineTo({30, 20});
       },
       {M, L, M, L}},
      {"a closed figure is not continued",
       [](GdiPath& p) {
         p.MoveTo({0, 0});
         p.LineTo({10, 0});
         p.LineTo({10, 10});
         p.CloseFigure();
         p.LineTo({0, 10});
       },
       {M, L, L | C, M, L}},
      {"Bézier counts the device refuses draw nothing",
       [](GdiPath& p) {
         p.PolyBezier({{0, 0}, {1, 1}, {2, 2}});
         p.PolyBezierTo({{0, 0}, {1, 1}});
         p.Polygon({{5, 5}});
       },
       {}},
  };
  for (const auto& c : cases) {
    GdiPath p;
    p.Begin();
    c.draw(p);
    EXPECT_EQ(p.Count(), -1) << c.what << ": still open";
    p.End();
    EXPECT_EQ(Types(p), c.types) << c.what;
    EXPECT_EQ(p.Count(), int(c.types.size())) << c.what;
  }
}

TEST(GdiPath, CurvesLieOnTheirFiguresAndRunCounterClockwise) {
  GdiPath p;
  p.Begin();
  p.Ellipse({0, 0, 101, 51});  // centre (50, 25), radii 50 and 25
  p.End();
  const auto& pts = p.Points();
  ASSERT_EQ(pts.size(), 13u);
  // The on-curve points: right, top, left, bottom, right again.
  const PathPoint expected[] = {{100, 25, T::MoveTo}, {50, 0, T::BezierTo}, {0, 25, T::BezierTo}, {50, 50, T::BezierTo}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pts[3 * i].x, expected[i].x) << i;
    EXPECT_EQ(pts[3 * i].y, expected[i].y) << i;
  }
  EXPECT_EQ(pts[12].x, 100);
  EXPECT_EQ(pts[12].y, 25);
  // Radials on one ray: the whole ellipse, as the arc records draw it.
  GdiPath whole;
  whole.Begin();
  whole.Arc(Emr::Arc, {0, 0, 41, 41}, {40, 20}, {35, 20});
  whole.End();
  EXPECT_EQ(whole.Count(), 1 + 12);
  // An arc-to leaves the current position on the arc's end.
  GdiPath to;
  to.Arc(Emr::ArcTo, {0, 0, 41, 41}, {40, 20}, {20, 0});
  EXPECT_EQ(to.Current(), (PointL{20, 0}));
  EXPECT_EQ(to.Count(), -1);  // no bracket: only the position moved
}

TEST(GdiPath, KeptUntilTheNextBracketAndFlattenedIntoLines) {
  GdiPath p;
  EXPECT_EQ(p.Count(), -1);
  p.Begin();
  p.Ellipse({0, 0, 61, 61});
  p.Rectangle({70, 0, 91, 21});
  p.End();
  ASSERT_EQ(p.Count(), 17);
  p.Flatten();
  EXPECT_GT(p.Count(), 17);
  for (const PathPoint& q : p.Points()) EXPECT_NE(q.type & ~T::CloseFigure, T::BezierTo);
  EXPECT_EQ(Closed(p), 2);
  // Flattened lines stay near the circle.
  for (std::size_t i = 0; i + 4 < p.Points().size(); ++i) {
    const PathPoint& q = p.Points()[i];
    EXPECT_NEAR(std::hypot(q.x - 30.0, q.y - 30.0), 30.0, 1.5) << i;
  }
  p.Begin();
  EXPECT_EQ(p.Count(), -1);
  p.End();
  EXPECT_EQ(p.Count(), 0);  // a closed but empty path

  // A curve between the far ends of the device's range flattens into a
  // bounded run of lines whose points stay within that range.
  p.Begin();
  p.PolyBezier({{-2147483647, -2147483647}, {2147483647, -2147483647}, {-2147483647, 2147483647},
                {2147483647, 2147483647}});
  p.End();
  p.Flatten();
  EXPECT_EQ(p.Count(), 129);
  EXPECT_EQ(p.Points().back(), (PathPoint{2147483647, 2147483647, T::LineTo}));
  EXPECT_EQ(DeviceUnit(1e30), 2147483647);
  EXPECT_EQ(DeviceUnit(-1e30), -2147483647 - 1);
}

TEST(GdiPath, TextOutlinesAreClosedFiguresWhereTheTextIsDrawn) {
  QFont font = FontOfLogFont(LogFont{}, 40);
  font.setFamily("DejaVu Sans");
  GdiPath p;
  p.Begin();
  p.AddOutline(TextOutline(font, "O", QPointF(100, 100), Gdi::TaBaseline, 0));
  p.End();
  ASSERT_GT(p.Count(), 4);
  EXPECT_EQ(Closed(p), 2);  // the outer and the inner contour of the O
  for (const PathPoint& q : p.Points()) {
    EXPECT_GE(q.x, 98);
    EXPECT_LE(q.y, 101);  // above the baseline
    EXPECT_GE(q.y, 60);
  }
  // Top alignment puts the text below its reference point; an escapement
  // of 90 degrees turns it upward from there.
  const QRectF top = TextOutline(font, "O", QPointF(100, 100), 0, 0).boundingRect();
  EXPECT_GT(top.top(), 100);
  const QRectF turned = TextOutline(font, "O", QPointF(100, 100), Gdi::TaBaseline, 900).boundingRect();
  EXPECT_LE(turned.right(), 101);
  EXPECT_LT(turned.top(), 90);
}

TEST(EmfPlayer, PlaysClipPathsAndTheirRemoval) {
  // 100 × 50 pixels: a clip to a circle, a filled box over it all, then
  // the clip removed and a small box outside the circle.
  EmfWriter w({0, 0, 2646, 1323}, ReferenceDevice{}, "clip");
  const std::uint32_t brush = w.CreateBrush(Gdi::BsSolid, 0x000000, 0);
  w.SelectObject(brush);
  w.SelectObject(Stock::NullPen);
  w.BeginPath();
  w.Ellipse({10, 0, 61, 51});
  w.EndPath();
  w.SelectClipPath(Gdi::RgnCopy);
  w.Rectangle({0, 0, 101, 51});
  w.RemoveClip();
  w.Rectangle({80, 5, 91, 16});
  const QImage img = RenderEmf(w.Finish(), QSize(100, 50));
  EXPECT_EQ(img.pixel(35, 25), qRgb(0, 0, 0));          // inside the circle
  EXPECT_EQ(img.pixel(3, 45), qRgb(255, 255, 255));     // outside it, clipped
  EXPECT_EQ(img.pixel(70, 25), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(85, 10), qRgb(0, 0, 0));          // drawn after the removal
}
