// The development tool's planned and measured figure lists: the numbers the
// runs lay out from, each read once from the text its grid shows, the figure
// kinds and the numeric tables a drawing run reads.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/records.h"
#include "tessaly/engine/whole_number.h"

namespace Tessaly {
namespace Helon {

constexpr int DataColumns = 12;  // planned columns after the number column
constexpr int MaxFigures = 9999;
inline constexpr const char* KnownPointLabel = "既知点";

// Figure kinds as the cells give them; the engine makes a triangle with a
// zero side 2 or 3 a right triangle.
enum FigureKind { NoFigure = 0, RightTriangle = 2, Triangle = 3, Trapezoid = 4 };

enum RunKind { PlannedOne = 1, PlannedAll = 2, PlannedWorkbook = 3, MeasuredOne = 11, MeasuredAll = 12,
               MeasuredWorkbook = 13 };

// A cell as the runs read it: its number, read once when the cell is
// written, and whether the cell holds any text at all.
struct FigureValue {
  double Number = 0;
  bool Given = false;
  bool operator==(const FigureValue&) const = default;
};
// The one reading of a cell text, and the one way a number becomes the text
// a grid shows (plain, up to 15 significant digits).
FigureValue ReadFigureValue(const std::string& text);
std::string FigureValueText(double value);

// The two grids: planned rows 0 (titles) to N, measured rows 0 to 2N, figure
// f owning measured row 2f - 1 (its measured sides, red) and 2f (a copy of
// its planned sides). Every cell holds the text shown and the value read
// from it; the writers below keep the two together.
struct FigureGrids {
  std::vector<std::array<std::string, 13>> Planned;
  std::vector<std::array<std::string, 5>> Measured;
  std::vector<std::array<bool, 5>> MeasuredRed;
  std::string MaxNoText = "10";

  // Titles and figure numbers for n figures, every other cell empty.
  void SetUp(int n);
  int FigureCount() const { return static_cast<int>(Planned.size()) - 1; }
  // "" for a row or column outside the grid (row 0 reads its titles).
  std::string PlannedCell(int row, int column) const;
  std::string MeasuredCell(int row, int column) const;
  // Nothing outside the grid.
  void SetPlannedCell(int row, int column, const std::string& text);
  void SetMeasuredCell(int row, int column, const std::string& text, bool red = false);
  // A number into a planned cell, shown in its plain text.
  void SetPlannedNumber(int row, int column, double value);
  // The values; none (0, not given) outside the grid.
  FigureValue PlannedValue(int row, int column) const;
  FigureValue MeasuredValue(int row, int column) const;
  // n figure rows, keeping the rows that remain; new rows are numbered and empty.
  void ResizePlanned(int n);
  void ResizeMeasured(int n);

 private:
  std::vector<std::array<FigureValue, 13>> plannedValues_;
  std::vector<std::array<FigureValue, 5>> measuredValues_;
};

FigureKind PlannedFigureKind(const FigureGrids& grids, int row);
FigureKind MeasuredFigureKind(const FigureGrids& grids, int row);

// Numeric value of a cell text; a 16-bit conversion rounds half to even.
double CellNumber(const std::string& text);
using Cad::ToInt16;

// Row f + 1 holds figure f. Planned: 0 kind (3, or 4 with a side 4 text),
// 1 number, c + 1 the value of column c. Measured: 1 number, 2 to 5 sides.
struct FigureTables {
  int RowCount = 0;
  std::vector<std::array<double, 14>> Planned;
  std::vector<std::array<double, 6>> Measured;
};

// The tables from the lists' values; the measured part only when asked,
// and a single measured run takes the measured grid's row count.
FigureTables FillTables(const FigureGrids& grids, bool measured, bool singleMeasured);

}  // namespace Helon
}  // namespace Tessaly
