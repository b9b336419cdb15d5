// Module1's double-precision geometry, dimension texts and small helpers.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>

#include "common/module1_routines.h"
#include "common/plane_constants.h"

namespace {

using Module1::GeoLine;

// Compares the four coordinates within 1e-9, since the routines reach them through roots and
// divisions that need not be exact.
void ExpectLine(const GeoLine& l, double x1, double y1, double x2, double y2) {
  EXPECT_NEAR(l.X1, x1, 1e-9);
  EXPECT_NEAR(l.Y1, y1, 1e-9);
  EXPECT_NEAR(l.X2, x2, 1e-9);
  EXPECT_NEAR(l.Y2, y2, 1e-9);
}

// The last argument is the number of decimals for the degrees, and a negative one leaves them
// unrounded. The radians are not rounded. On the axes the exact constants are expected, and a
// vector of no length gives 0 for both angles.
TEST(Module1VectorAngle, CoversEveryQuadrantAndAxis) {
  struct Case {
    double dx, dy;
    int n;
    double rad, deg;
  } cases[] = {
      {0, 0, 2, 0, 0},
      {1, 0, 2, 0, 0},
      {-1, 0, 2, plane::Pi, 180},
      {0, 1, 2, plane::HalfPi, 90},
      {0, -1, 2, plane::ThreeHalfPi, 270},
      {1, -1, 0, std::atan(-1.0) + plane::TwoPi, 315},
      {-1, 1, 0, std::atan(-1.0) + plane::Pi, 135},
      {1, 1, -1, std::atan(1.0), std::atan(1.0) * 180 / plane::Pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    double rad = -1, deg = -1;
    Module1::VectorAngle(c.dx, c.dy, rad, deg, static_cast<std::int16_t>(c.n));
    EXPECT_DOUBLE_EQ(rad, c.rad);
    EXPECT_DOUBLE_EQ(deg, c.deg);
  }
  // Rounding may lift a direction just below 360 degrees to 360.
  double rad = 0, deg = 0;
  // The direction is about 359.99999994 degrees, which two decimals turn into 360, while the
  // radians stay under a full turn. Code that uses the degrees must therefore accept 360 as well
  // as 0.
  Module1::VectorAngle(1, -1e-9, rad, deg, 2);
  EXPECT_EQ(deg, 360);
  EXPECT_LT(rad, plane::TwoPi);
}

// For P1 (0,0) and P2 (0,5) the way back points along -y, which is 90 degrees clockwise from +x.
// The last row is 0.004 long; that rounds to 0 at two decimals, and the bearing is then 0 as well.
TEST(Module1LineLengthBearing, BearingRunsFromP2BackToP1Clockwise) {
  struct Case {
    double x2, y2, length, bearing;
  } cases[] = {{10, 0, 10, 180}, {0, 5, 5, 90}, {-10, 0, 10, 0}, {0, -5, 5, 270}, {0.004, 0, 0, 0}};
  for (const Case& c : cases) {
    Module1::GeoLineBearing l{0, 0, c.x2, c.y2, -1, -1};
    Module1::LineLengthBearing(l, 2);
    EXPECT_DOUBLE_EQ(l.Length, c.length) << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(l.Bearing, c.bearing) << c.x2 << "," << c.y2;
  }
}

// The line is changed in place: its first point becomes the midpoint, its second the end with the
// greater x, or the greater y on a vertical line. Lines drawn in either direction so give the same
// base line. In the last row the end 10.006 is rounded to 10.01, and the midpoint is 5.005.
TEST(Module1TextSide, ReturnsTheReadingBaseLineFromTheMidpoint) {
  struct Case {
    GeoLine in;
    const char* code;
    GeoLine out;
  } cases[] = {
      {{0, 0, 10, 0}, "tc ", {5, 0, 10, 0}},
      {{10, 0, 0, 0}, "bc ", {5, 0, 10, 0}},
      {{0, 0, 0, 10}, "bc ", {0, 5, 0, 10}},
      {{0, 10, 0, 0}, "bc ", {0, 5, 0, 10}},
      {{0.004, 0, 10.006, 0}, "tc ", {5.005, 0, 10.01, 0}},
  };
  for (const Case& c : cases) {
    GeoLine l = c.in;
    EXPECT_EQ(Module1::TextSide(l, 1), c.code);
    ExpectLine(l, c.out.X1, c.out.Y1, c.out.X2, c.out.Y2);
    GeoLine swapped = c.in;
    // A side of -1 only exchanges the two codes; the base line must come out the same as for side
    // 1.
    EXPECT_EQ(Module1::TextSide(swapped, -1), std::string(c.code) == "tc " ? "bc " : "tc ");
    ExpectLine(swapped, c.out.X1, c.out.Y1, c.out.X2, c.out.Y2);
  }
}

// The offset from the segment follows the text size. With size 5 the text stands 0.5 (a tenth) on
// one side or 6 (1.2 times) on the other, and the base line runs from the midpoint to the
// right-hand end.
TEST(Module1DimensionTexts, PlaceTheValueBesideTheSegment) {
  GeoLine l{0, 0, 100, 0};
  double value = 12.3;
  std::string align;
  EXPECT_EQ(Module1::DimensionText(l, 2, 5, value, 0, align), "(12.30)");
  EXPECT_EQ(align, "11");
  ExpectLine(l, 50, 0.5, 100, 0.5);
  EXPECT_DOUBLE_EQ(value, 12.3);

  double v2 = 12.345;
  GeoLine l2{100, 0, 0, 0};
  // Both the text and the caller's variable become 12.34, so a caller that needs the full value
  // must keep its own copy.
  EXPECT_EQ(Module1::DimensionText(l2, 2, 5, v2, 1, align), "(12.34)");
  EXPECT_DOUBLE_EQ(v2, 12.34) << "the trimmed form rounds the caller's value";
  ExpectLine(l2, 50, -6, 100, -6);

  GeoLine d{0, 0, 100, 0};
  align.clear();
  // The segment's length is divided by the scale: 100 / 1000 gives 0.100 at three decimals. The
  // alignment was cleared first, so "11" must have been written by this call.
  EXPECT_EQ(Module1::DistanceText(d, 3, 5, 1000, 0, align), "0.100");
  EXPECT_EQ(align, "11");
  ExpectLine(d, 50, -6, 100, -6);

  // A base line shorter than 1 is moved straight along +y.
  GeoLine s{0, 0, -1.5, 0};
  // From the midpoint -0.75 to the right end 0 the base line is 0.75 long, and a tenth of size 10
  // lifts it by 1.
  Module1::DistanceText(s, 1, 10, 1, 1, align);
  ExpectLine(s, -0.75, 1, 0, 1);
}

TEST(Module1SmallRoutines, HandleTheirDegenerateCases) {
  double x = 0, y = 0;
  Module1::MidPoint(2, 3, 2, 3, x, y);
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  Module1::MidPoint(0, 0, 10, 4, x, y);
  EXPECT_NEAR(x, 5, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);

  double x2 = 0, y2 = 0;
  // The second point goes in as the direction and comes out as the result. With both points equal
  // there is no direction, so the x axis is used: 5 times the sign -1 gives (-5, 0).
  Module1::PointAlong(0, 0, x2, y2, 5, -1);
  EXPECT_EQ(x2, -5);
  EXPECT_EQ(y2, 0);
  x2 = 3, y2 = 4;
  // The vector (3,4) has length 5, so a distance of 1 along it ends at (0.6, 0.8).
  Module1::PointAlong(0, 0, x2, y2, 1, 1);
  EXPECT_DOUBLE_EQ(x2, 0.6);
  EXPECT_DOUBLE_EQ(y2, 0.8);

  x = y = 7;
  // A line of no length has no perpendicular, and the outputs keep the 7 they held before.
  Module1::PerpendicularPoint(1, 1, 1, 1, 5, x, y);
  EXPECT_EQ(x, 7);
  Module1::PerpendicularPoint(0, 0, 10, 0, 2, x, y);
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);

  // A point on the line counts as left of it. A line only 0.5 long answers true even for a point
  // far below.
  EXPECT_TRUE(Module1::IsLeftOfLine({0, 0, 10, 0}, 5, 0));
  EXPECT_TRUE(Module1::IsLeftOfLine({0, 0, 10, 0}, 5, 1));
  EXPECT_FALSE(Module1::IsLeftOfLine({0, 0, 10, 0}, 5, -1));
  EXPECT_TRUE(Module1::IsLeftOfLine({0, 0, 0.5, 0}, 5, -100));
  EXPECT_EQ(Module1::LineAngle({3, 3, 3, 3}, 0), 0);

  // The angle lies opposite the second side: for 3, 5, 4 the cosine is (9 + 16 - 25) / 24 = 0, a
  // right angle. For 1, 5, 1 it would be -11.5, which is held at -1 and gives Pi. A first side of
  // zero gives 0 instead of a division by zero.
  EXPECT_NEAR(Module1::AngleFromSides(3, 5, 4), plane::HalfPi, 1e-12);
  EXPECT_EQ(Module1::AngleFromSides(1, 0, 1), 0);
  EXPECT_EQ(Module1::AngleFromSides(1, 2, 1), plane::Pi);
  EXPECT_EQ(Module1::AngleFromSides(1, 5, 1), plane::Pi) << "no triangle: the nearest limit";
  EXPECT_EQ(Module1::AngleFromSides(0, 5, 1), 0);

  EXPECT_EQ(Module1::FormatXYZ(1.5, -2, 0), "1.5,-2,0 ");
  EXPECT_EQ(Module1::FileNameOf("C:\\a\\b.kzc"), "b.kzc");
  EXPECT_EQ(Module1::FileNameOf("C:\\a\\"), "");
  EXPECT_EQ(Module1::FileNameOf("b.kzc"), "b.kzc");
  EXPECT_EQ(Module1::FileNameOf("/home/u/b.kzc"), "b.kzc");

  float fa = 1, fb = 2;
  Module1::SwapSingle(fa, fb);
  EXPECT_EQ(fa, 2);
  double da = 1, db = 2;
  Module1::SwapDouble(da, db);
  EXPECT_EQ(db, 1);
}

TEST(Module1BulgeArcCenter, FindsTheCentreOnTheChordBisector) {
  double cx = 99, cy = 99, r = 99;
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle: centre at the
  // chord's middle, radius 10 * (1 + 1) / 4 = 5. The radius takes the sign of the bulge, as the
  // next call shows.
  Module1::BulgeArcCenter({0, 0, 10, 0}, 1, cx, cy, r);
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 0, 1e-9);
  EXPECT_NEAR(r, 5, 1e-9);
  Module1::BulgeArcCenter({0, 0, 10, 0}, -1, cx, cy, r);
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 0, 1e-9);
  EXPECT_NEAR(r, -5, 1e-9);
  // A quarter-circle bulge (tan 22.5 degrees) puts the centre left of P1 -> P2.
  Module1::BulgeArcCenter({0, 0, 10, 0}, std::tan(plane::Pi / 8), cx, cy, r);
  // With b = 0.4142 the centre lies 5 * (1 - b * b) / (2 * b) = 5 off the chord, and the radius is
  // 5 times the root of 2.
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 5, 1e-9) << "bulge below 1: the centre lies to the left";
  EXPECT_NEAR(r, 5 * std::sqrt(2.0), 1e-9);
  Module1::BulgeArcCenter({5, 5, 5, 15}, 1, cx, cy, r);
  EXPECT_NEAR(cx, 5, 1e-9);
  EXPECT_NEAR(cy, 10, 1e-9);

  // Neither a chord of no length nor a bulge of 0 has a centre, so all three outputs must keep
  // their 42 through both calls.
  cx = cy = r = 42;
  Module1::BulgeArcCenter({1, 1, 1, 1}, 1, cx, cy, r);
  Module1::BulgeArcCenter({0, 0, 10, 0}, 0, cx, cy, r);
  EXPECT_EQ(cx, 42);
  EXPECT_EQ(cy, 42);
  EXPECT_EQ(r, 42);
}

