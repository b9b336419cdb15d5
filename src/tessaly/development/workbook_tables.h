// The development workbook's tables as its sheet writers read them (figure
// k in row k + 1, cell texts), and the row rules of its formula and area
// sheets: a figure's form, its calculation text, area value and formula.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tessaly/development/development_style.h"
#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

struct WorkbookTables {
  // N: the figures are 1 to N - 1.
  int RowCount = 0;
  // Row 1 the titles of grid columns 0 to 12 in columns 1 to 13; row k + 1
  // figure k: 1 its number, 2 to 13 its grid columns 1 to 12. Column 9
  // (the area) takes the planned area the formula sheet computes.
  std::vector<std::array<std::string, 14>> Planned;
  // Row k + 1: 1 the number, 2 to 5 the measured sides.
  std::vector<std::array<std::string, 6>> Measured;
};

// The tables of an export: every row of the planned grid, the measured
// sides from the odd measured rows.
WorkbookTables TablesFromGrids(const FigureGrids& grids);

enum class FigureForm { RightTriangle, Heron, Trapezoid };

// Decided from the planned sides (table columns 5 to 8) alone.
FigureForm FormOf(const std::array<std::string, 14>& planned);

// One row's result from its four side texts.
struct RowRule {
  std::string Text;     // the calculation text, sides in metres
  double Area = 0;      // square metres
  std::string Formula;  // column G of the formula sheet, R1C1
};
RowRule RuleOf(FigureForm form, const std::array<std::string, 4>& sides, double unitFactor);

// "0" or "0." and one "0" per decimal.
std::string DecimalFormat(i16 decimals);

// The planned and the measured sides of figure k (its table row k + 1).
std::array<std::string, 4> PlannedSides(const WorkbookTables& t, int k);
std::array<std::string, 4> MeasuredSides(const WorkbookTables& t, int k);
// Empty measured sides take the planned entries (the tables keep it).
void FillEmptyMeasuredSides(WorkbookTables& t);

}  // namespace Helon
}  // namespace Tessaly
