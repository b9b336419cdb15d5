// Report workbooks of forms 01 to 03 judged by independent programs:
// openpyxl reads the sheet order, formulas, tolerance texts, chart series
// and picture names; LibreOffice recalculates them to the values we cached.
// Each skips when its program is not installed (CI installs both).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

#include "report_fixture.h"
#include "report_read.h"

namespace Tessaly {
namespace {

// Builds report workbooks of three forms, saves them in a temporary directory and has other
// programs judge the files. Each Form function picks its form, fills the shared input and returns
// the path of the saved book. From there ReadReport turns the book into JSON for the checks on
// cells, charts, pictures and print setup, or LibreOffice writes a recalculated copy whose formula
// results are compared with ours. The last test runs a short Python script of its own on the saved
// book.
class ReportInterop : public ReportRun {
 protected:
  void SetUp() override {
    ReportRun::SetUp();
    // A fatal failure here keeps the test body from running, so no book is saved to a directory
    // that was not created.
    ASSERT_TRUE(dir.isValid());
  }
  // The run of the current form saved as NAME.xlsx.
  QString Save(const QString& name) {
    return SaveRun(dir.filePath(name + ".xlsx"));
  }
  QString Form01() {
    UseForm(0);
    input.Heading = "出来形管理";
    // Both sheets get the same rows, so a chart that plotted the wrong sheet would show only in
    // the sheet name of its series.
    for (int s : {0, 1})
      FillSheet(s, {{"幅 W", "5", "-5", "mm"}},
                {{"No.1", {{"100", "98"}}}, {"No.2", {{"100", "103.5"}}}, {"No.3", {{"100", "100.25"}}}});
    // Only the first sheet asks for a sketch; the picture check relies on the second having none.
    input.Chart.SketchMode[0] = 2;
    input.Chart.SketchFile[0] = "plan.kzc";
    return Save("form01");
  }
  QString Form02() {
    UseForm(1);
    // Turns the difference round to measured minus design, which the test sees as =G24-F24 where
    // form 01 has =C15-D15.
    input.DesignMinusMeasured = false;
    FillSheet(0, {{"幅", "5", "-3", "mm"}, {"高さ", "10", "-10", ""}},
              {{"No.1", {{"100", "98"}, {"50", "51"}}}, {"No.2", {{"100", "101"}, {"50", "49.5"}}}});
    return Save("form02");
  }
  QString Form03() {
    UseForm(2);
    FillSheet(0, {{"幅", "10", "-10", "mm"}, {"高さ", "5", "-3", ""}},
              {{"No.1", {{"100", "98"}, {"50", "51"}}}, {"No.2", {{"100", "101"}, {"50", "49"}}},
               {"No.3", {{"100", "100"}, {"50", "50"}}}});
    // The differences are 5 - 4 = 1 and 5 - 5.5 = -0.5, so the summary's maximum for this sheet is
    // 1.
    FillSheet(1, {{"厚さ", "3", "-3", ""}}, {{"A", {{"5", "4"}}}, {"B", {{"5", "5.5"}}}});
    input.Chart.SketchMode = {2, 2, 0, 0, 0, 0, 0, 0, 0};
    input.Chart.SketchFile = {"a.kzc", "b.kzc", "", "", "", "", "", "", ""};
    return Save("form03");
  }
  QTemporaryDir dir;
};

// Every sheet of the report, copies included, prints one page wide in the
// orientation of its form.
void ExpectOnePageWide(const QJsonObject& report, const QString& orientation) {
  for (const QString& sheet : Strings(report["sheets"])) {
    // A sheet without a print entry gives an empty object, whose fit reads as false, so it fails
    // here and is not passed over.
    const QJsonObject print = report["print"][sheet].toObject();
    EXPECT_TRUE(print["fit"].toBool()) << sheet.toStdString();
    EXPECT_EQ(print["wide"].toInt(), 1) << sheet.toStdString();
    EXPECT_EQ(print["orientation"].toString(), orientation) << sheet.toStdString();
  }
}

}  // namespace

TEST_F(ReportInterop, OpenpyxlReadsTheSheetsFormulasChartsAndPictures) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const QJsonObject f01 = ReadReport(Form01());
  EXPECT_EQ(Strings(f01["sheets"]), QStringList({"出来形管理表", "管理表2"}));
  EXPECT_EQ(f01["active"].toString(), "出来形管理表");
  ExpectOnePageWide(f01, "landscape");
  const QJsonObject c01 = f01["cells"]["出来形管理表"].toObject();
  EXPECT_EQ(c01["D13"]["value"].toString(), "±5");
  EXPECT_EQ(c01["E15"]["value"].toString(), "=C15-D15");
  EXPECT_EQ(c01["E29"]["value"].toString(), "=AVERAGE(E15:E17)");
  // The differences are 100 - 98 = 2, 100 - 103.5 = -3.5 and 100 - 100.25 = -0.25, with a mean of
  // about -0.583. The cached result keeps full precision; two decimals are only the cell's format.
  EXPECT_DOUBLE_EQ(c01["E29"]["cached"].toDouble(), (2 - 3.5 - 0.25) / 3);
  EXPECT_EQ(c01["E29"]["format"].toString(), "0.00");
  for (const QString sheet : {"出来形管理表", "管理表2"}) {
    const QJsonArray charts = f01["charts"][sheet].toArray();
    ASSERT_EQ(charts.size(), 1) << sheet.toStdString();
    const QJsonObject chart = charts[0].toObject();
    EXPECT_EQ(chart["type"].toString(), "lineChart");
    EXPECT_EQ(chart["title"].toString(), "工程能力図 規格値 ±5mm");
    const QJsonObject series = chart["series"][0].toObject();
    EXPECT_EQ(series["val"].toString(), sheet + "!$E$15:$E$17") << "each chart plots its own sheet";
    EXPECT_EQ(series["cat"].toString(), sheet + "!$B$15:$B$17");
    EXPECT_EQ(chart["max"].toDouble(), -chart["min"].toDouble());
  }
  EXPECT_EQ(Strings(f01["pictures"]["出来形管理表"]), QStringList({"略図"}));
  EXPECT_EQ(Strings(f01["pictures"]["管理表2"]), QStringList()) << "sheet 2 wants no sketch";