// The result is -1 for a crossing, 1 when the segments share an end, and 0 otherwise. Coordinates
// are rounded to whole numbers first: 0.4 becomes 0, which leaves the fifth row's first segment
// without length, and (10.4, 0.4) becomes the shared end (10, 0).
TEST(Module1SegmentIntersection, WorksOnWholeUnits) {
  struct Case {
    Module1::GeoCross c;
    int result;
    double x, y;
  } cases[] = {
      {{0, 0, 10, 10, 0, 10, 10, 0, -1, -1}, -1, 5, 5},
      {{0, 0, 10, 0, 10, 0, 10, 10, -1, -1}, 1, -1, -1},
      {{0, 0, 10, 0, 0, 5, 10, 5, -1, -1}, 0, -1, -1},
      {{0, 0, 10, 0, 20, -5, 20, 5, -1, -1}, 0, 20, 0},
      {{0, 0, 0.4, 0, 0, -5, 0, 5, -1, -1}, 0, -1, -1},
      {{0, 0, 10, 0, 5, 0.4, 5, 10, -1, -1}, -1, 5, 0},
      {{0, 0, 10, 0, 10.4, 0.4, 10, 10, -1, -1}, 1, -1, -1},
      {{0, 0, 10, 0, 5, -5, 5, 0.6, -1, -1}, -1, 5, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c.BX1 << "," << c.c.BY1);
    EXPECT_EQ(Module1::SegmentIntersection(c.c), c.result);
    // X and Y are written for a crossing, but also with result 0 when only the extended lines
    // meet, as at (20, 0). A caller must go by the result, not by changed coordinates.
    EXPECT_DOUBLE_EQ(c.c.X, c.x);
    EXPECT_DOUBLE_EQ(c.c.Y, c.y);
  }
}

