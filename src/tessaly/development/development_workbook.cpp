/*
 * Writes the figure lists into a workbook of three sheets: input data, formulas and areas.
 * ExportToExcel copies the grids into one WorkbookTables, and WriteWorkbook passes that same
 * object from sheet to sheet. The order matters, because the planned area sheet reads areas from
 * table column 9, which the formula sheet fills. The measured sheets show each figure as a pair of
 * rows, measured above planned.
 */
#include "tessaly/development/development_workbook.h"

#include "platform/settings.h"
#include "spreadsheet/application.h"
#include "spreadsheet/excel_bas.h"
#include "spreadsheet/refusal_log.h"
#include "spreadsheet/palette.h"
#include "tessaly/development/formula_sheet.h"
#include "tessaly/development/workbook_cells.h"

namespace Tessaly {
namespace Helon {

namespace xl = spreadsheet::xl;

namespace {

// Decides whether the input sheet gets its measured columns M to P. A side counts only when it
// reads as a number other than 0, so a list of blanks or zeros gives the short form ending at L.
bool HasMeasuredSides(const WorkbookTables& t) {
  for (int k = 1; k < t.RowCount; ++k)
    for (int c = 2; c <= 5; ++c)
      if (CellNumber(t.Measured[k + 1][c]) != 0) return true;
  return false;
}

void AreaTitles(spreadsheet::Worksheet& sheet) {
  sheet.SetName("求積表");
  PutTitles(sheet, {"番号", "算　　式", "数　量"});
}

}  // namespace

void WriteInputSheet(spreadsheet::Worksheet& sheet, const WorkbookTables& t) {
  const bool measured = HasMeasuredSides(t);
  const std::string last = measured ? "P" : "L";
  sheet.SetName("入力データ");
  const auto& titles = t.Planned[1];
  for (int c = 1; c <= 8; ++c) sheet.Cells(1, c).SetValue(titles[c]);
  // Table column 9 holds the area, which is no input, so it is left out: sheet columns 9 to 12
  // take table columns 10 to 13.
  for (int c = 9; c <= 12; ++c) sheet.Cells(1, c).SetValue(titles[c + 1]);
  if (measured)
    for (int c = 13; c <= 16; ++c) sheet.Cells(1, c).SetValue("実測(" + titles[c - 8] + ")");
  spreadsheet::Range title = sheet.GetRange("A1:" + last + "1");
  title.SetHorizontalAlignment(xl::HAlignCenter);
  sheet.GetRange("A1:H1").SetInteriorColorIndex(34);
  sheet.GetRange("I1:L1").SetInteriorColorIndex(35);
  if (measured) sheet.GetRange("M1:P1").SetInteriorColorIndex(22);
  for (int side : {xl::Bottom, xl::Right}) {
    spreadsheet::Borders b = title.GetBorders(side);
    b.SetLineStyle(xl::Continuous);
    b.SetWeight(xl::Thin);
    b.SetColorIndex(xl::ColorIndexAutomatic);
  }
  for (int k = 1; k < t.RowCount; ++k) {
    const int r = k + 1;
    const auto& p = t.Planned[r];
    sheet.Cells(r, 1).SetValue(double(k));
    // A figure hangs either on the known points or on another figure. An anchored row leaves its
    // connection columns empty and shows the coordinates; any other row does the reverse, so the
    // label itself never reaches the sheet.
    const bool anchored = p[2] == KnownPointLabel;
    sheet.Cells(r, 2).SetValue(anchored ? std::string() : p[2]);
    sheet.Cells(r, 3).SetValue(anchored ? std::string() : p[3]);
    for (int c = 9; c <= 12; ++c) sheet.Cells(r, c).SetValue(anchored ? p[c + 1] : std::string());
    for (int c = 4; c <= 8; ++c) sheet.Cells(r, c).SetValue(p[c]);
    if (measured)
      for (int c = 13; c <= 16; ++c) PutCell(sheet, r, c, t.Measured[r][c - 11], {"", true, false});
  }
  sheet.Columns("A:" + last).AutoFit();
}

void WritePlannedAreaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u) {
  const CellLook area{DecimalFormat(u.AreaDecimals)}, centred{"", false, true};
  AreaTitles(sheet);
  const int n = t.RowCount - 1;
  for (int k = 1; k <= n; ++k) {
    const int r = k + 1;
    const RowRule rule = RuleOf(FormOf(t.Planned[r]), PlannedSides(t, k), u.UnitFactor);
    sheet.Cells(r, 1).SetValue(double(k));
    PutCell(sheet, r, 3, t.Planned[r][9], area);
    PutCell(sheet, r, 2, rule.Text, centred);
  }
  // Figure k stands on row k + 1, so the total follows directly: with 5 figures they fill rows 2
  // to 6 and the total is on row 7.
  PutCell(sheet, n + 2, 1, "計", centred);
  PutCell(sheet, n + 2, 3, RowsTotal(n), area);
  sheet.Columns("A:C").AutoFit();
  sheet.GetRange("A1:C" + std::to_string(n + 2)).GetBorders().SetLineStyle(xl::Continuous);
}

void WriteMeasuredAreaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u) {
  // Changes the tables themselves and has to come first, so that MeasuredSides below sees the
  // filled sides and not the blanks.
  FillEmptyMeasuredSides(t);
  const CellLook area{DecimalFormat(u.AreaDecimals)}, centred{"", false, true};
  const CellLook redArea{area.Format, true, false}, redCentred{"", true, true};
  AreaTitles(sheet);
  const int n = t.RowCount - 1;
  for (int k = 1; k <= n; ++k) {
    // Figure k takes rows 2k and 2k + 1, the measured one on top: figure 1 is on rows 2 and 3,
    // figure 3 on rows 6 and 7. With 5 figures the two totals land on rows 12 and 13.
    const int m = 2 * k, p = 2 * k + 1;
    const FigureForm form = FormOf(t.Planned[k + 1]);
    const RowRule measured = RuleOf(form, MeasuredSides(t, k), u.UnitFactor);
    const RowRule planned = RuleOf(form, PlannedSides(t, k), u.UnitFactor);
    LookOf(sheet, m, 2, redCentred);
    LookOf(sheet, m, 3, redArea);
    sheet.Cells(p, 1).SetValue(double(k));
    LookOf(sheet, p, 2, centred);
    LookOf(sheet, p, 3, area);
    // A Heron pair names the rule once, on its planned row.
    if (form != FigureForm::Heron) sheet.Cells(m, 2).SetValue(measured.Text);
    sheet.Cells(m, 3).SetValue(measured.Area);
    sheet.Cells(p, 2).SetValue(planned.Text);
    sheet.Cells(p, 3).SetValue(planned.Area);
  }
  PutCell(sheet, 2 * n + 2, 3, MeasuredPairsTotal(n, 2), redArea);
  PutCell(sheet, 2 * n + 3, 1, "計", centred);
  PutCell(sheet, 2 * n + 3, 3, PlannedPairsTotal(n, 2), area);
  sheet.Columns("A:C").AutoFit();
  FrameBlock(sheet, "A1:C1");
  // Runs to n + 1 so that the pair of total rows gets a frame like each figure's pair.
  for (int k = 1; k <= n + 1; ++k) FrameBlock(sheet, "A" + std::to_string(2 * k) + ":C" + std::to_string(2 * k + 1));
}

