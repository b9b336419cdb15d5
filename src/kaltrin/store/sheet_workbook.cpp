// The quantity sheet filled cell by cell on the spreadsheet layer.
#include "kaltrin/store/sheet_workbook.h"

#include "common/path_util.h"
#include "spreadsheet/workbook.h"

namespace Kaltrin {
namespace {

using spreadsheet::Value;

// Names and formulas go in as texts: typed, a piece such as "=…" or "1.5"
// would turn into a formula or a number.
void Text(spreadsheet::Worksheet& sheet, int row, int col, const std::string& text) {
  sheet.Cells(row, col).SetValue(Value::Str(text));
}

}  // namespace

// Cells already filled stay filled when a call is refused midway; nothing here undoes them.
spreadsheet::Outcome FillQuantitySheet(spreadsheet::Worksheet& sheet, const ListTable& table, std::string_view figureEmf) {
  return spreadsheet::Attempt([&] {
    double top = 0, left = 0, width = 0;
    // The first shape marks the figure's place. Its position and width are read before Delete,
    // while the shape still exists, and passed on to the pasted picture; without a shape the
    // picture stays where Paste put it.
    const bool marked = sheet.ShapeCount() > 0;
    if (marked) {
      spreadsheet::Shape mark = sheet.Shapes(1);
      top = mark.Top(), left = mark.Left(), width = mark.Width();
      mark.Delete();
    }
    sheet.GetRange("A2").ClearContents();
    sheet.GetRange("A2").Select();
    spreadsheet::Shape picture = sheet.Paste(figureEmf);
    picture.SetName(FigurePictureName);
    picture.SetLineVisible(false);
    if (marked) {
      picture.SetTop(top);
      picture.SetLeft(left);
      picture.SetWidth(width);
    }
    Text(sheet, 3, 1, "　" + table.StructureName);
    if (table.LengthShown) Text(sheet, 30, 3, " L = " + table.LengthText + table.LengthUnit);
    // Row 30 holds the length, so the first name lands in row 31. A hidden name still takes a row,
    // left unfilled. A formula in three pieces takes two extra rows: after one starting in row 31,
    // the next name stands in row 34.
    int row = 30;
    for (const NameRecord& r : table.Rows) {
      ++row;
      if (r.Shown != 1) continue;
      Text(sheet, row, 1, " " + r.Name);
      Text(sheet, row, 2, " " + r.Material);
      // Written as a number, and only where a formula stands behind it; the display formula below
      // follows the same test.
      if (!r.Formula.empty()) sheet.Cells(row, 4).SetValue(r.Quantity);
      Text(sheet, row, 5, r.Unit);
      const std::vector<std::string> pieces = SplitDisplayFormula(r.Formula.empty() ? "" : r.DisplayFormula);
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) ++row;
        if (!pieces[i].empty()) Text(sheet, row, 3, pieces[i]);
      }
    }
    sheet.GetRange("A1").Select();
  });
}

spreadsheet::Outcome ExportQuantityWorkbook(spreadsheet::Application& app, const std::string& templatePath,
                                            const ListTable& table, std::string_view figureEmf) {
  spreadsheet::Outcome filled = spreadsheet::Attempt([&] {
    app.SetVisible(true);
    app.WorkbooksOpen(pathutil::Resolve(templatePath));
  });
  if (!filled) return filled;
  // Asked for only after the opening succeeded, since ActiveWorkbook gives a pointer.
  spreadsheet::Workbook& book = *app.ActiveWorkbook();
  filled = spreadsheet::Attempt([&] { book.Sheets(1).Activate(); });
  if (filled) filled = FillQuantitySheet(book.Sheets(1), table, figureEmf);
  if (!filled) return filled;
  // Release reports failure through this text; empty means the hand-over worked.
  std::string error;
  app.Release(error);
  if (!error.empty()) return {false, error};
  return {};
}

spreadsheet::Outcome PrintQuantityWorkbook(const std::string& templatePath, const ListTable& table,
                                           std::string_view figureEmf, const spreadsheet::PrintTarget& target) {
  spreadsheet::Application app;
  spreadsheet::Outcome done = spreadsheet::Attempt([&] { app.WorkbooksOpen(pathutil::Resolve(templatePath)); });
  if (done) done = FillQuantitySheet(app.ActiveWorkbook()->Sheets(1), table, figureEmf);
  if (done) done = app.ActiveWorkbook()->Sheets(1).PrintOut(target);
  // Reached whatever the outcome. Alerts go off first so that Quit does not stop to ask about
  // saving the filled workbook.
  app.SetDisplayAlerts(false);
  app.Quit();
  return done;
}
}  // namespace Kaltrin
