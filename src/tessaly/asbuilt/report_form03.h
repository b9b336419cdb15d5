// Form 03 of the as-built report: the control table of one filled sheet and
// that sheet's block of the summary "出来形管理総括表".
#pragma once

#include <string>

#include "spreadsheet/worksheet.h"
#include "tessaly/asbuilt/report_helpers.h"

namespace Tessaly {
namespace Dekigata {

// The sheet's sketch, title block, spec names and tolerances, nine station
// rows with blank-safe differences, and the template's chart made symmetric.
void WriteSheetForm03(spreadsheet::Worksheet& sheet, const SheetJob& job);

// The summary block of the worksheet named sheetName: the sketch its sheet
// was given, small (none when it was given none), and per spec the
// references to the sheet's name, tolerance, count, minimum and maximum.
// sheetOrdinal is 1 for the first sheet of the run, which also takes the
// template's picture places into the settings and removes the placeholders.
void WriteSummaryForm03(spreadsheet::Worksheet& summary, const SheetJob& job, const std::string& sheetName,
                        int sheetOrdinal);

}  // namespace Dekigata
}  // namespace Tessaly