TEST(Module1ArrowHead, PutsTheWingsATenthBackFromTheTip) {
  Module1::GeoArrow a{0, 0, 100, 0};
  Module1::ArrowHead(a);
  // For an arrow 100 long the wings stand 10 back from the second point and 3.5 to either side. An
  // arrow of no length, as below, leaves its fields as they were.
  EXPECT_NEAR(a.W1X, 90, 1e-12);
  EXPECT_NEAR(a.W1Y, -3.5, 1e-12);
  EXPECT_NEAR(a.W2X, 90, 1e-12);
  EXPECT_NEAR(a.W2Y, 3.5, 1e-12);
  EXPECT_DOUBLE_EQ(a.MarkRadius, 100.0 / 60);
  Module1::GeoArrow z{1, 1, 1, 1, 7, 7, 7, 7, 7};
  Module1::ArrowHead(z);
  EXPECT_EQ(z.W1X, 7);
  EXPECT_EQ(z.MarkRadius, 7);
}

TEST(Module1OffsetLine, MovesAlongTheLeftNormal) {
  GeoLine l{0, 0, 0, 10};
  Module1::OffsetLine(l, 2);
  ExpectLine(l, -2, 0, -2, 10);
  // This line is about 0.42 long. Under length 1 the move goes straight along +y, so both ends
  // gain 2 in y and keep their x.
  GeoLine shortLine{0, 0, 0.3, -0.3};
  Module1::OffsetLine(shortLine, 2);
  ExpectLine(shortLine, 0, 2, 0.3, 1.7);
}

