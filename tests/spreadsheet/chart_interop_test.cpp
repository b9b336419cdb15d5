// A workbook with a pasted metafile and charts read by independent
// programs: LibreOffice prints the sheet to PDF (through PrintOut) and the
// rendered page shows the picture and the chart inside their anchors;
// openpyxl finds the charts' series references, those of a copied sheet
// pointing at the copy. Each skips when its program is not installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "platform/process.h"
#include "spreadsheet/application.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/workbook.h"
#include "test_pictures.h"

using namespace spreadsheet;

namespace {

// Builds one report workbook and lets separate programs say what its file or printed page holds.
// The openpyxl test copies the sheet, saves, runs this script on the file and compares the JSON it
// prints: sheet titles mapped to chart types and series references, with null where a reference is
// absent. The LibreOffice test prints the same report to PDF, waits for the file, renders its
// first page and counts pixels. There the red picture serves as the ruler: its place on the page
// and its known place on the sheet locate the chart.
const char* kReadCharts = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {}
for ws in wb.worksheets:
    charts = []
    for ch in ws._charts:
        series = []
        for s in ch.series:
            cat = (s.cat.strRef or s.cat.numRef) if s.cat else None
            series.append({"tx": s.tx.strRef.f if s.tx and s.tx.strRef else None,
                           "cat": cat.f if cat else None,
                           "val": s.val.numRef.f if s.val and s.val.numRef else None})
        charts.append({"type": ch.tagname, "series": series})
    out[ws.title] = charts
json.dump(out, sys.stdout, ensure_ascii=False)
)";

// The picture at A2, a line chart of another sheet's stations below it and
// a column chart of the sheet's own cells below that.
struct Report {
  std::unique_ptr<Workbook> book = Workbook::New();
  // The picture's place on the sheet in points, kept so that pixels of the printed page can be
  // related to sheet positions.
  double picLeft = 0, picTop = 0;
  Report() {
    Worksheet& data = book->Sheets(1);
    data.SetName("測定結果総括表");
    data.Cells(3, 22).SetValue("幅 W");
    // Fills rows 4 to 28 under the heading row 3, in columns S (19) and V (22). The values cycle
    // between -1.5 (j = 7) and 1.5 (j = 6), so the line has visible swings on both sides of zero.
    for (int j = 1; j <= 25; ++j) {
      data.Cells(3 + j, 19).SetValue("No." + std::to_string(j));
      data.Cells(3 + j, 22).SetValue((j % 7) * 0.5 - 1.5);
    }
    Worksheet& sheet = book->Sheets(2);
    sheet.SetName("工程能力図");
    // Paste puts the picture at the selected cell, so the selection has to come first.
    sheet.GetRange("A2").Select();
    Shape pic = sheet.Paste(RedRectangleEmf(5080, 2540));
    pic.SetName("略図");
    picLeft = pic.Left();
    picTop = pic.Top();
    // Starting at 120 leaves a gap under the picture, which is 72 points high from row 2 on;
    // ending at 320 leaves ten points before the second chart.
    Chart line = sheet.AddChartObject(0, 120, 300, 200).GetChart();
    ChartWizardArgs args;
    // The label counts stay unset: they are guessed from the empty corner S3, which makes V3 the
    // series name and S4:S28 the categories.
    args.source = data.GetRange("S3:S28,V3:V28");
    args.gallery = xl::GalleryLine;
    args.plotBy = xl::ByColumns;
    args.hasLegend = true;
    args.title = "工程能力図";
    args.valueTitle = "設計値との差";
    line.ChartWizard(args);
    line.SetChartAreaFontSize(9);
    line.Axes(xl::Value).SetTitleOrientation(xl::Vertical);
    // With rows of 15 points, row 31 starts at 450, just where the second chart ends (330 + 120),
    // so the chart does not cover its own data.
    for (int r = 31; r <= 35; ++r) {
      sheet.Cells(r, 1).SetValue(r - 30);
      sheet.Cells(r, 2).SetValue((r - 30) * 2);
    }
    Chart own = sheet.AddChartObject(0, 330, 200, 120).GetChart();
    ChartWizardArgs counts;
    // Both columns hold numbers, so the labels are stated instead of guessed: one category column
    // and no name row keep all five rows as data. The gallery stays unset, leaving the column type
    // of a new chart.
    counts.source = sheet.GetRange("A31:B35");
    counts.plotBy = xl::ByColumns;
    counts.categoryLabels = 1;
    counts.seriesLabels = 0;
    own.ChartWizard(counts);
  }
};

