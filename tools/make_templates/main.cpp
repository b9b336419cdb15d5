// Writes the report templates into FOLDER/Templates as .xltx files, each
// made on our own spreadsheet layer: make_templates FOLDER
#include <QDir>
#include <QString>

#include <cstdio>
#include <map>
#include <string>

#include "platform/metafile/emf_writer.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"
#include "spreadsheet/package.h"
#include "spreadsheet/range.h"
#include "spreadsheet/refused.h"
#include "templates.h"

namespace make_templates {
namespace {

// The map is a local static, so it is built on the first call and is ready for registrations that
// run during static initialisation, whatever order the files are initialised in. It also sorts by
// name, which fixes the order main writes the templates in.
std::map<std::string, Builder>& Registry() {
  static std::map<std::string, Builder> registry;
  return registry;
}

// The same package under the template content type: opening it gives a
// new unsaved workbook.
bool SaveTemplate(spreadsheet::Workbook& book, const std::string& path, std::string& error) {
  if (!book.Save(path, error)) return false;
  // The content type is changed in the file just written, so the first save must have finished;
  // the second save overwrites it at the same path.
  auto package = spreadsheet::Package::Open(path, error);
  if (!package) return false;
  package->SetContentType("xl/workbook.xml", spreadsheet::ct::Template);
  return package->Save(path, error);
}

// A grey frame with a cross, drawn at the size in points.
std::string PlaceholderEmf(double width, double height) {
  using namespace metafile;
  // The frame is in hundredths of a millimetre, the drawing below in pixels at 96 per inch: 144 x
  // 108 points give 5080 x 3810 and 192 x 144. Both round down.
  const int w = int(width / 72 * 2540), h = int(height / 72 * 2540);
  ReferenceDevice device;
  EmfWriter emf(RectL{0, 0, w, h}, device, "QuendraCAD");
  const int px = int(width / 72 * 96), py = int(height / 72 * 96);
  emf.SelectObject(emf.CreatePen(Gdi::PsSolid, 1, 0x808080));
  emf.SelectObject(emf.CreateBrush(Gdi::BsSolid, 0xFFFFFF, 0));
  // The rectangle is filled with the white brush, so it comes before the diagonals, which it would
  // otherwise cover. The last pixel is at px - 1, py - 1.
  emf.Rectangle(RectL{0, 0, px - 1, py - 1});
  emf.MoveTo(PointL{0, 0});
  emf.LineTo(PointL{px - 1, py - 1});
  emf.MoveTo(PointL{px - 1, 0});
  emf.LineTo(PointL{0, py - 1});
  const QByteArray bytes = emf.Finish();
  // The length is passed because the metafile is binary and contains zero bytes.
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

// Returns a value so that a form's file can call it by initialising a namespace-scope constant.
// Registering a name again replaces its earlier builder.
bool RegisterTemplate(const char* name, Builder build) {
  Registry()[name] = build;
  return true;
}

spreadsheet::Shape Placeholder(spreadsheet::Worksheet& sheet, int row, int col, double width, double height,
                               const std::string& name) {
  // The paste takes its position from the selection, so the cell is selected first.
  sheet.Cells(row, col).Select();
  spreadsheet::Shape shape = sheet.Paste(PlaceholderEmf(width, height));
  shape.SetName(name);
  // Keeps the pasted corner but sets the exact size, which the picture's whole units may have
  // rounded.
  shape.Place(shape.Left(), shape.Top(), width, height);
  sheet.Cells(1, 1).Select();
  return shape;
}

spreadsheet::ChartObject DifferenceChart(spreadsheet::Worksheet& sheet, const std::string& at, double width,
                                         double height, const std::string& source) {
  const spreadsheet::Range corner = sheet.GetRange(at);
  spreadsheet::ChartObject chart = sheet.AddChartObject(corner.Left(), corner.Top(), width, height);
  spreadsheet::ChartWizardArgs args;
  args.source = sheet.GetRange(source);
  args.gallery = spreadsheet::xl::GalleryLine;
  args.plotBy = spreadsheet::xl::ByColumns;
  // One label column and one label row: a source of B6:E16 gives three series over ten stations.
  args.categoryLabels = 1;
  args.seriesLabels = 1;
  args.hasLegend = true;
  args.title = "工程能力図";
  args.valueTitle = "設計値との差";
  chart.GetChart().ChartWizard(args);
  return chart;
}

void Grid(spreadsheet::Worksheet& sheet, const std::string& range) {
  spreadsheet::Borders lines = sheet.GetRange(range).GetBorders();
  lines.SetLineStyle(spreadsheet::xl::Continuous);
  lines.SetWeight(2);
}

void OnePageWide(spreadsheet::Worksheet& sheet, bool landscape, int pagesDown) {
  spreadsheet::PageSetup setup;
  setup.landscape = landscape;
  setup.paperSize = 9;  // A4
  setup.fitToPagesWide = 1;
  setup.fitToPagesTall = pagesDown;
  sheet.SetPageSetup(setup);
}

// Deletes from the end, so the kept sheets keep their indexes; a book with fewer sheets is left as
// it is.
void KeepSheets(spreadsheet::Workbook& book, int count) {
  while (book.SheetCount() > count) book.Sheets(book.SheetCount()).Delete();
}

}  // namespace make_templates

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_templates FOLDER\n");
    return 2;
  }
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath("Templates");
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make %s\n", folder.toLocal8Bit().constData());
    return 1;
  }
  for (const auto& entry : make_templates::Registry()) {
    const std::string& name = entry.first;
    const make_templates::Builder build = entry.second;
    auto book = spreadsheet::Workbook::New();
    const std::string path = QDir(folder).filePath(QString::fromStdString(name) + ".xltx").toStdString();
    std::string error;
    // A failed build skips the save, so the message comes from the outcome; otherwise it comes
    // from `error`. The first failure ends the run, leaving the templates already written.
    const spreadsheet::Outcome made = spreadsheet::Attempt([&] { build(*book); });
    if (!made || !make_templates::SaveTemplate(*book, path, error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), made ? error.c_str() : made.error.c_str());
      return 1;
    }
  }
  return 0;
}
