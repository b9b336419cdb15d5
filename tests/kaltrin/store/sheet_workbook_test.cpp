// The quantity sheet's workbook from the installed template, as openpyxl and
// LibreOffice read it: names, lengths, quantities and formula pieces in
// their rows, and one picture "豆図" where the template's first shape was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include "kaltrin/store/sheet_workbook.h"
#include "platform/metafile/emf_writer.h"
#include "platform/process.h"
#include "recorded_spreadsheet.h"
#include "workbook_readers.h"
#include "spreadsheet/workbook.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;
using namespace workbook_readers;

// Fills the installed template with FixtureSheet and a small drawn figure, then judges the saved
// workbook from outside. Read has Python report cells, drawing anchors and number formats as JSON,
// and LibreOffice turns the same book into CSV and PDF. Further tests catch the print and export
// hand-over in recorded processes and try a template that does not exist. Tests that need a
// program the machine lacks are skipped, not failed.
const std::string kTemplate = std::string(QUENDRA_DIST) + "/Templates/数量計算書.xltx";

std::string FigureEmf() {
  using namespace metafile;
  EmfWriter w(RectL{0, 0, 5000, 4000}, ReferenceDevice{}, "test");
  w.SelectObject(w.CreatePen(Gdi::PsSolid, 1, 0));
  w.Rectangle(RectL{0, 0, 180, 150});
  const QByteArray bytes = w.Finish();
  // The size is passed because metafile bytes contain zeros, at which a plain C string would end.
  return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Cells and drawing anchors, read by openpyxl and by the zip itself.
QJsonObject Read(const std::string& path) {
  // Cells without a value are left out, so a missing key means an empty cell. Numbers are turned
  // into floats to compare with the doubles below, and the output goes out as UTF-8 bytes whatever
  // the locale. The formats are gathered from D31 to D80 as a set.
  const char* script = R"py(
import sys, json, zipfile, re, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {c.coordinate: c.value for row in ws.iter_rows(min_row=1, max_row=45, max_col=5) for c in row if c.value is not None}
z = zipfile.ZipFile(sys.argv[1])
pics = []
for n in z.namelist():
    if n.startswith('xl/drawings/') and n.endswith('.xml'):
        x = z.read(n).decode()
        for a in re.findall(r'<xdr:(?:twoCellAnchor|oneCellAnchor|absoluteAnchor).*?</xdr:(?:twoCellAnchor|oneCellAnchor|absoluteAnchor)>', x, re.S):
            name = re.search(r'<xdr:cNvPr[^>]*name="([^"]*)"', a)
            frm = re.search(r'<xdr:from>(.*?)</xdr:from>', a, re.S)
            pics.append({'name': name.group(1) if name else '', 'pic': '<xdr:pic>' in a, 'from': frm.group(1) if frm else ''})
formats = sorted({ws.cell(row=r, column=4).number_format for r in range(31, 81)})
sys.stdout.buffer.write(json.dumps({'cells': {k: (v if isinstance(v, str) else float(v)) for k, v in cells.items()}, 'shapes': pics, 'quantityFormats': formats}, ensure_ascii=False).encode())
)py";
  QProcess p;
  p.start("/usr/bin/python3", {"-c", script, QString::fromStdString(path)});
  // EXPECT and not ASSERT, because ASSERT can only leave a function returning void. If Python
  // fails, the object comes back empty and the caller's checks fail too.
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(SheetWorkbook, FilledTemplateReadsBackInOtherPrograms) {
  // Checked before the skip, so a missing template fails even where openpyxl is not installed.
  ASSERT_TRUE(QFile::exists(QString::fromStdString(kTemplate)));
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  QTemporaryDir dir;
  spreadsheet::Application app;
  ASSERT_TRUE(spreadsheet::Attempt([&] { app.WorkbooksOpen(kTemplate); }));
  spreadsheet::Worksheet& sheet = app.ActiveWorkbook()->Sheets(1);
  // Read before the filling, which puts the figure in this shape's place; afterwards the old
  // position could not be asked for.
  const double left = sheet.Shapes(1).Left(), top = sheet.Shapes(1).Top(), width = sheet.Shapes(1).Width();
  ASSERT_TRUE(FillQuantitySheet(sheet, FixtureSheet(), FigureEmf()));
  ASSERT_EQ(sheet.ShapeCount(), 1);
  EXPECT_DOUBLE_EQ(sheet.Shapes(1).Left(), left);
  EXPECT_DOUBLE_EQ(sheet.Shapes(1).Top(), top);
  EXPECT_DOUBLE_EQ(sheet.Shapes(1).Width(), width);
  EXPECT_FALSE(sheet.Shapes(1).LineVisible());
  const std::string out = dir.filePath("sheet.xlsx").toStdString();
  std::string error;
  ASSERT_TRUE(app.ActiveWorkbook()->Save(out, error)) << error;

  const QJsonObject read = Read(out);
  const QJsonObject cells = read["cells"].toObject();
  // Sheet row i starts at row 31 + i, and hidden Rows[1] leaves row 32 blank. The formula of
  // Rows[3] has 100 characters and is cut into pieces of 48, 48 and 4: a space with 47 signs, 48
  // signs, then three signs and "=". It takes rows 34 to 36, which pushes Rows[4] from 35 to 37.
  const struct {
    const char* cell;
    QJsonValue value;
  } expected[] = {
      {"A3", "　U型側溝"}, {"C30", " L = 12.50m"},
      {"A31", " コンクリート"}, {"B31", " 18-8-40"}, {"C31", " 1.5×0.3="}, {"D31", 0.455}, {"E31", "m3"},
      {"A33", " 型枠"}, {"E33", "m2"},
      {"A34", " 鉄筋"}, {"C34", QString(" ") + QString(47, u'×')}, {"C35", QString(48, u'×')}, {"C36", "×××="},
      {"D34", 1.25},
      // Texts stay texts, whatever they look like.
      {"A37", " =1+1"}, {"B37", " +5"}, {"C37", " 2="}, {"D37", 7.0},
  };
  // Comparing JSON values also checks the type: "=1+1" has to be a string and the quantities
  // numbers. 0.455 arrives unchanged although the fixture's Decimals is 2.
  for (const auto& e : expected) EXPECT_EQ(cells[e.cell], e.value) << e.cell;
  // A35 and A36 lie beside the continued formula and hold no name. D33 is empty because a row
  // without a formula shows no quantity, not 0.
  for (const char* empty : {"A2", "A32", "D33", "C33", "A35", "A36", "A38"}) EXPECT_FALSE(cells.contains(empty)) << empty;
  // Quantities show the decimals the sheet rounded them to, not fewer.
  EXPECT_EQ(read["quantityFormats"].toArray(), QJsonArray({"General"}));

  const QJsonArray shapes = read["shapes"].toArray();
  ASSERT_EQ(shapes.size(), 1);
  EXPECT_EQ(shapes[0].toObject()["name"].toString(), "豆図");
  EXPECT_TRUE(shapes[0].toObject()["pic"].toBool());
  // The anchor the template's mark had.
  std::string tmplError;
  auto original = spreadsheet::Workbook::Open(kTemplate, tmplError);
  ASSERT_TRUE(original) << tmplError;
  // The untouched template is saved through the same library, so both anchors are written in the
  // same way and can be compared as text.
  const std::string copy = dir.filePath("template.xlsx").toStdString();
  ASSERT_TRUE(original->Save(copy, tmplError));
  const QJsonArray marks = Read(copy)["shapes"].toArray();
  ASSERT_EQ(marks.size(), 1);
  EXPECT_EQ(shapes[0].toObject()["from"], marks[0].toObject()["from"]);

  // LibreOffice opens and recalculates it to the same texts and numbers.
  const QString soffice = Soffice();
  // Skipped this late on purpose of order: the openpyxl checks above have run by now and their
  // failures still count.
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  ASSERT_EQ(RecalculateWithLibreOffice(soffice, dir.path(), dir.filePath("csv"), {QString::fromStdString(out)}), "");
  QFile csv(dir.filePath("csv/sheet-" + QString::fromStdString(sheet.Name()) + ".csv"));
  // The CSV carries the sheet's name after the book's, or the book's name alone, so both are
  // tried.
  if (!csv.exists()) csv.setFileName(dir.filePath("csv/sheet.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << csv.fileName().toStdString();
  QTextStream in(&csv);
  in.setEncoding(QStringConverter::Utf8);
  QStringList lines;
  while (!in.atEnd()) lines << in.readLine();
  // Lines count from 0: row 3 is lines[2], row 31 is lines[30] and row 37, the last one used, is
  // lines[36].
  ASSERT_GE(lines.size(), 37);
  EXPECT_EQ(CsvFields(lines[2]).value(0), "　U型側溝");
  const QStringList first = CsvFields(lines[30]), last = CsvFields(lines[36]);
  EXPECT_EQ(first.mid(0, 3), QStringList({" コンクリート", " 18-8-40", " 1.5×0.3="}));
  EXPECT_DOUBLE_EQ(first.value(3).toDouble(), 0.455);
  EXPECT_EQ(first.value(4), "m3");
  EXPECT_EQ(last.mid(0, 3), QStringList({" =1+1", " +5", " 2="}));
  EXPECT_DOUBLE_EQ(last.value(3).toDouble(), 7);
}

TEST(SheetWorkbook, TheFilledSheetPrintsOnOneA4PageWithTheWholeFigure) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  QProcess py;
  // Asks the template itself, before anything is filled in. Fitting to one page wide and high
  // takes effect only with fitToPage set, so all three are printed. Where no orientation is stored
  // the script prints "default", which is accepted as upright.
  py.start("/usr/bin/python3", {"-c", R"py(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
ps = ws.page_setup
print(ps.paperSize, ps.orientation or 'default', ps.fitToWidth, ps.fitToHeight, ws.sheet_properties.pageSetUpPr.fitToPage)
)py", QString::fromStdString(kTemplate)});
  ASSERT_TRUE(py.waitForFinished(60000));
  const QString setup = py.readAllStandardOutput().trimmed();
  EXPECT_TRUE(setup == "9 portrait 1 1 True" || setup == "9 default 1 1 True") << setup.toStdString();

  const QString soffice = Soffice();
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (soffice.isEmpty() || pdfinfo.isEmpty()) GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
  QTemporaryDir dir;
  spreadsheet::Application app;
  ASSERT_TRUE(spreadsheet::Attempt([&] { app.WorkbooksOpen(kTemplate); }));
  ASSERT_TRUE(FillQuantitySheet(app.ActiveWorkbook()->Sheets(1), FixtureSheet(), FigureEmf()));
  const std::string out = dir.filePath("sheet.xlsx").toStdString();
  std::string error;
  ASSERT_TRUE(app.ActiveWorkbook()->Save(out, error)) << error;
  ASSERT_TRUE(ConvertRecalculated(soffice, dir.path(), "pdf", {QString::fromStdString(out)}, dir.path(), error)) << error;
  QProcess info;
  info.start(pdfinfo, {dir.filePath("sheet.pdf")});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString text = info.readAllStandardOutput();
  // The line end in the pattern keeps 10 or 12 pages from passing as 1.
  EXPECT_TRUE(text.contains(QRegularExpression(R"(Pages:\s+1\n)"))) << text.toStdString();
  // A4 upright: 595 × 842 points.
  EXPECT_TRUE(text.contains(QRegularExpression(R"(Page size:\s+595\.\d+ x 841\.\d+|Page size:\s+595 x 842)")))
      << text.toStdString();
}

// The sessions' hand-over recorded in place of a spreadsheet program.
class SheetHandOver : public ::testing::Test, protected RecordedSpreadsheet {
 protected:
  // Opens the handed-over file again, so it must still exist after the call that made it has
  // returned. A failed ASSERT leaves this helper, not the test that called it.
  static void ExpectFilled(const QString& path) {
    std::string error;
    auto book = spreadsheet::Workbook::Open(path.toStdString(), error);
    ASSERT_TRUE(book) << error;
    spreadsheet::Worksheet& sheet = book->Sheets(1);
    EXPECT_EQ(sheet.Cells(3, 1).GetValue().text, "　U型側溝");
    ASSERT_EQ(sheet.ShapeCount(), 1);
    EXPECT_EQ(sheet.Shapes(1).Name(), FigurePictureName);
  }
};

TEST_F(SheetHandOver, PrintHandsTheFilledSheetToTheSpreadsheetProgram) {
  const spreadsheet::Outcome printed = PrintQuantityWorkbook(kTemplate, FixtureSheet(), FigureEmf());
  ASSERT_TRUE(printed) << printed.error;
  ASSERT_EQ(processes->started.size(), 1u);
  // Printing starts a process with -p and the workbook as its last argument; the export below goes
  // through opened instead.
  EXPECT_TRUE(processes->started[0].arguments.contains("-p"));
  ExpectFilled(processes->started[0].arguments.back());
}

TEST_F(SheetHandOver, ExportOpensTheFilledWorkbookForTheUser) {
  spreadsheet::Application app;
  const spreadsheet::Outcome exported = ExportQuantityWorkbook(app, kTemplate, FixtureSheet(), FigureEmf());
  ASSERT_TRUE(exported) << exported.error;
  ASSERT_EQ(processes->opened.size(), 1u);
  EXPECT_TRUE(processes->opened[0].startsWith(dir.path()));
  ExpectFilled(processes->opened[0]);
}

TEST(SheetWorkbook, AMissingTemplateIsAnErrorNotACrash) {
  spreadsheet::Application app;
  EXPECT_FALSE(ExportQuantityWorkbook(app, "/nonexistent/数量計算書.xltx", FixtureSheet(), FigureEmf()));
  // Both ways report the missing template in their Outcome, which converts to false.
  EXPECT_FALSE(PrintQuantityWorkbook("/nonexistent/数量計算書.xltx", FixtureSheet(), FigureEmf()));
}

}  // namespace
}  // namespace Kaltrin
