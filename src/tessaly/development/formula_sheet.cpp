/*
 * Fills one worksheet from the workbook tables, working figure by figure. Both writers call Begin
 * first, then the row functions, then add totals and borders. A row function takes the figure's
 * form from the planned table, gets the text, formula and area from RuleOf, and places the sides
 * by form. The planned row also puts its computed area back into the tables, so these are changed
 * by either writer.
 */
#include "tessaly/development/formula_sheet.h"

#include "spreadsheet/cell_value.h"
#include "spreadsheet/palette.h"
#include "tessaly/development/workbook_cells.h"

namespace Tessaly {
namespace Helon {

namespace {

// Relative to column 5, the three references are columns 2 to 4. The product test leaves the cell
// blank when a side is 0; sides 3, 4 and 5 give 60, so the cell shows 6.
const char* const kHalfPerimeter = "=IF(RC[-3]*RC[-2]*RC[-1],(RC[-3]+RC[-2]+RC[-1])/2,\"\")";

// The notes in column 8 survive the figure rows because those write columns 1 to 7 at most.
void Begin(spreadsheet::Worksheet& sheet) {
  sheet.SetName("算式表");
  PutTitles(sheet, {"番号", "Ａ", "Ｂ", "Ｃ", "s=(A+B+C)/2", "算　式", "　面積　", "備　　　　考"});
  sheet.Cells(2, 8).SetValue(std::string("[ヘロン算式]"));
  sheet.Cells(3, 8).SetValue(std::string("s=(A+B+C)/2"));
  sheet.Cells(4, 8).SetValue(std::string("ヘロン=√s(s-A)(s-B)(s-C)"));
}

// A planned row: B always, the rest by form; the area into the table.
void PlannedRow(spreadsheet::Worksheet& sheet, int r, int k, WorkbookTables& t, const UnitAndDecimals& u) {
  struct {
    CellLook Length, Area, Centred;
  } const f{{DecimalFormat(u.DimDecimals)}, {DecimalFormat(u.AreaDecimals)}, {"", false, true}};
  const auto sides = PlannedSides(t, k);
  const FigureForm form = FormOf(t.Planned[k + 1]);
  const RowRule rule = RuleOf(form, sides, u.UnitFactor);
  PutCell(sheet, r, 1, std::to_string(k));
  PutCell(sheet, r, 2, sides[0], f.Length);
  // A zero leg leaves its own column blank, so the other leg stays under its title: sides 3, 0, 4
  // fill columns 2 and 4.
  if (form == FigureForm::RightTriangle) {
    if (CellNumber(sides[1]) != 0) PutCell(sheet, r, 3, sides[1], f.Length);
    if (CellNumber(sides[2]) != 0) PutCell(sheet, r, 4, sides[2], f.Length);
    PutCell(sheet, r, 5, "");
  } else if (form == FigureForm::Heron) {
    PutCell(sheet, r, 3, sides[1], f.Length);
    PutCell(sheet, r, 4, sides[2], f.Length);
    PutCell(sheet, r, 5, kHalfPerimeter, f.Area);
  } else {
    // Here a zero side uses up no column: sides 10, 0, 5, 4 stand as 10, 5, 4 in columns 2 to 4.
    int c = 3;
    for (int i = 1; i <= 3; ++i)
      if (CellNumber(sides[i]) != 0) PutCell(sheet, r, c++, sides[i], f.Length);
    PutCell(sheet, r, 5, "");
  }
  PutCell(sheet, r, 6, rule.Text, f.Centred);
  PutCell(sheet, r, 7, rule.Formula, f.Area);
  t.Planned[k + 1][9] = spreadsheet::NumberText(rule.Area);
}

// The measured row: every cell written red, the case by the measured sides.
void MeasuredRow(spreadsheet::Worksheet& sheet, int r, int k, WorkbookTables& t, const UnitAndDecimals& u) {
  const CellLook length{DecimalFormat(u.DimDecimals), true, false}, area{DecimalFormat(u.AreaDecimals), true, false},
      centred{"", true, true};
  const auto sides = MeasuredSides(t, k);
  // The form comes from the planned table row, so both rows of a figure share one arrangement;
  // only the rule sees the measured sides.
  const FigureForm form = FormOf(t.Planned[k + 1]);
  const RowRule rule = RuleOf(form, sides, u.UnitFactor);
  if (form == FigureForm::RightTriangle) {
    for (int i = 0; i < 3; ++i) {
      // The look is set before the zero test, so a blank side cell is formatted too.
      LookOf(sheet, r, 2 + i, length);
      if (CellNumber(sides[i]) != 0) sheet.Cells(r, 2 + i).SetValue(sides[i]);
    }
    PutCell(sheet, r, 5, "");
    PutCell(sheet, r, 6, rule.Text, centred);
  } else if (form == FigureForm::Heron) {
    for (int i = 0; i < 3; ++i) PutCell(sheet, r, 2 + i, sides[i], length);
    PutCell(sheet, r, 5, kHalfPerimeter, area);
    // Only the look is set for this form; the calculation text is not written in the measured row.
    LookOf(sheet, r, 6, centred);
  } else {
    int c = 2;
    for (int i = 0; i < 4; ++i)
      if (CellNumber(sides[i]) != 0) PutCell(sheet, r, c++, sides[i], length);
    PutCell(sheet, r, 5, "");
    PutCell(sheet, r, 6, rule.Text, centred);
  }
  PutCell(sheet, r, 7, rule.Formula, area);
}

}  // namespace

void WritePlannedFormulaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u) {
  Begin(sheet);
  // RowCount is one more than the number of figures. With 3 figures, rows 2 to 4 hold them and row
  // 5 the total.
  const int n = t.RowCount - 1;
  for (int k = 1; k <= n; ++k) PlannedRow(sheet, k + 1, k, t, u);
  const int total = n + 2;
  PutCell(sheet, total, 1, "計", {"", false, true});
  PutCell(sheet, total, 7, RowsTotal(n), {DecimalFormat(u.AreaDecimals)});
  sheet.Columns("A:H").AutoFit();
  sheet.GetRange("A1:H" + std::to_string(total)).GetBorders().SetLineStyle(spreadsheet::xl::Continuous);
}

void WriteMeasuredFormulaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u) {
  // Must come before the rows, which read the measured sides from the same tables.
  FillEmptyMeasuredSides(t);
  Begin(sheet);
  const int n = t.RowCount - 1;
  for (int k = 1; k <= n; ++k) {
    PlannedRow(sheet, 2 * k + 1, k, t, u);
    MeasuredRow(sheet, 2 * k, k, t, u);
  }
  const std::string area = DecimalFormat(u.AreaDecimals);
  PutCell(sheet, 2 * n + 2, 7, MeasuredPairsTotal(n, 6), {area, true, false});
  PutCell(sheet, 2 * n + 3, 1, "計", {"", false, true});
  PutCell(sheet, 2 * n + 3, 7, PlannedPairsTotal(n, 6), {area});
  sheet.Columns("A:H").AutoFit();
  FrameBlock(sheet, "A1:H1");
  // The extra pass frames the two total rows: with 3 figures, k = 4 gives A8:H9.
  for (int k = 1; k <= n + 1; ++k) FrameBlock(sheet, "A" + std::to_string(2 * k) + ":H" + std::to_string(2 * k + 1));
}

}  // namespace Helon
}  // namespace Tessaly
