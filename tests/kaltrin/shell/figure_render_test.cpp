// The figure renderer: bulged polyline segments as one counter-clockwise
// arc, the way round the bulge's sign says, on a picture and in the metafile.
#include <gtest/gtest.h>

#include <cmath>

#include "kaltrin/shell/figure_render.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/surface.h"
#include "recording_dispatch.h"

namespace Kaltrin {
namespace {

using Kaltrin::FigureRecord;

// Draws hand-built figure records through the renderer and compares the coordinates, angles and
// styles that come out with worked-out values. The records go to three kinds of target:
// RecordingTarget, which only notes the calls made on it, a real picture whose pixels are probed,
// and a recorded control for the metafile. Segment supplies the shape shared by the arc tests, a
// chord from (0,0) to (2,0) that bulge 1 turns into a half circle of radius 1 about (1,0). The
// last two tests leave the records aside and check text placement and the scale fitted to a
// picture.
struct ArcCall {
  double x, y, r, s, e;
};

class RecordingTarget : public CNV::FigureTarget {
 public:
  void SetStyle(std::int16_t s) override { styles.push_back(s); }
  void Line(double, double, double, double) override { ++lines; }
  void Circle(double, double, double) override {}
  void Arc(double x, double y, double r, double s, double e) override { arcs.push_back({x, y, r, s, e}); }
  std::vector<ArcCall> arcs;
  std::vector<int> styles;
  int lines = 0;
};

FigureRecord Segment(double bulge, std::int16_t closed = 0) {
  FigureRecord rec;
  rec.Mode = Kaltrin::FigureMode::Polyline;
  rec.Closed = closed;
  rec.Vertices = {{0, 0, bulge}, {2, 0, 0}};
  return rec;
}

constexpr double Pi = 3.14159265358979;

TEST(FigureRender, BulgedSegmentIsOneArcTheRightWayRound) {
  const struct {
    // Arcs are always handed over counter-clockwise, so the sign only decides which end comes
    // first. With bulge 1 the arc leaves (0,0) at angle Pi and reaches (2,0) at angle 0 by way of
    // (1,-1); with -1 the two angles change places and it passes (1,1).
    double bulge, start, end;
  } cases[] = {{1, Pi, 0}, {-1, 0, Pi}};
  for (const auto& c : cases) {
    RecordingTarget t;
    CNV::DrawPolyline(Segment(c.bulge), t);
    ASSERT_EQ(t.arcs.size(), 1u);
    EXPECT_EQ(t.lines, 0);
    EXPECT_NEAR(t.arcs[0].x, 1, 1e-9);
    EXPECT_NEAR(t.arcs[0].y, 0, 1e-9);
    EXPECT_NEAR(t.arcs[0].r, 1, 1e-9);
    EXPECT_NEAR(t.arcs[0].s, c.start, 1e-9) << c.bulge;
    EXPECT_NEAR(t.arcs[0].e, c.end, 1e-9) << c.bulge;
  }

  // On a picture: bulge 1 is the lower half only.
  platform::Surface picture(200, 200);
  picture.Cls();
  // Factor 1 leaves no margin, so 4 by 4 units fill 200 by 200 pixels, 50 pixels to the unit with
  // y pointing up. The point (1,-1) then lies at pixel (100,150) and (1,1) at (100,50).
  Module1::FitPictureScale(picture, -1, -2, 3, 2, 1);
  CNV::PictureTarget target(picture, 1, Module1::UnitsPerPixel(picture));
  CNV::DrawPolyline(Segment(1), target);
  // Probes a block of 5 by 5 pixels, so rounding of the arc by a pixel or two does not matter;
  // anything but opaque white counts as drawn.
  auto inked = [&](double x, double y) {
    const int px = static_cast<int>(std::lround(picture.ToPixelX(x))), py = static_cast<int>(std::lround(picture.ToPixelY(y)));
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (picture.Screen().valid(px + dx, py + dy) && picture.Screen().pixel(px + dx, py + dy) != 0xFFFFFFFFu)
          return true;
    return false;
  };
  EXPECT_TRUE(inked(1, -1));
  EXPECT_FALSE(inked(1, 1));
}

TEST(FigureRender, ClosedFlagAndCoincidentVertices) {
  RecordingTarget t;
  FigureRecord tri;
  tri.Mode = Kaltrin::FigureMode::Polyline;
  tri.Vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  tri.Closed = 1;
  CNV::DrawPolyline(tri, t);
  EXPECT_EQ(t.lines, 3);
  // The counter runs on from the first drawing: three sides with the closing one, then two more
  // without it, makes 5.
  tri.Closed = 129;  // only exactly 1 closes
  CNV::DrawPolyline(tri, t);
  EXPECT_EQ(t.lines, 5);
  // Both vertices now lie at (0,0). A chord of length 0 gives no radius or centre, so even bulge 1
  // must not yield an arc.
  FigureRecord dot = Segment(1);
  dot.Vertices[1] = {0, 0, 0};
  CNV::DrawPolyline(dot, t);
  EXPECT_TRUE(t.arcs.empty());
}

TEST(FigureRender, MetafileArcRunsFromTheStartRayToTheEndRay) {
  RecordingDispatch control;
  Kaltrin::Figure fig;
  fig.Records.push_back(Segment(1));
  fig.Records.back().LineStyle = 7;  // above 4 draws solid
  CNV::MetafileTarget target(&control, 0.5);
  CNV::DrawRecords(fig, target);
  std::vector<DispatchCall> arcs, styles;
  for (const auto& c : control.calls()) {
    if (c.dispid == platform::com::DispId::DrawArc) arcs.push_back(c);
    if (c.dispid == platform::com::DispId::DrawStyle) styles.push_back(c);
  }
  ASSERT_EQ(arcs.size(), 1u);
  // First the corners of the box round the whole circle, (0,-1) and (2,1), then the point where
  // the arc starts, (0,0), and the one where it ends, (2,0).
  const std::vector<float> expected = {0, -1, 2, 1, 0, 0, 2, 0};
  ASSERT_EQ(arcs[0].args.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(arcs[0].args[i].toDouble(), expected[i], 1e-5) << i;
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0].args.at(0).toInt(), 0);
}

TEST(FigureRender, TextPlacementMovesATenthOfTheSizeAcrossTheText) {
  Kaltrin::FigureText t;
  t.X = 10;
  t.Y = 20;
  t.FontName = "Gothic/x  null";
  t.Text = "abcnull   ";
  auto p = CNV::TextPlacement(t, 5);
  EXPECT_NEAR(p.X, 10, 1e-9);
  // A tenth of size 5 is 0.5. At angle 0 it is added to y; at 90 degrees the same shift, turned
  // with the text, takes 0.5 off x.
  EXPECT_NEAR(p.Y, 20.5, 1e-9);
  EXPECT_EQ(p.Text, "abc");
  t.Angle = 90;
  p = CNV::TextPlacement(t, 5);
  EXPECT_NEAR(p.X, 9.5, 1e-9);
  EXPECT_NEAR(p.Y, 20, 1e-9);
}

TEST(FigureRender, FitWidensByTheSumOfTheYValuesAndKeepsThePictureAspect) {
  platform::Surface picture(200, 100);  // twice as wide as high
  // The diagonal is about 111.80 and a factor of 0.9 leaves a tenth of it, 11.18, as margin on
  // each side. The height becomes 72.36, and the width follows from the picture's aspect as
  // 144.72, more than the 122.36 the drawing itself needs.
  const double s = std::sqrt(100.0 * 100 + 50.0 * 50), m = s - s * 0.9;
  Module1::FitPictureScale(picture, 0, 0, 100, 50, 0.9);
  const double h = 50 + 2 * m, w = 2 * h;
  EXPECT_NEAR(picture.ScaleWidth, w, 1e-3);
  // The height is negative because y grows upwards while pixel rows grow downwards; ScaleTop is
  // therefore the largest y.
  EXPECT_NEAR(picture.ScaleHeight, -h, 1e-3);
  EXPECT_NEAR(picture.ScaleLeft, 50 - w / 2, 1e-3);
  EXPECT_NEAR(picture.ScaleTop, 25 + h / 2, 1e-3);
  EXPECT_NEAR(Module1::UnitsPerPixel(picture), h / 100, 1e-5);

  // The margin comes from y1 + y2, not from their difference.
  platform::Surface square(100, 100);
  Module1::FitPictureScale(square, 0, 100, 100, 150, 0.9);
  // The sum 100 + 150 gives a margin of 26.93 and a width of 153.85; the difference of 50 would
  // give only 122.36.
  const double m2 = std::sqrt(100.0 * 100 + 250.0 * 250) * 0.1;
  EXPECT_NEAR(square.ScaleWidth, 100 + 2 * m2, 1e-3);
}

}  // namespace
}  // namespace Kaltrin
