// The area table: the row texts, formulas and areas of both figure lists,
// the column widths, and the rules and texts of the planned and the measured
// table as geometry. No window, no store.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

// The column titles of tab "求積表" and its two check boxes.
struct AreaTableTitles {
  std::string No = "No";
  std::array<std::string, 3> Sides = {"a", "b", "c"};
  std::string Formula = "算　式";
  std::string Area = "面積";
  std::string Total = "計";
  bool ShowSides = true;     // chkSunpo
  bool ShowFormula = true;   // chkSansiki
};

struct AreaTableRow {
  std::array<std::string, 3> Sides;
  std::string Formula;
  std::string AreaText;
};

// Rows index figure k at k - 1; Widths 1 to 4 are w1 to w4.
struct AreaTableContents {
  std::vector<AreaTableRow> Planned, Measured;
  std::array<float, 5> Widths{};
  i16 AreaDecimals = 0;
  float TotalWidth() const { return Widths[1] + 3 * Widths[2] + Widths[3] + Widths[4]; }
};

using TextMeasure = std::function<float(std::string_view text, float height)>;

AreaTableContents ComputeAreaTable(const FigureGrids& grids, double unitFactor, i16 dimDecimals, i16 areaDecimals,
                                   float height, const AreaTableTitles& titles, const TextMeasure& measure);

// A rule as a store entity: kind 2 the frame (base line, X3 its height), 1 a line.
struct TableRule {
  i16 Kind = 1;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
};
// A text centred on X ("11") or right-aligned at X ("12"), on baseline Y.
struct TableText {
  float X = 0, Y = 0;
  std::string Text;
  bool Centred = true;
  bool Measured = false;  // colour index 2
};
struct TableLayout {
  std::vector<TableRule> Rules;
  std::vector<TableText> Texts;
};

// n is the planned grid's row count (figures 1 to n - 1); (x0, y0) the upper left corner.
TableLayout PlannedAreaTable(const AreaTableContents& t, const AreaTableTitles& titles, float x0, float y0,
                             float height, int n);
TableLayout MeasuredAreaTable(const AreaTableContents& t, const AreaTableTitles& titles, float x0, float y0,
                              float height, int n);

// The height of the placement's preview box (negative, downward).
float PreviewHeight(bool measured, float height, int n);

}  // namespace Helon
}  // namespace Tessaly
