#include "tessaly/development/figure_lists.h"

#include <cmath>

#include "common/calsub.h"

namespace Helon {

namespace {
const std::array<std::string, 13> kPlannedTitles = {"番号", "接続番号", "接続辺", "移動距離", "辺１", "辺２", "辺３",
                                                    "辺４", "面積", "既知点:X1", "既知点:Y1", "既知点:X2",
                                                    "既知点:Y2"};
const std::array<std::string, 5> kMeasuredTitles = {"番号", "辺１", "辺２", "辺３", "辺４"};

FigureKind KindOfSides(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4) {
  if (s1.empty() && s2.empty() && s3.empty() && s4.empty()) return NoFigure;
  return s4.empty() ? Triangle : Trapezoid;
}
}  // namespace

void FigureGrids::SetUp(int n) {
  if (n < 0) n = 0;
  if (n > MaxFigures) n = MaxFigures;
  Planned.assign(n + 1, {});
  Measured.assign(2 * n + 1, {});
  MeasuredRed.assign(2 * n + 1, {});
  Planned[0] = kPlannedTitles;
  Measured[0] = kMeasuredTitles;
  for (int f = 1; f <= n; ++f) {
    Planned[f][0] = std::to_string(f);
    Measured[2 * f - 1][0] = std::to_string(f);
  }
}

std::string FigureGrids::PlannedCell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(Planned.size()) || column < 0 || column > 12) return {};
  return Planned[row][column];
}

std::string FigureGrids::MeasuredCell(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(Measured.size()) || column < 0 || column > 4) return {};
  return Measured[row][column];
}

void FigureGrids::SetPlannedCell(int row, int column, const std::string& text) {
  if (row < 1 || row >= static_cast<int>(Planned.size()) || column < 0 || column > 12) return;
  Planned[row][column] = text;
}

void FigureGrids::SetMeasuredCell(int row, int column, const std::string& text, bool red) {
  if (row < 1 || row >= static_cast<int>(Measured.size()) || column < 0 || column > 4) return;
  Measured[row][column] = text;
  MeasuredRed[row][column] = red;
}

FigureKind PlannedFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.PlannedCell(row, 4), g.PlannedCell(row, 5), g.PlannedCell(row, 6), g.PlannedCell(row, 7));
}

FigureKind MeasuredFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.MeasuredCell(row, 1), g.MeasuredCell(row, 2), g.MeasuredCell(row, 3), g.MeasuredCell(row, 4));
}

double CellNumber(const std::string& text) {
  const double v = CalSub::LeadingNumber(text);
  return std::isfinite(v) ? v : 0.0;
}

FigureTables FillTables(const FigureGrids& grids, bool measured, bool singleMeasured) {
  FigureTables t;
  t.RowCount = static_cast<int>(grids.Planned.size());
  t.Planned.assign(t.RowCount + 1, {});
  t.Measured.assign(t.RowCount + 1, {});
  for (int r = 1; r < t.RowCount; ++r) {
    auto& row = t.Planned[r + 1];
    row[1] = r;
    for (int c = 1; c <= DataColumns; ++c) {
      const std::string text = grids.PlannedCell(r, c);
      if (c == 7) row[0] = text.empty() ? 3 : 4;
      row[c + 1] = CellNumber(text);
    }
  }
  if (measured) {
    const int rows = static_cast<int>(grids.Measured.size());
    for (int g = 1; g < rows; g += 2) {
      const int i = (g + 1) / 2;
      if (i + 1 >= static_cast<int>(t.Measured.size())) break;
      t.Measured[i + 1][1] = i;
      for (int c = 1; c <= 4; ++c) t.Measured[i + 1][c + 1] = CellNumber(grids.MeasuredCell(g, c));
    }
    if (singleMeasured) t.RowCount = rows;
  }
  return t;
}

}  // namespace Helon
