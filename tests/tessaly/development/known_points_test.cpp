// The known-point boxes: bearings both ways, picked points rounded, rows
// taking the points, and what the overlay reads.
#include <gtest/gtest.h>

#include "development_fixture.h"
#include "tessaly/development/known_points.h"

namespace Tessaly {
using namespace Helon;

// Checks the conversions between the text boxes for two known points, the canvas floats and a list
// row. Bearings start at 0 along minus x and pass through plus y at 90, so the second point lies
// at (-cos, sin) times the length from the first. Coordinates are in millimetres, while the length
// is divided by the unit factor; ShowKnownPointBearing and SecondPointFromBearing must agree on
// both rules to undo each other.
TEST(KnownPoints, BearingsAndSecondPointAreInverse) {
  const struct {
    const char* x2;
    const char* y2;
    const char* bearing;
  } cases[] = {{"-100", "0", "0"}, {"0", "100", "90"}, {"100", "0", "180"}, {"0", "-100", "270"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bearing);
    KnownPointBoxes b{"0", "0", c.x2, c.y2, "", ""};
    ShowKnownPointBearing(b, 1, 2);
    EXPECT_EQ(b.Angle, c.bearing);
    EXPECT_EQ(b.Leng, "100");
    KnownPointBoxes back{"0", "0", "", "", c.bearing, "100"};
    SecondPointFromBearing(back, 1, 2);
    EXPECT_EQ(back.X2, c.x2);
    EXPECT_EQ(back.Y2, c.y2);
  }
  KnownPointBoxes metres{"100", "200", "", "", "90", "5"};
  SecondPointFromBearing(metres, 1000, 3);
  EXPECT_EQ(metres.X2, "100");
  EXPECT_EQ(metres.Y2, "5200");
  // 12345.678 mm is 12.345678 m; the length is not cut to two decimals.
  KnownPointBoxes length{"0", "0", "12345.678", "0", "", ""};
  ShowKnownPointBearing(length, 1000, 2);
  EXPECT_EQ(length.Leng, "12.34568");
  // Coinciding points have no direction, so the bearing falls back to 0.
  KnownPointBoxes same{"5", "5", "5", "5", "", ""};
  ShowKnownPointBearing(same, 1, 2);
  EXPECT_EQ(same.Angle, "0");
  EXPECT_EQ(same.Leng, "0");
}

TEST(KnownPoints, PickedPointsRoundHalfToEven) {
  KnownPointBoxes b;
  StorePickedPoints(b, 2.5f, 3.5f, -1.5f, 10.25f, 0);
  EXPECT_EQ(b.X1, "2");
  EXPECT_EQ(b.Y1, "4");
  EXPECT_EQ(b.X2, "-2");
  EXPECT_EQ(b.Y2, "10");
  // The last argument is the number of decimals: with 1, the tie 1.25 goes to the even 1.2.
  StorePickedPoints(b, 0.1f, 1.25f, 0, 0, 1);
  EXPECT_EQ(b.X1, "0.1");
  EXPECT_EQ(b.Y1, "1.2");
}

TEST(KnownPoints, RowsTakeTheBoxesAndOverlayNeedsNumbers) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5")});
  const KnownPointBoxes b{"1.5", "", "10", "-2", "", ""};
  // An empty box is stored as 0; passing true, as below, blanks the cell instead.
  StoreKnownPointsInRow(g, 1, b, false);
  EXPECT_EQ(g.PlannedCell(1, 9), "1.5");
  EXPECT_EQ(g.PlannedCell(1, 10), "0");
  EXPECT_EQ(g.PlannedCell(1, 12), "-2");
  StoreKnownPointsInRow(g, 1, b, true);
  EXPECT_EQ(g.PlannedCell(1, 9), "");

  // Left without values, so they may be read only after KnownPointsOf has returned true.
  float x1, y1, x2, y2;
  EXPECT_FALSE(KnownPointsOf(b, x1, y1, x2, y2));  // an empty box
  EXPECT_FALSE(KnownPointsOf({"a", "0", "1", "1", "", ""}, x1, y1, x2, y2));
  ASSERT_TRUE(KnownPointsOf({"1", "2", "3", "-4", "", ""}, x1, y1, x2, y2));
  EXPECT_EQ(y2, -4.0f);
}
}  // namespace Tessaly
