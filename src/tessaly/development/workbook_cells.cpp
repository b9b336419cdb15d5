/*
 * Writes values, looks, frames and titles into worksheet cells and builds the total formulas as
 * R1C1 text. Relative references make a total depend on the cell it is put in, so each must stand
 * exactly in the row it was built for.
 */
#include "tessaly/development/workbook_cells.h"

#include "spreadsheet/palette.h"

namespace Tessaly {
namespace Helon {

namespace xl = spreadsheet::xl;

// Sets only what the look asks for; a default look leaves earlier formatting of the cell in place.
void LookOf(spreadsheet::Worksheet& sheet, int row, int column, const CellLook& look) {
  spreadsheet::Range cell = sheet.Cells(row, column);
  if (!look.Format.empty()) cell.SetNumberFormat(look.Format);
  if (look.Red) cell.SetFontColorIndex(3);
  if (look.Centred) cell.SetHorizontalAlignment(xl::HAlignCenter);
}

void PutCell(spreadsheet::Worksheet& sheet, int row, int column, const std::string& typed, const CellLook& look) {
  LookOf(sheet, row, column, look);
  sheet.Cells(row, column).SetValue(typed);
}

void FrameBlock(spreadsheet::Worksheet& sheet, const std::string& address) {
  spreadsheet::Range block = sheet.GetRange(address);
  for (int edge : {xl::EdgeLeft, xl::EdgeTop, xl::EdgeBottom, xl::EdgeRight, xl::InsideVertical}) {
    spreadsheet::Borders b = block.GetBorders(edge);
    b.SetLineStyle(xl::Continuous);
    b.SetWeight(xl::Thin);
    b.SetColorIndex(xl::ColorIndexAutomatic);
  }
}

void PutTitles(spreadsheet::Worksheet& sheet, std::initializer_list<const char*> titles) {
  int c = 1;
  for (const char* t : titles) sheet.Cells(1, c++).SetValue(std::string(t));
  // After three titles c is 4, so the range is A1:C1. At least one title is needed for c - 1 to
  // name a column.
  sheet.GetRange("A1:" + spreadsheet::ColumnName(c - 1) + "1").SetHorizontalAlignment(xl::HAlignCenter);
}

std::string RowsTotal(int n) {
  // No rows: a sum from this row would refer to itself.
  if (n < 1) return "0";
  return "=SUM(R[-" + std::to_string(n) + "]C:R[-1]C)";
}

namespace {
// Rows(6, 1, 2) gives R[-6]C[-2]:R[-1]C[-2]; offset 0 stays in the formula's own column.
std::string Rows(int from, int to, int offset) {
  const std::string c = offset ? "C[-" + std::to_string(offset) + "]" : "C";
  return "R[-" + std::to_string(from) + "]" + c + ":R[-" + std::to_string(to) + "]" + c;
}
}  // namespace

std::string MeasuredPairsTotal(int n, int numberOffset) {
  if (n < 1) return "0";
  // Every row of the pairs less the numbered (planned) ones.
  return "=SUM(" + Rows(2 * n, 1, 0) + ")-SUMIF(" + Rows(2 * n, 1, numberOffset) + ",\">0\"," + Rows(2 * n, 1, 0) + ")";
}

// Stands one row lower than the measured total, so the range ends at R[-2] to pass over it: for 3
// pairs it covers R[-7] to R[-2].
std::string PlannedPairsTotal(int n, int numberOffset) {
  if (n < 1) return "0";
  return "=SUMIF(" + Rows(2 * n + 1, 2, numberOffset) + ",\">0\"," + Rows(2 * n + 1, 2, 0) + ")";
}

}  // namespace Helon
}  // namespace Tessaly