TEST(Module1FindListIndex, LooksUpOnlyKnownListsWithExactComparison) {
  int asked = 0;
  // The source is a shared hook that stands in for the lists here. It counts its calls, so the
  // test can tell a lookup that found nothing from one that was not made.
  Module1::ListItemsSource = [&](std::string_view kind) -> std::vector<std::string> {
    ++asked;
    if (kind == "フォントサイズ") return {"8", "10", "12", "10"};
    return {};
  };
  // The list holds "10" twice and the first index wins; "1" must not match as the beginning of
  // "10".
  EXPECT_EQ(Module1::FindListIndex("フォントサイズ", "10"), 1);
  EXPECT_EQ(Module1::FindListIndex("フォントサイズ", "1"), -1);
  EXPECT_EQ(Module1::FindListIndex("単位", "m"), -1);
  asked = 0;
  EXPECT_EQ(Module1::FindListIndex("単位", ""), -1);
  EXPECT_EQ(Module1::FindListIndex("色", "10"), -1);
  EXPECT_EQ(asked, 0) << "an empty text or an unknown kind reads no list";
  // The hook refers to the local counter, so it has to be taken out before the test returns.
  // Without a source the lookup gives -1.
  Module1::ListItemsSource = nullptr;
  EXPECT_EQ(Module1::FindListIndex("記号", "A"), -1);
}

TEST(Module1KillFile, DeletesFilesAndIgnoresEveryFailure) {
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString();
  std::ofstream(folder + "/Data.tmp") << "x";
  // The name differs from the file on disk in case and separator, and the file must still be found
  // and deleted.
  Module1::KillFile(folder + "\\data.TMP");
  EXPECT_FALSE(std::ifstream(folder + "/Data.tmp").good());
  Module1::KillFile(folder + "\\missing.tmp");
  Module1::KillFile(folder + "\\no\\such\\folder.tmp");
  Module1::KillFile("");
  std::filesystem::create_directory(folder + "/Sub");
  Module1::KillFile(folder + "\\Sub");
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/Sub")) << "a folder is no file";
}

}  // namespace