void PrintOnePageWide(spreadsheet::Worksheet& sheet) {
  spreadsheet::PageSetup setup = sheet.GetPageSetup();
  setup.fitToPagesWide = 1;
  setup.fitToPagesTall = 0;
  sheet.SetPageSetup(setup);
}

void WriteWorkbook(spreadsheet::Workbook& book, WorkbookTables& t, WorkbookKind kind, const UnitAndDecimals& u) {
  const bool planned = kind == WorkbookKind::Planned;
  for (int position = 1; position <= 3; ++position) {
    // A book with fewer than three sheets grows as the loop goes: with one sheet, positions 2 and
    // 3 are each added after the sheet that is last at that moment.
    spreadsheet::Worksheet& sheet = position <= book.SheetCount() ? book.Sheets(position)
                                                                  : book.AddSheet(&book.Sheets(book.SheetCount()));
    sheet.Activate();
    spreadsheet::AttemptLogged("development workbook", [&] {
      if (position == 1) WriteInputSheet(sheet, t);
      else if (position == 2) planned ? WritePlannedFormulaSheet(sheet, t, u) : WriteMeasuredFormulaSheet(sheet, t, u);
      else planned ? WritePlannedAreaSheet(sheet, t, u) : WriteMeasuredAreaSheet(sheet, t, u);
      PrintOnePageWide(sheet);
    });
  }
}

void UseProgramTemp() {
  // Temp is appended directly to the setting, so AppPath has to end in a path separator.
  spreadsheet::SetOutputFolder(platform::GetSetting("Settings", "AppPath").toStdString() + "Temp");
}

std::string ExportToExcel(const FigureGrids& grids, WorkbookKind kind, const UnitAndDecimals& u, std::string& error) {
  UseProgramTemp();
  // This early return leaves error untouched, so an empty path with no error text means the guard
  // stopped the export.
  if (ExcelBas::CloseRunningExcel()) return {};
  // The sheets fill in areas and empty sides in this copy, so the caller's lists stay as they are.
  WorkbookTables t = TablesFromGrids(grids);
  spreadsheet::Application app;
  app.SetVisible(true);
  WriteWorkbook(app.WorkbooksAdd(), t, kind, u);
  const auto written = app.Release(error);
  return written.empty() ? std::string() : written.front();
}

}  // namespace Helon
}  // namespace Tessaly
