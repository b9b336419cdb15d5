// The as-built report's driver.
#include "tessaly/asbuilt/report_driver.h"

namespace Dekigata {

void ExcelReport(const ReportInput&, const ReportWindow&) {}

}  // namespace Dekigata
