#include "tessaly/development/figure_lists.h"

#include <algorithm>
#include <cmath>

#include "common/calsub.h"

namespace Tessaly {
namespace Helon {

namespace {
const std::array<std::string, 13> kPlannedTitles = {"番号", "接続番号", "接続辺", "移動距離", "辺１", "辺２", "辺３",
                                                    "辺４", "面積", "既知点:X1", "既知点:Y1", "既知点:X2",
                                                    "既知点:Y2"};
const std::array<std::string, 5> kMeasuredTitles = {"番号", "辺１", "辺２", "辺３", "辺４"};

FigureKind KindOfSides(FigureValue s1, FigureValue s2, FigureValue s3, FigureValue s4) {
  if (!s1.Given && !s2.Given && !s3.Given && !s4.Given) return NoFigure;
  return s4.Given ? Trapezoid : Triangle;
}
}  // namespace

FigureValue ReadFigureValue(const std::string& text) { return {CellNumber(text), !text.empty()}; }

std::string FigureValueText(double value) { return CalSub::GeneralText(value + 0.0); }  // never "-0"

void FigureGrids::SetUp(int n) {
  Planned.clear();
  Measured.clear();
  MeasuredRed.clear();
  plannedValues_.clear();
  measuredValues_.clear();
  ResizePlanned(n);
  ResizeMeasured(n);
  Planned[0] = kPlannedTitles;
  Measured[0] = kMeasuredTitles;
}

void FigureGrids::ResizePlanned(int n) {
  n = std::clamp(n, 0, MaxFigures);
  const int kept = static_cast<int>(Planned.size());
  Planned.resize(n + 1);
  plannedValues_.resize(n + 1);
  for (int r = std::max(kept, 1); r <= n; ++r) {
    Planned[r][0] = std::to_string(r);
    plannedValues_[r][0] = ReadFigureValue(Planned[r][0]);
  }
}

void FigureGrids::ResizeMeasured(int n) {
  n = std::clamp(n, 0, MaxFigures);
  const int kept = static_cast<int>(Measured.size());
  Measured.resize(2 * n + 1);
  MeasuredRed.resize(2 * n + 1);
  measuredValues_.resize(2 * n + 1);
  for (int r = std::max(kept, 1); r <= 2 * n; ++r) {
    Measured[r][0] = r % 2 ? std::to_string((r + 1) / 2) : "";
    measuredValues_[r][0] = ReadFigureValue(Measured[r][0]);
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
  plannedValues_[row][column] = ReadFigureValue(text);
}

void FigureGrids::SetPlannedNumber(int row, int column, double value) {
  SetPlannedCell(row, column, FigureValueText(value));
}

FigureValue FigureGrids::PlannedValue(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(plannedValues_.size()) || column < 0 || column > 12) return {};
  return plannedValues_[row][column];
}

FigureValue FigureGrids::MeasuredValue(int row, int column) const {
  if (row < 0 || row >= static_cast<int>(measuredValues_.size()) || column < 0 || column > 4) return {};
  return measuredValues_[row][column];
}

void FigureGrids::SetMeasuredCell(int row, int column, const std::string& text, bool red) {
  if (row < 1 || row >= static_cast<int>(Measured.size()) || column < 0 || column > 4) return;
  Measured[row][column] = text;
  MeasuredRed[row][column] = red;
  measuredValues_[row][column] = ReadFigureValue(text);
}

FigureKind PlannedFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.PlannedValue(row, 4), g.PlannedValue(row, 5), g.PlannedValue(row, 6), g.PlannedValue(row, 7));
}

FigureKind MeasuredFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.MeasuredValue(row, 1), g.MeasuredValue(row, 2), g.MeasuredValue(row, 3),
                     g.MeasuredValue(row, 4));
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
      const FigureValue v = grids.PlannedValue(r, c);
      if (c == 7) row[0] = v.Given ? 4 : 3;
      row[c + 1] = v.Number;
    }
  }
  if (measured) {
    const int rows = static_cast<int>(grids.Measured.size());
    for (int g = 1; g < rows; g += 2) {
      const int i = (g + 1) / 2;
      if (i + 1 >= static_cast<int>(t.Measured.size())) break;
      t.Measured[i + 1][1] = i;
      for (int c = 1; c <= 4; ++c) t.Measured[i + 1][c + 1] = grids.MeasuredValue(g, c).Number;
    }
    if (singleMeasured) t.RowCount = rows;
  }
  return t;
}

}  // namespace Helon
}  // namespace Tessaly
