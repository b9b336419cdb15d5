// Form 05: the result list, the summary, a capability chart page of five
// charts, a control chart page for one spec and the frequency table of 29
// grid values; the report copies the pages it needs.
#include "form04_05_sheets.h"
#include "templates.h"

namespace make_templates {
namespace {

void BuildForm05(spreadsheet::Workbook& book) {
  SheetCount(book, 5);
  ResultListSheet(book.Sheets(1), 5);
  SummarySheet(book.Sheets(2), 5);
  const int specOfChart[5] = {1, 2, 3, 4, 5};
  CapabilitySheet(book.Sheets(3), "工程能力図", 5, specOfChart);
  ControlSheet05(book.Sheets(4));
  FrequencySheet(book.Sheets(5), 1, 29);
  OnePagePrints(book);
  book.Sheets(1).Activate();
}

const bool registered = RegisterTemplate("ﾌｫｰﾑ05", BuildForm05);

}  // namespace
}  // namespace make_templates