  const QJsonObject f02 = ReadReport(Form02());
  const QJsonObject c02 = f02["cells"]["出来形管理表"].toObject();
  ExpectOnePageWide(f02, "landscape");
  // The text arrives without the leading apostrophe that ToleranceText puts before unequal limits.
  EXPECT_EQ(c02["B22"]["value"].toString(), "+5  -3");
  EXPECT_EQ(c02["H24"]["value"].toString(), "=G24-F24");
  EXPECT_EQ(c02["D33"]["value"].toString(), "=AVERAGE(D24:D25)");
  const QJsonArray series02 = f02["charts"]["出来形管理表"][0]["series"].toArray();
  // One series for each of the two specs; the second plots its own difference column, H.
  ASSERT_EQ(series02.size(), 2);
  EXPECT_EQ(series02[1]["val"].toString(), "出来形管理表!$H$24:$H$25");

  const QJsonObject f03 = ReadReport(Form03());
  EXPECT_EQ(Strings(f03["sheets"]), QStringList({"出来形管理", "出来形管理2", "出来形管理総括表"}));
  const QJsonObject c03 = f03["cells"]["出来形管理"].toObject();
  ExpectOnePageWide(f03, "portrait");
  EXPECT_EQ(f03["print"]["出来形管理2"]["down"].toInt(), 1) << "nine rows and the chart below them on one page";
  EXPECT_EQ(c03["F9"]["value"].toString(), "+5  -3");
  EXPECT_EQ(c03["I29"]["value"].toString(), "=IF(G29=\"\",\"\",(G29 - H29))");
  const QJsonObject sum = f03["cells"]["出来形管理総括表"].toObject();
  // The range spans all nine rows, 29 to 37, though only two are filled, and the outer IF leaves
  // the cell blank when D7 of that sheet is empty.
  EXPECT_EQ(sum["H12"]["value"].toString(), "=IF('出来形管理2'!$D$7=\"\",\"\",MAX('出来形管理2'!$F29:$F$37))");
  EXPECT_DOUBLE_EQ(sum["H12"]["cached"].toDouble(), 1);
  // The summary gathers the sketches of both sheets, while each sheet also keeps its own under the
  // name 略図.
  EXPECT_EQ(Strings(f03["pictures"]["出来形管理総括表"]), QStringList({"ピクチャ 1", "ピクチャ 2"}));
  EXPECT_EQ(Strings(f03["pictures"]["出来形管理2"]), QStringList({"略図"}));
}

TEST_F(ReportInterop, LibreOfficeRecalculatesTheCachedValues) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  // openpyxl is needed here too, because both our book and LibreOffice's copy are read through it.
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // The names must differ: all three books share one directory, and each recalculated copy is
  // found in lo by its book's file name.
  const QStringList books = {Form01(), Form02(), Form03()};

  std::string error;
  ASSERT_TRUE(ConvertRecalculated(soffice, dir.path(), "xlsx", books, dir.filePath("lo"), error)) << error;

  int compared = 0;
  for (const QString& book : books) CompareWithRecalculated(book, dir.filePath("lo"), compared);
  // Only cells whose value starts with = are compared, so a reading that came back empty would
  // raise no mismatch. This lower bound makes such a run fail.
  EXPECT_GT(compared, 40);
}

TEST_F(ReportInterop, Form01HeaderFitsItsColumnAndUnusedSpecsPrintBlank) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // A value stands under spec 2, whose name is empty: it is not in use.
  UseForm(0);
  // The second spec has no name, yet the station carries 7 and 8 for it; neither may reach the
  // sheet.
  FillSheet(0, {{"幅 W", "5", "-5", "mm"}, {"", "", "", ""}}, {{"No.1", {{"100", "98"}, {"7", "8"}}}});
  const QString book = Save("form01_blank");
  // Widths in the template's units: a double-byte character counts two
  // digits of the default font, and one more for the cell's margins.
  QProcess py;
  // For 測定値(mm) the need is 3 x 2 + 4 + 1 = 11. The second line lists what is filled from column F
  // on, right of the first spec's C to E. The book is loaded with formulas, not cached results, so
  // even a formula that shows as blank would be listed.
  py.start("/usr/bin/python3",
           {"-c",
            "import openpyxl, sys, unicodedata\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "text = ws['C13'].value\n"
            "need = sum(2 if unicodedata.east_asian_width(c) in 'WF' else 1 for c in text) + 1\n"
            "print(text, ws.column_dimensions['C'].width >= need)\n"
            "print(sorted(c.coordinate for row in ws['F12:Q17'] for c in row if c.value not in (None, '')))\n",
            book});
  ASSERT_TRUE(py.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // A script that failed prints too few lines; stopping here shows its error text and keeps the
  // indexing below within the list.
  ASSERT_EQ(lines.size(), 2) << py.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "測定値(mm) True");
  EXPECT_EQ(lines[1].toStdString(), "[]");
}
}  // namespace Tessaly
