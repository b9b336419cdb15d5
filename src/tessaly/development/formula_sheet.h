// The development workbook's formula sheet "算式表": each figure's sides, its
// calculation text and its area as a live formula, one row per planned
// figure, or each figure's measured row (red) above its planned row.
#pragma once

#include "spreadsheet/worksheet.h"
#include "tessaly/development/development_style.h"
#include "tessaly/development/workbook_tables.h"

namespace Tessaly {
namespace Helon {

// Both write into `sheet` and name it; each figure's planned area goes into
// table column 9. A refused call ends the writer (spreadsheet::Refused).
void WritePlannedFormulaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u);
// Empty measured sides first take the planned entries.
void WriteMeasuredFormulaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u);

}  // namespace Helon
}  // namespace Tessaly
