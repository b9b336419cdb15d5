// The layout engine on figure lists: corners, areas, chains, refusals and
// the sides it dimensions.
#include <gtest/gtest.h>

#include <cmath>

#include "development_fixture.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
using namespace Helon;

namespace {

// Runs figure lists through FillTables and BuildDevelopment and checks the corners returned, the
// areas written back to column 8 and what reaches the recording sink. RunAll does this for a whole
// list, while the single-figure test calls both steps itself. Outlines go out while figures are
// being laid out; numbers and dimension texts follow only when the whole list has succeeded.
// Connection checks are separate functions that work on the filled tables, so they need no layout.
LayoutResult RunAll(FigureGrids& g, RecordingSink& sink, double unitFactor = 1000, int kind = PlannedAll,
                    i16 dimDecimals = 0) {
  LayoutOptions o;
  o.UnitFactor = unitFactor;
  o.DimDecimals = dimDecimals;
  o.AreaDecimals = 2;
  o.TextSize = 2.5;
  // Relies on the measured kinds having values from MeasuredOne upwards, above the planned ones.
  const FigureTables t = FillTables(g, kind >= MeasuredOne, false);
  return BuildDevelopment(kind, 0, t, g, o, sink);
}

// Corners are computed in millimetres through roots and divisions, so they are compared with a
// small tolerance and not exactly.
void ExpectPoint(Point p, double x, double y) {
  EXPECT_NEAR(p.X, x, 1e-6);
  EXPECT_NEAR(p.Y, y, 1e-6);
}

}  // namespace

// One figure with its expected third and fourth corners in millimetres and its area in square
// metres. A triangle's fourth corner stays at (0, 0).
struct ShapeCase {
  const char* name;
  PlannedRow row;
  Point p3, p4;
  const char* area;
};

TEST(LayoutEngine, ShapesFromTheirSidesInMetres) {
  // Bodies lie right of the base, hence the negative y. The empty side decides where the right
  // angles are: 10, -, 6, 4 has side 4 upright at P1, area (10 + 6) / 2 × 4 = 32; 10, 4, -, 6 has
  // sides 2 and 4 both upright on the base, area (4 + 6) / 2 × 10 = 50.
  const ShapeCase cases[] = {
      {"3-4-5 triangle, right angle at P2", Anchored("3", "4", "5"), {3000, -4000}, {0, 0}, "6"},
      {"side 2 empty: right angle at P1", Anchored("3", "", "5"), {0, -5000}, {0, 0}, "7.5"},
      {"side 3 empty: right angle at P2", Anchored("3", "4", ""), {3000, -4000}, {0, 0}, "6"},
      {"trapezoid 10, -, 6, 4", Anchored("10", "", "6", "4"), {6000, -4000}, {0, -4000}, "32"},
      {"trapezoid 10, 4, -, 6", Anchored("10", "4", "", "6"), {10000, -4000}, {0, -6000}, "50"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    FigureGrids g = GridsOf({c.row});
    RecordingSink sink;
    const LayoutResult r = RunAll(g, sink);
    ASSERT_EQ(r.Error, 0);
    const FigureCorners& k = r.Corners[1];
    ExpectPoint(k.P[0], 0, 0);
    ExpectPoint(k.P[2], c.p3.X, c.p3.Y);
    ExpectPoint(k.P[3], c.p4.X, c.p4.Y);
    EXPECT_EQ(g.PlannedCell(1, 8), c.area);
    ASSERT_EQ(sink.outlines.size(), 1u);
    EXPECT_EQ(sink.numbers, std::vector<int>{1});
  }
}

TEST(LayoutEngine, ChainAttachesToTheSharedSideWithItsMove) {
  // Figure 2 stands on side 2 of figure 1 (P3 -> P2), moved 1 m towards P2.
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "1", "2", "2", "2"}});
  RecordingSink sink;
  const LayoutResult r = RunAll(g, sink);
  ASSERT_EQ(r.Error, 0);
  ExpectPoint(r.Corners[2].P[0], 3000, -3000);
  ExpectPoint(r.Corners[2].P[1], 3000, -1000);
  EXPECT_NEAR(r.Corners[2].P[2].X, 3000 + std::sqrt(3.0) * 1000, 1e-6);  // equilateral, right of its base
  // An equilateral triangle of side 2 has the area √3 = 1.732.
  EXPECT_EQ(g.PlannedCell(2, 8), "1.73");
  EXPECT_EQ(sink.outlines.size(), 2u);
  EXPECT_EQ(sink.numbers, (std::vector<int>{1, 2}));
}

TEST(LayoutEngine, BaseAlongMinusXWhenKnownPointsCoincide) {
  // Two equal points give no direction for the base, so it takes the one along minus x. The plain
  // 0 in both connection cells anchors the row just as the label does.
  FigureGrids g = GridsOf({{"0", "0", "", "3", "4", "5", "", "0", "0", "0", "0"}});
  RecordingSink sink;
  const LayoutResult r = RunAll(g, sink);
  ASSERT_EQ(r.Error, 0);
  ExpectPoint(r.Corners[1].P[1], -3000, 0);
}

