// The extend pick: lines, polyline ends and arcs lengthened to the nearest
// boundary crossing beyond the end nearer the pick.
#include <cmath>

#include "trim_fixture.h"

namespace Tessaly {
namespace {

using ExtendEntityTest = TrimTest;

// Runs the extend pick over tables of cases and compares the stored figures afterwards. Each case
// resets the drawing, adds the marked boundaries, then the figure to extend, redraws, and calls
// Extend with the entity number, a segment ordinal (0 for anything but a chain) and the pick
// point. The pick chooses the end that moves, and the nearest crossing beyond that end decides how
// far. Expected lists hold the extended figures only, not the boundaries.
struct ExtendCase {
  const char* name;
  std::vector<Shape> boundaries;
  float px, py;
  std::vector<Figure> expected;
};

TEST_F(ExtendEntityTest, LineReachesTheNearestCrossingBeyondThePickedEnd) {
  const Shape atX20{kLine, {20, -5, 20, 5}};
  const Figure unchanged{kLine, {0, 0, 10, 0}};
  // The line runs from x = 0 to 10, so a pick at x = 9 moves its second end and one at x = 1 its
  // first. The circle about (30, 0) with radius 5 crosses the axis at 25 and 35: the whole circle
  // stops the line at 25, its right half only at 35.
  const std::vector<ExtendCase> cases = {
      {"to a line", {atX20}, 9, 0, {{kLine, {0, 0, 20, 0}}}},
      {"the crossing lies behind the far end", {atX20}, 1, 0, {unchanged}},
      {"to the nearer of two lines",
       {{kLine, {30, -5, 30, 5}}, {kLine, {15, -5, 15, 5}}},
       9,
       0,
       {{kLine, {0, 0, 15, 0}}}},
      {"from the first end, which becomes the second", {{kLine, {-20, -5, -20, 5}}}, 1, 0, {{kLine, {10, 0, -20, 0}}}},
      {"to a circle", {{kCircle, {30, 0, 5}}}, 9, 0, {{kLine, {0, 0, 25, 0}}}},
      // The right half of a circle: its crossing at x = 25 is off the arc.
      {"to an arc within its angles", {{kCentreArc, {30, 0, 5, 0, 270, 90}}}, 9, 0, {{kLine, {0, 0, 35, 0}}}},
      {"to a rectangle's near side", {{EntityKind::Rectangle, {20, -5, 30, -5, 10}}}, 9, 0, {{kLine, {0, 0, 20, 0}}}},
      {"a crossing at the moving end is ignored", {{kLine, {10, -5, 10, 5}}, atX20}, 9, 0, {{kLine, {0, 0, 20, 0}}}},
      {"crossings on the line itself do not count", {{kCircle, {5, 0, 2}}}, 9, 0, {unchanged}},
      {"a parallel boundary", {{kLine, {0, 5, 30, 5}}}, 9, 0, {unchanged}},
      {"no boundary", {}, 9, 0, {unchanged}},
  };
  for (const ExtendCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Shape& b : c.boundaries) Boundary(b);
    const int line = Add({kLine, {0, 0, 10, 0}});
    Cad::RedrawAll();
    // Cleared after the setup, so that only Extend can set it.
    Cad::Modified = 0;
    Extend(line, 0, c.px, c.py);
    ExpectFigures(c.expected);
    // A pick that finds no crossing must not mark the drawing as changed; -1 stands for changed.
    EXPECT_EQ(Cad::Modified, c.expected[0].values == unchanged.values ? 0 : -1);
  }
}

TEST_F(ExtendEntityTest, ExtendedLineIsRedrawnAndCanBeExtendedAgain) {
  Boundary({kLine, {15, -5, 15, 5}});
  Boundary({kLine, {30, -5, 30, 5}});
  const int line = Add({kLine, {0, 0, 10, 0}});
  Cad::RedrawAll();
  // x = 12.5 lies between the old end at 10 and the first boundary at 15, so it turns red only if
  // the extended line is drawn at once.
  EXPECT_NE(At(12.5f, 0), kRed);
  Extend(line, 0, 9, 0);
  EXPECT_EQ(At(12.5f, 0), kRed);
  // The end now rests on the boundary at x = 15. That crossing is at the moving end and is
  // ignored, so the line goes on to 30.
  Extend(line, 0, 14, 0);
  ExpectFigures({{kLine, {0, 0, 30, 0}}});
  EXPECT_EQ(At(22.5f, 0), kRed);
  EXPECT_EQ(Cad::EntityFlags[1], "3");  // boundaries stay marked
}

struct ChainCase {
  const char* name;
  std::vector<float> chain;
  bool closed;
  // Segments count from 1; a chain of four vertices has segments 1 to 3.
  int ordinal;
  float px, py;
  std::vector<float> expected;  // the chain's vertices afterwards
};

TEST_F(ExtendEntityTest, OpenChainGrowsAtTheClickedEndOnly) {
  // Vertices as x, y pairs. Segment 3 runs along y = 10 and reaches x = 30, segment 1 runs along y
  // = 0 and reaches x = -10. The closed case repeats the first case's pick, so being closed is all
  // that holds it back. With a single segment both ends are free and the pick decides.
  const std::vector<float> stair = {0, 0, 10, 0, 10, 10, 20, 10};
  const std::vector<ChainCase> cases = {
      {"last segment moves the last vertex", stair, false, 3, 19, 10, {0, 0, 10, 0, 10, 10, 30, 10}},
      {"first segment moves the first vertex", stair, false, 1, 1, 0, {-10, 0, 10, 0, 10, 10, 20, 10}},
      {"a middle segment stays", stair, false, 2, 10, 5, stair},
      {"a closed chain stays", stair, true, 3, 19, 10, stair},
      {"a single segment moves its end nearer the pick", {0, 10, 20, 10}, false, 1, 19, 10, {0, 10, 30, 10}},
      {"a single segment moves its start nearer the pick", {0, 0, 10, 0}, false, 1, 1, 0, {-10, 0, 10, 0}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Both boundaries are present in every case, so the vertex that moves shows which end was
    // chosen.
    Boundary({kLine, {30, 0, 30, 20}});
    Boundary({kLine, {-10, -5, -10, 5}});
    // AddChain returns the first segment's number; the ordinal then tells Extend which segment was
    // clicked.
    const int first = AddChain(c.chain, c.closed);
    Cad::RedrawAll();
    Extend(first, c.ordinal, c.px, c.py);
    ExpectFigures({{kChain, c.expected}});
  }
}

TEST_F(ExtendEntityTest, ArcsGrowAlongTheirCircleAtTheEndNearerThePick) {
  // S (0,0), T (5,-5), E (10,0) run counter-clockwise about (5,0); the line
  // y = 3 meets the circle at (1,3) and (9,3).
  const Shape lower{kArc3P, {0, 0, 5, -5, 10, 0}}, lowerClockwise{kArc3P, {10, 0, 5, -5, 0, 0}};
  // Growing past an end follows the arc's own direction: from E the arc first meets (9,3), and
  // backwards from S it first meets (1,3). The clockwise arc keeps its point order, and the middle
  // point stays put in both.
  const Shape atY3{kLine, {-10, 3, 20, 3}};
  const Shape quarter{kCentreArc, {0, 0, 10, 0, 0, 90}};
  // On the circle of radius 10, y = -5 lies at 210 and 330 degrees. Backwards from the start at 0
  // the arc meets 330 first; onwards from the end at 90 it meets 210.
  const Shape belowQuarter{kLine, {-20, -5, 20, -5}};
  // The circle of radius 5 about (-10, 0) meets the quarter's circle at
  // x = -8.75; the upper crossing is the first one past the quarter's end.
  const float crossing = static_cast<float>(std::atan2(std::sqrt(25 - 1.25 * 1.25), -8.75) * 180 / 3.14159265358979);
  struct ArcCase {
    const char* name;
    Shape arc;
    std::vector<Shape> boundaries;
    float px, py;
    // A centre arc's values are centre, radius, an unused 0, then start and end angle in degrees.
    Figure expected;
  };
  const std::vector<ArcCase> cases = {
      {"three-point arc at its end", lower, {atY3}, 9.5f, 0.5f, {kArc3P, {0, 0, 5, -5, 9, 3}}},
      {"three-point arc at its start", lower, {atY3}, 0.5f, 0.5f, {kArc3P, {1, 3, 5, -5, 10, 0}}},
      {"clockwise three-point arc at its end", lowerClockwise, {atY3}, 0.5f, 0.5f, {kArc3P, {10, 0, 5, -5, 1, 3}}},
      {"clockwise three-point arc at its start", lowerClockwise, {atY3}, 9.5f, 0.5f, {kArc3P, {9, 3, 5, -5, 0, 0}}},
      {"centre arc at its start", quarter, {belowQuarter}, 10, 0, {kCentreArc, {0, 0, 10, 0, 330, 90}}},
      {"centre arc at its end", quarter, {belowQuarter}, 0, 10, {kCentreArc, {0, 0, 10, 0, 0, 210}}},
      {"centre arc to a circle", quarter, {{kCircle, {-10, 0, 5}}}, 0, 10, {kCentreArc, {0, 0, 10, 0, 0, crossing}}},
      {"centre arc without boundary", quarter, {}, 0, 10, {kCentreArc, {0, 0, 10, 0, 0, 90}}},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Shape& b : c.boundaries) Boundary(b);
    const int i = Add(c.arc);
    Cad::RedrawAll();
    Extend(i, 0, c.px, c.py);
    ExpectFigures({c.expected});
  }
}

TEST_F(ExtendEntityTest, OtherKindsAreNotExtended) {
  // Crosses the line of the rectangle's lower side, so there is something to reach if a side were
  // wrongly treated as a line.
  Boundary({kLine, {50, -20, 50, 20}});
  const int circle = Add({kCircle, {0, 0, 10}});
  const int rectangle = Add({EntityKind::Rectangle, {0, 0, 10, 0, 5}});
  Cad::Modified = 0;
  Extend(circle, 0, 10, 0);
  Extend(rectangle, 0, 9, 0);
  // The comparison covers all six stored values, hence the trailing zeros.
  ExpectFigures({{kCircle, {0, 0, 10, 0, 0, 0}}, {EntityKind::Rectangle, {0, 0, 10, 0, 5, 0}}});
  EXPECT_EQ(Cad::Modified, 0);
}

}  // namespace
}  // namespace Tessaly
