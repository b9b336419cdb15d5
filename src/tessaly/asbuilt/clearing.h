// What the delete dialog's answer clears of the arrays: one row of the
// current sheet, the current sheet, or all eight sheets.
#pragma once

#include <string_view>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

enum class ClearPage { Specs, Stations };

// answer "SINGLE" empties row (when above 0) of sheet, "ALL" every row of
// sheet, "ALLSHEET" every row of sheets 0-7; "NO" and anything else nothing.
// A single station row loses columns 1 to 3 x specRows + 1. Answers true
// when the editor boxes are to be emptied (any answer but "NO").
bool ApplyClearAnswer(ChartData& data, ClearPage page, std::string_view answer, int sheet, int row, int specRows);

}  // namespace Dekigata
}  // namespace Tessaly
