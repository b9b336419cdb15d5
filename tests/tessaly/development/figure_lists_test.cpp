// The figure lists as numbers: each cell read once when written, the kinds
// and the run's tables taken from those numbers, and a list written as
// numbers laid out without a window.
#include <gtest/gtest.h>

#include "development_fixture.h"
#include "tessaly/development/figure_lists.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
using namespace Helon;

TEST(FigureLists, ACellIsReadOnceAsItsGridShowsIt) {
  const struct {
    const char* text;
    double number;
    bool given;
  } cases[] = {
      {"", 0, false}, {"既知点", 0, true}, {"12.5", 12.5, true}, {" -3 m", -3, true}, {"1E+999", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FigureGrids g;
    g.SetUp(1);
    g.SetPlannedCell(1, 4, c.text);
    EXPECT_EQ(g.PlannedCell(1, 4), c.text) << "the grid shows the text as given";
    EXPECT_EQ(g.PlannedValue(1, 4), (FigureValue{c.number, c.given}));
    g.SetMeasuredCell(1, 2, c.text, true);
    EXPECT_EQ(g.MeasuredValue(1, 2), (FigureValue{c.number, c.given}));
  }
  EXPECT_EQ(FigureValueText(-0.0), "0");
  EXPECT_EQ(FigureValueText(1234.5), "1234.5");
}

TEST(FigureLists, KindsAndTablesComeFromTheNumbersAndResizesKeepThem) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "0", "4", "", "3", "2"}});
  EXPECT_EQ(PlannedFigureKind(g, 1), Triangle);
  EXPECT_EQ(PlannedFigureKind(g, 2), Trapezoid);
  g.ResizePlanned(3);
  g.ResizeMeasured(3);
  EXPECT_EQ(g.PlannedCell(3, 0), "3");
  EXPECT_EQ(PlannedFigureKind(g, 3), NoFigure);
  EXPECT_EQ(g.PlannedValue(2, 7), (FigureValue{2, true})) << "kept over the resize";
  g.SetMeasuredCell(3, 1, "4.1", true);
  const FigureTables t = FillTables(g, true, false);
  EXPECT_EQ(t.RowCount, 4);
  EXPECT_EQ(t.Planned[3][0], 4);
  EXPECT_EQ(t.Planned[3][2], 1);
  EXPECT_EQ(t.Planned[3][5], 4);
  EXPECT_EQ(t.Planned[2][11], 0);
  EXPECT_EQ(t.Planned[2][12], 20000);
  EXPECT_EQ(t.Planned[4][0], 3) << "an empty row is a kind-3 row of zeros";
  EXPECT_DOUBLE_EQ(t.Measured[3][2], 4.1);
  g.ResizePlanned(1);
  EXPECT_EQ(g.PlannedValue(2, 4), FigureValue{}) << "a dropped row holds nothing";
}

TEST(FigureLists, AListWrittenAsNumbersLaysOut) {
  // Figure 1 on the known points (0, 0) and (20000, 0), sides 3, 4, 5 in metres.
  FigureGrids g;
  g.SetUp(1);
  g.SetPlannedCell(1, 1, KnownPointLabel);
  g.SetPlannedCell(1, 2, KnownPointLabel);
  const double values[] = {0, 3, 4, 5};
  for (int c = 3; c <= 6; ++c) g.SetPlannedNumber(1, c, values[c - 3]);
  for (int c = 9; c <= 12; ++c) g.SetPlannedNumber(1, c, c == 11 ? 20000 : 0);
  RecordingSink sink;
  LayoutOptions o;
  o.UnitFactor = 1000;
  const LayoutResult r = BuildDevelopment(PlannedAll, 0, FillTables(g, false, false), g, o, sink);
  ASSERT_EQ(r.Error, 0);
  EXPECT_EQ(r.Corners[1].P[1], (Point{3000, 0}));
  EXPECT_NEAR(r.Corners[1].P[2].X, 3000, 1e-9);
  EXPECT_NEAR(r.Corners[1].P[2].Y, -4000, 1e-9);
  EXPECT_EQ(g.PlannedCell(1, 8), "6");
  EXPECT_EQ(g.PlannedValue(1, 8), (FigureValue{6, true})) << "the area is a number of the list as well";
}
}  // namespace Tessaly
