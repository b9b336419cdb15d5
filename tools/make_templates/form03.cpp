// Form 03: the as-built control table (its chart first, the sketch
// placeholder second, nine station rows) and the summary sheet
// "出来形管理総括表" with eight picture placeholders.
#include "spreadsheet/palette.h"
#include "templates.h"

namespace make_templates {
namespace {

void BuildControlTable(spreadsheet::Worksheet& sheet) {
  sheet.SetName("出来形管理");
  sheet.Cells(1, 2).SetValue("出来形管理表");
  sheet.Cells(4, 3).SetValue(kTitleLabels[0]);
  sheet.Cells(5, 3).SetValue("測点");
  sheet.Cells(7, 14).SetValue("工種");
  sheet.Cells(9, 14).SetValue("測定者");
  sheet.Cells(7, 3).SetValue("規格名");
  sheet.Cells(9, 3).SetValue("規格値");
  Grid(sheet, "C7:L9");
  sheet.Cells(28, 3).SetValue("測点");
  for (int k = 0; k < 5; ++k) {
    // Each block takes three columns from D: k = 0 gives D:F and k = 4 gives P:R, which ends at
    // the grid's last column. Changing the block count or width also means changing the ranges
    // below.
    const int c = 4 + 3 * k;
    sheet.Cells(28, c).SetValue("設計値");
    sheet.Cells(28, c + 1).SetValue("実測値");
    sheet.Cells(28, c + 2).SetValue("差");
  }
  Grid(sheet, "C28:R37");
  sheet.GetRange("C28:R28").SetHorizontalAlignment(spreadsheet::xl::HAlignCenter);
  sheet.Columns("C:R").SetColumnWidth(8);

  // Column C holds the stations, and F, I, L, O and R are the "差" columns, c + 2 of each block.
  // The ranges start at row 28 to take in the headings.
  DifferenceChart(sheet, "C39", 520, 240, "C28:C37,F28:F37,I28:I37,L28:L37,O28:O37,R28:R37");
  Placeholder(sheet, 13, 3, 280, 210, "略図");
}

void BuildSummary(spreadsheet::Worksheet& sheet) {
  sheet.SetName("出来形管理総括表");
  sheet.Cells(2, 2).SetValue("出来形管理総括表");
  const char* headers[] = {"測点", "", "規格名", "規格値", "測定数", "最小値", "最大値", "", "略図"};
  // Columns run from B (i = 0) to J (i = 8). An empty text leaves its cell untouched, here C6 and
  // I6.
  for (int i = 0; i < 9; ++i)
    if (*headers[i]) sheet.Cells(6, 2 + i).SetValue(headers[i]);
  Grid(sheet, "B6:J46");
  sheet.Columns("D").SetColumnWidth(16);
  sheet.Columns("J").SetColumnWidth(20);
  // One picture per five rows in column J: s = 0 starts at row 7 and s = 7 at row 42, whose band
  // ends at row 46 with the grid. The names count from 1, "略図1" to "略図8".
  for (int s = 0; s < 8; ++s) Placeholder(sheet, 5 * s + 7, 10, 96, 72, "略図" + std::to_string(s + 1));
}

void BuildForm03(spreadsheet::Workbook& book) {
  KeepSheets(book, 2);
  BuildControlTable(book.Sheets(1));
  BuildSummary(book.Sheets(2));
  for (int i = 1; i <= 2; ++i) OnePageWide(book.Sheets(i), false, 1);
}

// The initializer makes the call during static initialization, so the form is registered without
// being named elsewhere in this file.
const bool registered = RegisterTemplate("ﾌｫｰﾑ03", BuildForm03);

}  // namespace
}  // namespace make_templates
