// The derived points of dimensions: the dimension line's ends through the
// offset point and the extension lines' outer ends, for every direction.
#include <gtest/gtest.h>

#include "tessaly/store/cad_state.h"
#include "tessaly/shell/frm_draw.h"

namespace Tessaly {
namespace {

// Runs the two frmDraw routines on the same measured points and compares the candidate points they
// write with a table worked out by hand. The first fills slots 1 to 4 with the outline, the second
// slots 3 to 6 with line ends and outer ends. Both depend on the overshoot in the shared
// Cad::DimStyle, set before each case.
struct Point {
  float x, y;
};

struct Case {
  const char* what;
  float x1, y1, x2, y2, x3, y3;
  float overshoot;
  Point end1, end2, outer1, outer2;
};

// Only the offset's part across the measured line counts. For the slanted case (-4, 3) is square
// to (30, 40), so the ends shift by it, and 5 more along (-0.8, 0.6) gives (-8, 6). Coincident
// points are treated as horizontal.
const Case kCases[] = {
    {"horizontal, offset above", 0, 0, 10, 0, 5, 3, 1, {0, 3}, {10, 3}, {0, 4}, {10, 4}},
    {"horizontal, offset below", 0, 0, 10, 0, 5, -3, 1, {0, -3}, {10, -3}, {0, -4}, {10, -4}},
    {"vertical, offset right", 0, 0, 0, 10, 2, 5, 1, {2, 0}, {2, 10}, {3, 0}, {3, 10}},
    {"right to left", 10, 0, 0, 0, 5, 3, 1, {10, 3}, {0, 3}, {10, 4}, {0, 4}},
    {"coincident measured points", 0, 0, 0, 0, 4, 7, 1, {0, 7}, {0, 7}, {0, 8}, {0, 8}},
    {"slanted", 0, 0, 30, 40, -4, 3, 5, {-4, 3}, {26, 43}, {-8, 6}, {22, 46}},
    {"offset on the line", 0, 0, 10, 0, 5, 0, 1, {0, 0}, {10, 0}, {0, 1}, {10, 1}},
    {"no overshoot", 0, 0, 10, 0, 5, 3, 0, {0, 3}, {10, 3}, {0, 3}, {10, 3}},
};

void ExpectPoint(const frmDraw& f, int k, Point p) {
  EXPECT_NEAR(f.CandX[std::size_t(k)], p.x, 1e-4) << "point " << k;
  EXPECT_NEAR(f.CandY[std::size_t(k)], p.y, 1e-4) << "point " << k;
}

TEST(DimensionCoordinates, OutlineAndSnapPointsOfTheWorkedExamples) {
  frmDraw f;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Cad::DimStyle.DimAddline = c.overshoot;
    // An arbitrary count that neither routine may change.
    f.CandCount = 9;
    f.寸法線座標_線(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    ExpectPoint(f, 1, {c.x1, c.y1});
    ExpectPoint(f, 2, c.end1);
    ExpectPoint(f, 3, c.end2);
    ExpectPoint(f, 4, {c.x2, c.y2});

    f.CandX[1] = f.CandY[1] = f.CandX[2] = f.CandY[2] = -99;
    f.寸法線座標_点(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    ExpectPoint(f, 1, {-99, -99});  // the caller's measured points stay
    ExpectPoint(f, 3, c.end1);
    ExpectPoint(f, 4, c.end2);
    ExpectPoint(f, 5, c.outer1);
    ExpectPoint(f, 6, c.outer2);
    EXPECT_EQ(f.CandCount, 9);
  }
  // The style is global, so the last overshoot must not reach other tests.
  Cad::DimStyle.DimAddline = 0;
}

}  // namespace
}  // namespace Tessaly
