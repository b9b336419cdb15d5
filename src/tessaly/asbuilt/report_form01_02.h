// Forms 01 and 02 of the as-built report: one management table per filled
// sheet with its sketch, title block, spec headers, station rows with
// difference formulas, statistics and a line chart of the differences.
#pragma once

#include <string>

#include "spreadsheet/worksheet.h"
#include "tessaly/asbuilt/report_helpers.h"

namespace Tessaly {
namespace Dekigata {

// Each writes the worksheet made from its form's template; a refused step
// ends it and what was written stays.
void WriteSheetForm01(spreadsheet::Worksheet& sheet, const SheetJob& job);
void WriteSheetForm02(spreadsheet::Worksheet& sheet, const SheetJob& job);

}  // namespace Dekigata
}  // namespace Tessaly
