// Form 01: the as-built management table with its spec blocks side by side,
// one station row for the report to widen, the statistics rows, the sketch
// placeholder "略図" and the chart's place "グラフ".
#include "spreadsheet/palette.h"
#include "templates.h"

namespace make_templates {
namespace {

void BuildForm01(spreadsheet::Workbook& book) {
  KeepSheets(book, 1);
  spreadsheet::Worksheet& sheet = book.Sheets(1);
  sheet.SetName("出来形管理表");
  sheet.Cells(2, 9).SetValue("出来形管理表");
  for (int i = 0; i < 6; ++i) sheet.Cells(5 + i, 8).SetValue(kTitleLabels[i]);

  sheet.Cells(12, 2).SetValue("規格名");
  sheet.Cells(13, 2).SetValue("規格値");
  sheet.Cells(14, 2).SetValue("測点");
  for (int k = 0; k < 5; ++k) {
    const int c = 3 + 3 * k;
    sheet.Cells(13, c).SetValue("測定値");
    sheet.Cells(14, c).SetValue("設計値");
    sheet.Cells(14, c + 1).SetValue("実測値");
    sheet.Cells(14, c + 2).SetValue("差");
  }
  sheet.Cells(16, 2).SetValue("平均値");
  sheet.Cells(17, 2).SetValue("最大値");
  sheet.Cells(18, 2).SetValue("最小値");
  Grid(sheet, "B12:Q18");
  sheet.GetRange("B12:Q14").SetHorizontalAlignment(spreadsheet::xl::HAlignCenter);
  sheet.Columns("B").SetColumnWidth(10);
  sheet.Columns("C:Q").SetColumnWidth(8);
  // Each block's first column carries "測定値" and the unit, "測定値(mm)".
  for (const char* first : {"C", "F", "I", "L", "O"}) sheet.Columns(first).SetColumnWidth(11);

  Placeholder(sheet, 2, 2, 190, 142, "略図");
  Placeholder(sheet, 12, 19, 380, 230, "グラフ");
  OnePageWide(sheet, true, 0);
}

const bool registered = RegisterTemplate("ﾌｫｰﾑ01", BuildForm01);

}  // namespace
}  // namespace make_templates
