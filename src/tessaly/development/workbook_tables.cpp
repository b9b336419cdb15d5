/*
 * Lays the figure grids out as text tables for the sheets, and derives the form of a figure and
 * its area rule. Row 0 of the tables is unused, row 1 holds the headings and figure k stands in
 * row k + 1, an offset the side accessors and the filling of empty sides rely on.
 */
#include "tessaly/development/workbook_tables.h"

#include <cmath>

#include "common/calsub.h"

namespace Tessaly {
namespace Helon {

WorkbookTables TablesFromGrids(const FigureGrids& grids) {
  WorkbookTables t;
  t.RowCount = grids.PlannedRowCount();
  const int n = t.RowCount;
  t.Planned.assign(n + 1, {});
  t.Measured.assign(n + 1, {});
  for (int c = 0; c <= 12; ++c) t.Planned[1][c + 1] = grids.PlannedCell(0, c);
  for (int k = 1; k < n; ++k) {
    t.Planned[k + 1][1] = std::to_string(k);
    for (int c = 1; c <= 12; ++c) t.Planned[k + 1][c + 1] = grids.PlannedCell(k, c);
    t.Measured[k + 1][1] = std::to_string(k);
    for (int c = 1; c <= 4; ++c) t.Measured[k + 1][c + 1] = grids.MeasuredCell(2 * k - 1, c);
  }
  return t;
}

// Side 4 is tested as text, so even a "0" there makes a trapezoid; sides 2 and 3 are tested by
// value.
FigureForm FormOf(const std::array<std::string, 14>& p) {
  if (!p[8].empty()) return FigureForm::Trapezoid;
  if (CellNumber(p[6]) != 0 && CellNumber(p[7]) != 0) return FigureForm::Heron;
  return FigureForm::RightTriangle;
}

RowRule RuleOf(FigureForm form, const std::array<std::string, 4>& sides, double unitFactor) {
  // Any factor but 1000 means sides in millimetres. Text and area then use metres, while the
  // formula works on the cells as they are and divides by 1000000: 3000 and 4000 give 6 either
  // way.
  const bool mm = unitFactor != 1000.0;
  const std::string divisor = mm ? "/1000000" : "";
  std::array<double, 5> m{};  // metres, 1-based
  for (int i = 0; i < 4; ++i) m[i + 1] = CellNumber(sides[i]) / (mm ? 1000.0 : 1.0);
  auto t = [&](int i) { return CalSub::GeneralText(m[i]); };
  RowRule r;
  switch (form) {
    case FigureForm::RightTriangle:
      // With both sides 2 and 3 given no case applies; it is read as side 3 being 0, as the area table does.
      if (m[2] == 0 && m[3] != 0) {
        r = {t(1) + "×" + t(3) + "×1/2", m[1] * m[3] / 2, "=(RC[-5]*RC[-3]*1/2)" + divisor};
      } else {
        r = {t(1) + "×" + t(2) + "×1/2", m[1] * m[2] / 2, "=(RC[-5]*RC[-4]*1/2)" + divisor};
      }
      break;
    case FigureForm::Heron: {
      // Sides 3, 4 and 5 give s = 6 and the root of 6*3*2*1, an area of 6. The formula expects s
      // in the cell at RC[-2].
      const double s = (m[1] + m[2] + m[3]) / 2;
      const std::string root = "SQRT(RC[-2]*(RC[-2]-RC[-5])*(RC[-2]-RC[-4])*(RC[-2]-RC[-3]))";
      r.Text = "ヘロン";
      r.Area = std::sqrt(std::fabs(s * (s - m[1]) * (s - m[2]) * (s - m[3])));
      r.Formula = "=IF(ISERROR(" + root + divisor + "),\"\",  " + root + divisor + ")";
      break;
    }
    case FigureForm::Trapezoid: {
      auto text = [&](int a, int b, int h) { return "(" + t(a) + "＋" + t(b) + ")×1/2×" + t(h); };
      // With no zero side it is read as one whose side 4 is 0, as the area table does.
      if (m[4] == 0 || (m[2] != 0 && m[3] != 0)) {
        r = {text(1, 3, 2), (m[1] + m[3]) / 2 * m[2], "=((RC[-5]+RC[-3])*1/2*RC[-4])" + divisor};
      } else if (m[3] == 0) {
        r = {text(2, 4, 1), (m[2] + m[4]) / 2 * m[1], "=((RC[-4]+RC[-3])*1/2*RC[-5])" + divisor};
      } else {
        // Side 2 is 0 here, and the formula finds sides 3 and 4 at RC[-4] and RC[-3], so the row
        // must hold the sides with the zero one left out.
        r = {text(1, 3, 4), (m[1] + m[3]) / 2 * m[4], "=((RC[-5]+RC[-4])*1/2*RC[-3])" + divisor};
      }
      break;
    }
  }
  return r;
}

std::string DecimalFormat(i16 decimals) {
  // 2 gives "0.00"; zero and negative counts give "0", which also keeps the cast from seeing a
  // negative number.
  return decimals <= 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '0');
}

std::array<std::string, 4> PlannedSides(const WorkbookTables& t, int k) {
  const auto& p = t.Planned[k + 1];
  return {p[5], p[6], p[7], p[8]};
}

std::array<std::string, 4> MeasuredSides(const WorkbookTables& t, int k) {
  const auto& m = t.Measured[k + 1];
  return {m[2], m[3], m[4], m[5]};
}

void FillEmptyMeasuredSides(WorkbookTables& t) {
  for (int k = 1; k < t.RowCount; ++k)
    for (int i = 0; i < 4; ++i)
      if (t.Measured[k + 1][i + 2].empty()) t.Measured[k + 1][i + 2] = t.Planned[k + 1][i + 5];
}

}  // namespace Helon
}  // namespace Tessaly
