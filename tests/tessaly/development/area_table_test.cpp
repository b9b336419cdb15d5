// The area table: row texts, formulas and areas, column widths, and the
// rules and texts of both tables.
#include <gtest/gtest.h>

#include <algorithm>

#include "development_fixture.h"
#include "tessaly/development/area_table.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
using namespace Helon;

namespace {

// Turns short figure lists into table contents and then into a layout of rules and texts, and
// checks both stages. Compute fixes three decimals for sides, two for areas and a text size of
// 2.5, and measures with Cad::TextWidth, so widths come out in half-width places of 1.4. Its
// result goes to PlannedAreaTable or MeasuredAreaTable, which work down from a top left corner, y
// falling by 3.5 a row. The tests pick rules and texts by index, so the order in which a layout
// adds them matters here.
AreaTableContents Compute(const FigureGrids& g, double unitFactor, const AreaTableTitles& titles = {}) {
  return ComputeAreaTable(g, unitFactor, 3, 2, 2.5f, titles, Cad::TextWidth);
}

// Empty strings are kept, so a planned row with all columns shown takes six entries even when its
// third side is blank.
std::vector<std::string> TextsOf(const TableLayout& l) {
  std::vector<std::string> out;
  for (const TableText& t : l.Texts) out.push_back(t.Text);
  return out;
}

}  // namespace

