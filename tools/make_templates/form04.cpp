// Form 04: the result list, the summary, the capability and control charts
// each in a variant for up to 20 stations and one for more, and the
// frequency table of 21 grid values.
#include "form04_05_sheets.h"
#include "templates.h"

namespace make_templates {
namespace {

void BuildForm04(spreadsheet::Workbook& book) {
  SheetCount(book, 7);
  ResultListSheet(book.Sheets(1), 4);
  SummarySheet(book.Sheets(2), 4);
  // Chart object 3 charts spec 1 and object 1 spec 3.
  const int specOfChart[5] = {3, 2, 1, 4, 0};
  CapabilitySheet(book.Sheets(3), "工程能力図20", 4, specOfChart);
  CapabilitySheet(book.Sheets(4), "工程能力図50", 4, specOfChart);
  ControlSheet04(book.Sheets(5), "管理図表20");
  ControlSheet04(book.Sheets(6), "管理図表50");
  FrequencySheet(book.Sheets(7), 7, 21);
  OnePagePrints(book);
  book.Sheets(1).Activate();
}

const bool registered = RegisterTemplate("ﾌｫｰﾑ04", BuildForm04);

}  // namespace
}  // namespace make_templates