TEST(LayoutEngine, RefusedFiguresStopTheRunAndKeepEarlierOutlines) {
  // In the last case figure 2 is itself anchored on known points; the others connect it to figure
  // 1. The large values are still finite as typed, but single precision ends near 3.4E+38, and
  // 1E+308 m overflows a double once multiplied by 1000.
  const struct {
    const char* name;
    PlannedRow second;
  } cases[] = {
      {"sides that do not close", {"1", "1", "", "1", "2", "10"}},
      {"empty side 1", {"1", "1", "", "", "2", "2"}},
      {"trapezoid without a zero side", {"1", "1", "", "3", "3", "3", "3"}},
      {"right triangle with both legs zero", {"1", "1", "", "3", "0", "0"}},
      // Nothing beyond the store's single precision, nor an overflow, reaches the sink.
      {"sides beyond single precision", {"1", "1", "", "1E+300", "1E+300", "1E+300"}},
      {"a side that overflows in millimetres", {"1", "1", "", "3", "0", "1E+308", "4"}},
      {"a move beyond single precision", {"1", "1", "1E+40", "3", "4", "5"}},
      {"a known point beyond single precision",
       {KnownPointLabel, KnownPointLabel, "", "3", "4", "5", "", "1E+39", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FigureGrids g = GridsOf({Anchored("3", "4", "5"), c.second});
    RecordingSink sink;
    const LayoutResult r = RunAll(g, sink);
    // Error holds the number of the refused figure, and 0 means success.
    EXPECT_EQ(r.Error, 2);
    EXPECT_EQ(sink.outlines.size(), 1u);
    EXPECT_TRUE(sink.numbers.empty());
    EXPECT_TRUE(sink.texts.empty());
    // Figure 1's area was written before figure 2 was reached, and it stays.
    EXPECT_EQ(g.PlannedCell(1, 8), "6");
  }
}

// Both checks return the first bad figure, or 0 if none is bad. A connection must name an earlier
// figure and a side from 1 to 4, so figure 1 cannot connect to anything. A bad figure number is
// reported by the first check alone, a bad side by the second alone.
TEST(LayoutEngine, ConnectionChecksNameTheFirstBadFigure) {
  const struct {
    const char* name;
    std::vector<PlannedRow> rows;
    int numbers, sides;
  } cases[] = {
      {"itself", {Anchored("3", "4", "5"), {"2", "1", "", "3", "4", "5"}}, 2, 0},
      {"a later figure", {Anchored("3", "4", "5"), {"3", "1", "", "3", "4", "5"}, Anchored("3", "4", "5")}, 2, 0},
      {"figure 1 on a figure", {{"1", "1", "", "3", "4", "5"}}, 1, 0},
      {"beyond the list", {Anchored("3", "4", "5"), {"9", "1", "", "3", "4", "5"}}, 2, 0},
      {"side 5", {Anchored("3", "4", "5"), {"1", "5", "", "3", "4", "5"}}, 0, 2},
      {"side 0 on a connection", {Anchored("3", "4", "5"), {"1", "0", "", "3", "4", "5"}}, 0, 2},
      {"good", {Anchored("3", "4", "5"), {"1", "3", "", "3", "4", "5"}}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FigureTables t = FillTables(GridsOf(c.rows), false, false);
    EXPECT_EQ(CheckConnectionNumbers(t, t.RowCount), c.numbers);
    EXPECT_EQ(CheckConnectionSides(t, t.RowCount), c.sides);
  }
  EXPECT_EQ(FigureMessage(3, DataErrorText), " 3番のデータに誤りがあり、実行できません。");
}

TEST(LayoutEngine, SharedSideIsDimensionedOnceUnlessMeasuredValuesDiffer) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "", "4", "3", "5"}});
  RecordingSink planned;
  RunAll(g, planned);
  EXPECT_EQ(planned.texts.size(), 5u);  // 3 + 3 sides, the shared one once
  for (const auto& t : planned.texts) EXPECT_FALSE(t.Measured);

  // Two list rows belong to one figure, so figure 1 is row 1 and figure 2 is row 3.
  g.SetMeasuredCell(1, 1, "3.1");  // figure 1, side 1
  g.SetMeasuredCell(3, 2, "4.1");  // figure 2, side 2
  RecordingSink measured;
  RunAll(g, measured, 1000, MeasuredAll);
  // Only measured values are written; the shared side was listed with none.
  ASSERT_EQ(measured.texts.size(), 2u);
  EXPECT_EQ(measured.texts[0].Text, "(3)");
  EXPECT_EQ(measured.texts[1].Text, "(4)");
  EXPECT_TRUE(measured.outlines.empty());
  EXPECT_TRUE(measured.numbers.empty());
}

TEST(LayoutEngine, SingleRunDrawsOnlyTheChosenFigure) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "", "4", "3", "5"}});
  LayoutOptions o;
  o.UnitFactor = 1000;
  o.TextSize = 2.5;
  RecordingSink sink;
  const FigureTables t = FillTables(g, false, false);
  // The chosen figure is passed as its table row, which is one more than its number: 3 means
  // figure 2.
  const LayoutResult r = BuildDevelopment(PlannedOne, 3, t, g, o, sink);
  ASSERT_EQ(r.Error, 0);
  ASSERT_EQ(sink.outlines.size(), 1u);
  EXPECT_EQ(sink.outlines[0].P[0], r.Corners[2].P[0]);
  EXPECT_EQ(sink.numbers, std::vector<int>{2});
  EXPECT_EQ(sink.texts.size(), 2u);  // its sides but the shared one
  // Figure 1 is still laid out, because figure 2's position depends on it, and its area is stored
  // although nothing of it is drawn.
  EXPECT_EQ(g.PlannedCell(1, 8), "6");
}
}  // namespace Tessaly
