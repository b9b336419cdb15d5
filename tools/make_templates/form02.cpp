// Form 02: the as-built management table with a block of four columns per
// spec (station, design, measured, difference), the sketch placeholder
// "略図" and, as the second shape, the line chart the report reuses.
#include "spreadsheet/palette.h"
#include "templates.h"

namespace make_templates {
namespace {

void BuildForm02(spreadsheet::Workbook& book) {
  KeepSheets(book, 1);
  spreadsheet::Worksheet& sheet = book.Sheets(1);
  sheet.SetName("出来形管理表");
  sheet.Cells(1, 5).SetValue("出来形管理表");
  for (int i = 0; i < 6; ++i) sheet.Cells(3 + i, 1).SetValue(kTitleLabels[i]);

  for (int k = 0; k < 5; ++k) {
    const int c = 1 + 4 * k;
    sheet.Cells(20, c).SetValue("規格名");
    sheet.Cells(21, c).SetValue("単位");
    sheet.Cells(22, c).SetValue("規格値");
    sheet.Cells(23, c).SetValue("測点");
    sheet.Cells(23, c + 1).SetValue("設計値");
    sheet.Cells(23, c + 2).SetValue("実測値");
    sheet.Cells(23, c + 3).SetValue("差");
    sheet.Cells(25, c).SetValue("平均値");
    sheet.Cells(26, c).SetValue("最大値");
    sheet.Cells(27, c).SetValue("最小値");
  }
  Grid(sheet, "A20:T27");
  sheet.GetRange("A20:T23").SetHorizontalAlignment(spreadsheet::xl::HAlignCenter);
  sheet.Columns("A:T").SetColumnWidth(8);

  Placeholder(sheet, 10, 1, 190, 142, "略図");
  DifferenceChart(sheet, "G3", 420, 240, "A23:A24,D23:D24");
  OnePageWide(sheet, true, 0);
}

const bool registered = RegisterTemplate("ﾌｫｰﾑ02", BuildForm02);

}  // namespace
}  // namespace make_templates