class ChartInterop : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(ChartInterop, OpenpyxlFindsTheSeriesAndACopiedSheetsChartPointsAtTheCopy) {
  QProcess probe;
  // Importing the module tests for the package as well as the interpreter. A python3 that cannot
  // be started also ends in the skip, because waitForFinished then returns false.
  probe.start("/usr/bin/python3", {"-c", "import openpyxl"});
  if (!probe.waitForFinished(30000) || probe.exitCode() != 0) GTEST_SKIP() << "python3-openpyxl is not installed";
  Report report;
  report.book->Sheets("工程能力図").Copy();
  std::string error;
  ASSERT_TRUE(report.book->Save(Path("charts.xlsx"), error)) << error;
  QProcess p;
  p.start("/usr/bin/python3", {"-c", kReadCharts, QString::fromStdString(Path("charts.xlsx"))});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QJsonObject sheets = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  // The line chart must read the same on both sheets, since its data lies on a sheet that was not
  // copied; only the second chart's references change with the copy.
  for (const QString name : {"工程能力図", "工程能力図 (2)"}) {
    const QJsonArray charts = sheets[name].toArray();
    ASSERT_EQ(charts.size(), 2) << name.toStdString();
    const QJsonObject line = charts[0].toObject();
    EXPECT_EQ(line["type"].toString(), "lineChart");
    const QJsonObject s = line["series"].toArray()[0].toObject();
    EXPECT_EQ(s["tx"].toString(), "測定結果総括表!$V$3");
    EXPECT_EQ(s["cat"].toString(), "測定結果総括表!$S$4:$S$28");
    EXPECT_EQ(s["val"].toString(), "測定結果総括表!$V$4:$V$28");
    const QJsonObject own = charts[1].toObject();
    EXPECT_EQ(own["type"].toString(), "barChart");
    // A sheet name with a space is quoted in a formula: '工程能力図 (2)'!$B$31:$B$35, but
    // 工程能力図!$B$31:$B$35.
    const QString quoted = name.contains(' ') ? "'" + name + "'" : name;
    EXPECT_EQ(own["series"].toArray()[0].toObject()["val"].toString(), quoted + "!$B$31:$B$35");
    EXPECT_EQ(own["series"].toArray()[0].toObject()["cat"].toString(), quoted + "!$A$31:$A$35");
  }
}

TEST_F(ChartInterop, LibreOfficePrintsThePictureAndTheChartInsideTheirAnchors) {
  if (SpreadsheetProgram().empty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  SetOutputFolder(dir.filePath("Temp").toStdString());
  platform::SetProcessService(platform::CreateQtProcessService());
  Report report;
  Worksheet& sheet = report.book->Sheets("工程能力図");
  const Outcome printed = sheet.PrintOut({"", Path("pdf/report.pdf")});
  // Reset before the assertion, which leaves the test at once when it fails.
  SetOutputFolder({});
  ASSERT_TRUE(printed) << printed.error;
  // The program runs on its own; the PDF is there when its size settles.
  const QString pdf = QString::fromStdString(Path("pdf/report.pdf"));
  QElapsedTimer clock;
  clock.start();
  qint64 size = -1;
  // Two equal sizes half a second apart end the wait. A file not there yet has size 0, so 0 twice
  // in a row does not count. After three minutes the existence check below decides.
  while (clock.elapsed() < 180000) {
    QThread::msleep(500);
    const qint64 now = QFileInfo(pdf).size();
    if (now > 0 && now == size) break;
    size = now;
  }
  ASSERT_TRUE(QFileInfo::exists(pdf)) << "LibreOffice wrote no PDF";
  QProcess render;
  // At 72 dots per inch one pixel is one point, so sheet distances can be compared directly. With
  // -singlefile the name is page.png, without a page number.
  render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());

  // The picture: its red covers 144 × 72 points at 72 dots per inch.
  QRect red;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
    }
  ASSERT_FALSE(red.isEmpty()) << "no picture on the page";
  EXPECT_NEAR(red.width(), 144, 4);
  EXPECT_NEAR(red.height(), 72, 4);
  // The line chart: drawn inside its anchor, measured from the picture's.
  const QRect chart(red.left() + int(0 - report.picLeft), red.top() + int(120 - report.picTop), 300, 200);
  int ink = 0, outside = 0;
  for (int y = chart.top() + 3; y < chart.bottom() - 3; ++y)
    for (int x = chart.left() + 3; x < chart.right() - 3; ++x)
      if (page.pixelColor(x, y).lightness() < 200) ++ink;
  // Between the picture and the chart nothing is drawn.
  for (int y = red.bottom() + 4; y < chart.top() - 4; ++y)
    for (int x = chart.left() + 3; x < chart.right() - 3; ++x)
      if (page.pixelColor(x, y).lightness() < 200) ++outside;
  EXPECT_GT(ink, 1500) << "the chart's lines, labels and titles";
  EXPECT_LT(outside, 50);
  platform::SetProcessService(nullptr);
}
