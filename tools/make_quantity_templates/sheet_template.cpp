// The workbook template of the quantity sheet on the spreadsheet layer: one
// sheet with its headings and widths, and a framed placeholder picture as
// its first shape, saved and then marked as a template.
#include <QByteArray>

#include <cstdio>

#include "platform/metafile/emf_writer.h"
#include "spreadsheet/package.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"
#include "sheet_frame.h"

namespace make_quantity_templates {
namespace {

// An outlined box: the placeholder the sheet replaces by the figure.
std::string PlaceholderEmf() {
  using namespace metafile;
  EmfWriter w(RectL{0, 0, 14000, 11000}, ReferenceDevice{}, "QuendraCAD");
  w.SelectObject(w.CreatePen(Gdi::PsSolid, 1, 0x808080));
  w.SelectObject(Stock::NullBrush);
  w.Rectangle(RectL{0, 0, 14000 * 96 / 2540, 11000 * 96 / 2540});
  const QByteArray bytes = w.Finish();
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace

bool SheetWorkbookTemplate(const std::string& path, std::string* error) {
  using namespace spreadsheet;
  auto book = Workbook::New("数量計算書");
  const Outcome made = Attempt([&] {
    book->Sheets(3).Delete();
    book->Sheets(2).Delete();
    Worksheet& sheet = book->Sheets(1);
    sheet.SetName("数量計算書");
    sheet.Cells(1, 1).SetValue(Value::Str("数　量　計　算　書"));
    const char* headings[] = {"名　称", "規　格", "計　算　式", "数　量", "単位"};
    for (int c = 1; c <= 5; ++c) sheet.Cells(29, c).SetValue(Value::Str(headings[c - 1]));
    const double widths[] = {16, 12, 52, 10, 6};
    for (int c = 1; c <= 5; ++c) sheet.Cells(1, c).SetColumnWidth(widths[c - 1]);
    // The quantities keep the general format: they come rounded to the
    // sheet's own 0 to 3 decimals, and a fixed format would round them again.
    sheet.GetRange("A4").Select();
    Shape mark = sheet.Paste(PlaceholderEmf());
    mark.SetName("図形位置");
    mark.Place(20, 60, 420, 330);
    // Printed and exported on one upright A4 page, the figure whole.
    PageSetup setup;
    setup.paperSize = 9;
    setup.fitToPagesWide = setup.fitToPagesTall = 1;
    sheet.SetPageSetup(setup);
  });
  if (!made) {
    *error = made.error;
    return false;
  }
  // Saved as a workbook, then its main part marked as a template's.
  const std::string staged = path + ".staging.xlsx";
  if (!book->Save(staged, *error)) return false;
  auto package = Package::Open(staged, *error);
  std::remove(staged.c_str());
  if (!package) return false;
  const std::string main = package->FirstTarget("", rel::OfficeDocument);
  package->SetContentType(main, ct::Template);
  return package->Save(path, *error);
}

}  // namespace make_quantity_templates