TEST(AreaTable, RowTextsFormulasAndAreasByKind) {
  // Sides keep the unit they were entered in, while formula and area are in metres: 3000 with
  // factor 1 and 3 with factor 1000 both give 3×4×1/2 = 6.00. Three given sides go through Heron's
  // formula even for a 3-4-5 triangle. The trapezoid's empty side is closed up, so 8 moves into
  // the third column.
  const struct {
    const char* name;
    PlannedRow row;
    double unitFactor;
    std::array<std::string, 3> sides;
    const char* formula;
    const char* area;
  } cases[] = {
      {"right triangle in mm", Anchored("3000", "", "4000"), 1, {"3000.000", "4000.000", ""}, "3×4×1/2", "6.00"},
      {"right triangle in m", Anchored("3", "", "4"), 1000, {"3.000", "4.000", ""}, "3×4×1/2", "6.00"},
      {"oblique triangle", Anchored("3", "4", "5"), 1000, {"3.000", "4.000", "5.000"}, "ヘロン", "6.00"},
      {"trapezoid", Anchored("10", "6", "", "8"), 1000, {"10.000", "6.000", "8.000"}, "(6＋8)×1/2×10", "70.00"},
      {"empty row", {}, 1000, {"0.000", "0.000", ""}, "0×0×1/2", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AreaTableContents t = Compute(GridsOf({c.row}), c.unitFactor);
    ASSERT_EQ(t.Planned.size(), 1u);
    EXPECT_EQ(t.Planned[0].Sides, c.sides);
    EXPECT_EQ(t.Planned[0].Formula, c.formula);
    EXPECT_EQ(t.Planned[0].AreaText, c.area);
    EXPECT_EQ(t.Measured[0].AreaText, c.area);  // empty measured sides repeat the planned ones
  }
}

TEST(AreaTable, PlannedTableWidthsRulesAndTexts) {
  const FigureGrids g = GridsOf({Anchored("3000", "", "4000"), Anchored("3000", "4000", "5000"),
                                 Anchored("10000", "6000", "", "8000")});
  const AreaTableContents t = Compute(g, 1);
  // Widths: "No " 3, "10000.000   " 12, "(6＋8)×1/2×10    " 19, "70.00    " 9 half-width places.
  EXPECT_FLOAT_EQ(t.Widths[1], 3 * 1.4f);
  EXPECT_FLOAT_EQ(t.Widths[2], 12 * 1.4f);
  EXPECT_FLOAT_EQ(t.Widths[3], 19 * 1.4f);
  EXPECT_FLOAT_EQ(t.Widths[4], 9 * 1.4f);
  const float W = t.TotalWidth(), r = 3.5f;

  const TableLayout l = PlannedAreaTable(t, {}, 100, 200, 2.5f, 4);
  // The frame comes first, then five horizontal rules (four below the title and figure rows, one
  // doubling the last), then the five edges between six columns.
  ASSERT_EQ(l.Rules.size(), 1u + 5u + 5u);
  const TableRule& frame = l.Rules[0];
  EXPECT_EQ(frame.Kind, 2);
  // Title, three figures and total make five rows; the extra tenth of a row makes space for the
  // double rule, so the bottom lies at 200 - 17.5 - 0.35 = 182.15.
  EXPECT_FLOAT_EQ(frame.Y1, 200 - 5 * r - 0.1f * r);
  EXPECT_FLOAT_EQ(frame.X2, 100 + W);
  EXPECT_FLOAT_EQ(frame.X3, 5 * r + 0.1f * r);
  EXPECT_FLOAT_EQ(l.Rules[5].Y1, 200 - 4 * r - 0.1f * r);  // the double rule over the totals
  EXPECT_FLOAT_EQ(l.Rules[6].X1, 100 + t.Widths[1]);
  // The number column's edge stops above the total row, at 200 - 14 = 186.
  EXPECT_FLOAT_EQ(l.Rules[6].Y2, 200 - 4 * r);
  EXPECT_FLOAT_EQ(l.Rules.back().Y2, frame.Y1);  // the area column's edge reaches the frame's bottom

  EXPECT_EQ(TextsOf(l), (std::vector<std::string>{
                            "No", "a", "b", "c", "算　式", "面積",                                          //
                            "1", "3000.000", "4000.000", "", "3×4×1/2", "6.00",                          //
                            "2", "3000.000", "4000.000", "5000.000", "ヘロン", "6.00",                   //
                            "3", "10000.000", "6000.000", "8000.000", "(6＋8)×1/2×10", "70.00", "計", "82.00"}));
  // Six titles come before row 1, whose area is its sixth text, hence index 11. It is placed by
  // the table's right edge instead of a column centre.
  const TableText& area = l.Texts[11];
  EXPECT_FALSE(area.Centred);
  EXPECT_FLOAT_EQ(area.X, 100 + W);
  EXPECT_FLOAT_EQ(area.Y, 200 - 2 * r + 0.1f * r);
  EXPECT_FLOAT_EQ(l.Texts.back().Y, 200 - 5 * r);
}

TEST(AreaTable, TotalsAddTheRoundedAreasAndColumnsCanBeLeftOut) {
  // Two right triangles of 1.004 m² each.
  const FigureGrids g = GridsOf({Anchored("2008", "", "1000"), Anchored("2008", "", "1000")});
  AreaTableTitles titles;
  titles.ShowSides = titles.ShowFormula = false;
  // Each area is 2.008 × 1 / 2 = 1.004, shown as 1.00. Adding the unrounded areas would give 2.008
  // and a total of 2.01, which would not match the rows above it.
  const AreaTableContents t = Compute(g, 1, titles);
  EXPECT_EQ(t.Widths[2], 0);
  EXPECT_EQ(t.Widths[3], 0);
  const TableLayout l = PlannedAreaTable(t, titles, 0, 0, 2.5f, 3);
  EXPECT_EQ(TextsOf(l), (std::vector<std::string>{"No", "面積", "1", "1.00", "2", "1.00", "計", "2.00"}));
  ASSERT_EQ(l.Rules.size(), 1u + 4u + 1u);
  EXPECT_FLOAT_EQ(l.Rules.back().Y2, l.Rules[0].Y1);
  EXPECT_FLOAT_EQ(l.Texts[6].X, t.Widths[1] / 2);
}

TEST(AreaTable, MeasuredTableShowsBothValuesAndOneHeron) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), Anchored("3", "", "4")});
  // The measured list has two rows per figure, so figure f starts at row 2f - 1.
  g.SetMeasuredCell(3, 1, "3.1");  // figure 2's side 1
  const AreaTableContents t = Compute(g, 1000);
  EXPECT_EQ(t.Measured[1].Formula, "3.1×4×1/2");
  EXPECT_EQ(t.Measured[1].AreaText, "6.20");
  const TableLayout l = MeasuredAreaTable(t, {}, 0, 0, 2.5f, 3);
  const float r = 3.5f;
  // Seven rows: the title, two lines for each of the two figures, and two lines of totals.
  EXPECT_FLOAT_EQ(l.Rules[0].Y1, -(7 * r) - 0.1f * r);
  const auto heron = std::count_if(l.Texts.begin(), l.Texts.end(), [](const TableText& x) { return x.Text == "ヘロン"; });
  EXPECT_EQ(heron, 1);
  ASSERT_GE(l.Texts.size(), 2u);
  // The measured total, 6.00 + 6.20, is written just before the planned one, 6.00 + 6.00.
  const TableText& measuredTotal = l.Texts[l.Texts.size() - 2];
  EXPECT_EQ(measuredTotal.Text, "12.20");
  EXPECT_TRUE(measuredTotal.Measured);
  EXPECT_FLOAT_EQ(measuredTotal.Y, -6 * r);
  EXPECT_EQ(l.Texts.back().Text, "12.00");
  EXPECT_FALSE(l.Texts.back().Measured);
  EXPECT_FLOAT_EQ(PreviewHeight(true, 2.5f, 3), -6 * r - 0.25f);
}
}  // namespace Tessaly
