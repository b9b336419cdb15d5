// What the development workbook's sheet writers do alike to cells: a value
// as typed with its format, colour and centring, the framed blocks, the
// centred title row and the totals over the list's rows.
#pragma once

#include <string>

#include "spreadsheet/worksheet.h"

namespace Tessaly {
namespace Helon {

struct CellLook {
  std::string Format;  // "" leaves the number format
  bool Red = false;    // font colour index 3
  bool Centred = false;
};

// Sets the look first, then the value (typed: "=" a formula, "" clears).
void PutCell(spreadsheet::Worksheet& sheet, int row, int column, const std::string& typed, const CellLook& look = {});
void LookOf(spreadsheet::Worksheet& sheet, int row, int column, const CellLook& look);

// Left, top, bottom, right edges and inside verticals: thin, continuous, automatic colour.
void FrameBlock(spreadsheet::Worksheet& sheet, const std::string& address);
// The titles of row 1 from column A on, the row centred.
void PutTitles(spreadsheet::Worksheet& sheet, std::initializer_list<const char*> titles);

// The total of n single rows ending in the row above.
std::string RowsTotal(int n);
// The totals under n pairs of rows (measured row above planned row, the
// planned one numbered in the column `numberOffset` to the left): of the
// measured rows from the row under the pairs, of the planned rows from the
// row under that. Each keeps one length however long the list, where a sum
// of one term per figure would pass the spreadsheet's formula length.
std::string MeasuredPairsTotal(int n, int numberOffset);
std::string PlannedPairsTotal(int n, int numberOffset);

}  // namespace Helon
}  // namespace Tessaly
