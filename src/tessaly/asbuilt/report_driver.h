// The as-built report: the chart's sheets written into a workbook made from
// the form type's template, then shown to the user.
#pragma once

#include "tessaly/asbuilt/report_input.h"

namespace Dekigata {

// Behind the chart window's "ｴｸｾﾙ出力" button.
void ExcelReport(const ReportInput& input, const ReportWindow& window);

}  // namespace Dekigata
