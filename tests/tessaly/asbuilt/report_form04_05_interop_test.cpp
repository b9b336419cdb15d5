// Reports of forms 04 and 05 made by the driver and judged by independent
// programs: openpyxl reads the sheets, chart sources and axis scales;
// LibreOffice recalculates every sheet to the values we cached, counts
// the differences computed in binary, and prints every chart page with
// its chart drawn. Each skips when its program is not installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <map>

#include "workbook_readers.h"
#include "report_fixture.h"
#include "report_read.h"

namespace Tessaly {
namespace {

class Form0405Interop : public ReportRun {
 protected:
  // Spec 1 "幅 W" 10.3 against 10.1 to 10.5, spec 2 "高さ H" 50 against 47
  // to 53, over the given stations; the report saved as NAME.xlsx.
  QString Save(int form, int stations, const QString& name) {
    UseForm(form);
    input.SpecGridRows = form == 3 ? 5 : 6;
    input.StationGridRows = stations + 1;
    input.DigitFormat = "0.0";
    std::vector<StationRow> rows;
    // Every other station repeats one value, so each column has one mode
    // (programs part ways over which of several equal ones to show).
    for (int j = 1; j <= stations; ++j) {
      char measured[16];
      std::snprintf(measured, sizeof measured, "%.1f", j % 2 == 0 ? 10.1 : 10.2 + 0.1 * ((j / 2) % 4));
      const int other = j % 2 == 1 ? 49 : 47 + (j / 2) % 7;
      rows.push_back({"No." + std::to_string(j), {{"10.3", measured}, {"50", std::to_string(other)}}});
    }
    FillSheet(0, {{"幅 W", "10", "-5", "cm"}, {"高さ H", "5", "-5", "mm"}}, rows);
    return SaveRun(dir.filePath(name + ".xlsx"));
  }
  QTemporaryDir dir;
};

// Pixels of the series colours (blue and orange lines, columns and markers).
int SeriesInk(const QImage& page) {
  int ink = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      const bool blue = c.blue() > 150 && c.red() < 120 && c.green() < 170;
      const bool orange = c.red() > 200 && c.green() > 90 && c.green() < 160 && c.blue() < 80;
      if (blue || orange) ++ink;
    }
  return ink;
}

}  // namespace

TEST_F(Form0405Interop, OpenpyxlReadsTheSheetsChartSourcesAndScales) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const QJsonObject f04 = ReadReport(Save(3, 25, "form04"));
  EXPECT_EQ(Strings(f04["sheets"]), QStringList({"測定結果一覧表(1)", "測定結果一覧表(2)", "測定結果総括表", "工程能力図",
                                                 "管理図表", "工度数表(1)", "工度数表(2)"}));
  EXPECT_EQ(f04["active"].toString(), "測定結果一覧表(1)");
  const QJsonObject list = f04["cells"]["測定結果一覧表(1)"].toObject();
  EXPECT_EQ(list["D9"]["value"].toString(), "=IF(C9=\"\",\"\",B9-C9)");
  EXPECT_EQ(list["D9"]["format"].toString(), "+0.0;-0.0;\"±\"0");
  const QJsonArray capability = f04["charts"]["工程能力図"].toArray();
  ASSERT_EQ(capability.size(), 2);
  const QJsonObject spec1 = capability[1].toObject();
  EXPECT_EQ(spec1["series"][0]["cat"].toString(), "測定結果総括表!$S$4:$S$28");
  EXPECT_EQ(spec1["series"][0]["val"].toString(), "測定結果総括表!$V$4:$V$28");
  EXPECT_EQ(spec1["max"].toDouble(), -spec1["min"].toDouble());
  const QJsonArray control = f04["charts"]["管理図表"][0]["series"].toArray();
  ASSERT_EQ(control.size(), 2);
  EXPECT_EQ(control[1]["val"].toString(), "測定結果総括表!$Y$4:$Y$28");

  const QJsonObject f05 = ReadReport(Save(4, 71, "form05"));
  EXPECT_EQ(Strings(f05["sheets"]).size(), 15);
  // One scale for spec 1 on both capability pages and its control pages.
  const QJsonObject first = f05["charts"]["工程能力図(1)"][0].toObject();
  EXPECT_EQ(f05["charts"]["工程能力図(2)"][0]["series"][0]["val"].toString(), "測定結果総括表!$V$43:$V$82");
  for (const QString page : {"工程能力図(2)", "管理図表(1)", "管理図表(2)", "管理図表(3)"}) {
    const QJsonObject chart = f05["charts"][page][0].toObject();
    EXPECT_EQ(chart["max"].toDouble(), first["max"].toDouble()) << page.toStdString();
    EXPECT_EQ(chart["min"].toDouble(), first["min"].toDouble()) << page.toStdString();
    EXPECT_EQ(chart["major"].toDouble(), first["major"].toDouble()) << page.toStdString();
  }
  EXPECT_EQ(f05["charts"]["管理図表(4)"][0]["series"][0]["val"].toString(), "測定結果総括表!$Y$3:$Y$32");

  // Print settings as the renamed and copied sheets carry them.
  QProcess py;
  py.start("/usr/bin/python3", {"-c", "import openpyxl, sys\n"
                                      "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                                      "  p = ws.page_setup\n"
                                      "  print(ws.title, ws.print_area, p.orientation, p.paperSize, p.fitToWidth, p.fitToHeight,\n"
                                      "        ws.sheet_properties.pageSetUpPr.fitToPage)",
                                dir.filePath("form05.xlsx")});
  ASSERT_TRUE(py.waitForFinished(60000));
  const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 15) << py.readAllStandardError().toStdString();
  EXPECT_EQ(lines[0].toStdString(), "測定結果一覧表(1) None landscape 9 1 1 True");
  EXPECT_EQ(lines[6].toStdString(), "工程能力図(2) ['$A$1:$U$54'] landscape 9 1 1 True");
  EXPECT_EQ(lines[12].toStdString(), "管理図表(6) ['$A$1:$S$30'] landscape 9 1 1 True");
}

TEST_F(Form0405Interop, LibreOfficeRecalculatesEverySheetAndDrawsEveryChart) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
  const QStringList books = {Save(3, 25, "form04"), Save(4, 71, "form05"), Save(4, 41, "form05b")};

  std::string error;
  ASSERT_TRUE(ConvertRecalculated(soffice, dir.path(), "xlsx", books, dir.filePath("lo"), error)) << error;
  int compared = 0;
  for (const QString& book : books) {
    const QJsonObject theirs = CompareWithRecalculated(book, dir.filePath("lo"), compared);
    // Every station is counted, 10.3 − 10.1 at 0.2 included.
    const QJsonObject f1 = theirs["cells"]["工度数表(1)"].toObject();
    double counted = 0;
    for (const QString& cell : f1.keys())
      if (cell.startsWith('W')) counted += f1[cell]["cached"].toDouble();
    EXPECT_EQ(counted, book.endsWith("form04.xlsx") ? 25 : book.endsWith("form05.xlsx") ? 71 : 41) << book.toStdString();
  }
  EXPECT_GT(compared, 2000);

  // The printed chart pages: each sheet's title is on a page with its chart.
  ASSERT_TRUE(ConvertRecalculated(soffice, dir.path(), "pdf", {books[0], books[1]}, dir.filePath("pdf"), error)) << error;
  // Every sheet prints on one page; the capability pages leave their station copy off.
  for (const auto& [book, sheets] : {std::pair<QString, int>{"form04", 7}, std::pair<QString, int>{"form05", 15}}) {
    QProcess text;
    text.start("pdftotext", {dir.filePath("pdf/" + book + ".pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
    EXPECT_EQ(pages.size() - 1, sheets) << book.toStdString();
    for (const QString& page : pages) {
      if (!page.trimmed().startsWith("工程能力図")) continue;
      EXPECT_FALSE(page.contains("測点")) << book.toStdString() << " prints its station copy";
    }
  }
  struct Expect {
    QString book, title;
    int sheets;
  };
  for (const Expect& e : {Expect{"form04", "工程能力図", 1}, Expect{"form04", "管理図表", 1}, Expect{"form04", "度数表", 2},
                          Expect{"form05", "工程能力図", 2}, Expect{"form05", "管理図表", 6}, Expect{"form05", "度数表", 2}}) {
    const QString pdf = dir.filePath("pdf/" + e.book + ".pdf");
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split('\f');
    int drawn = 0;
    for (int i = 0; i < pages.size(); ++i) {
      const QStringList lines = pages[i].split('\n', Qt::SkipEmptyParts);
      if (lines.isEmpty() || !lines.front().trimmed().startsWith(e.title)) continue;
      const QString png = dir.filePath(QString("page-%1-%2").arg(e.book).arg(i + 1));
      QProcess render;
      render.start("pdftoppm", {"-r", "36", "-f", QString::number(i + 1), "-l", QString::number(i + 1), "-png",
                                "-singlefile", pdf, png});
      ASSERT_TRUE(render.waitForFinished(60000));
      // A later control page may hold one station: a single marker.
      if (SeriesInk(QImage(png + ".png")) >= 4) ++drawn;
    }
    EXPECT_EQ(drawn, e.sheets) << e.book.toStdString() << " " << e.title.toStdString();
  }
}

TEST_F(Form0405Interop, DecimalDifferencesFillTheirClassesAndChartsLeaveEmptyStationsOut) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // Six stations whose differences have two decimals and never repeat.
  UseForm(3);
  input.SpecGridRows = 5;
  input.StationGridRows = 7;
  input.DigitFormat = "0.00";
  std::vector<StationRow> rows;
  int j = 0;
  for (const char* measured : {"9.87", "10.13", "10.37", "9.5", "10.21", "10.04"})
    rows.push_back({"No." + std::to_string(++j), {{"10", measured}}});
  FillSheet(0, {{"幅 W", "1", "-1", "mm"}}, rows);
  const QString book = SaveRun(dir.filePath("decimals.xlsx"));
  ASSERT_FALSE(book.isEmpty());
  std::string error;
  ASSERT_TRUE(ConvertRecalculated(soffice, dir.path(), "xlsx", {book}, dir.filePath("lo"), error)) << error;
  int compared = 0;
  const QJsonObject theirs = CompareWithRecalculated(book, dir.filePath("lo"), compared);
  EXPECT_GT(compared, 100);

  // Every difference lands in the class it is nearest to.
  const QJsonObject cells = theirs["cells"].toObject();
  QString frequency;
  for (const QString& sheet : cells.keys())
    if (sheet.startsWith("工度数表")) frequency = sheet;
  ASSERT_FALSE(frequency.isEmpty());
  const QJsonObject f = cells[frequency].toObject();
  double counted = 0;
  std::map<double, double> classes;
  for (const QString& cell : f.keys()) {
    if (!cell.startsWith('W') || cell == "W") continue;
    const double n = f[cell]["cached"].toDouble();
    counted += n;
    if (n > 0) classes[f["V" + cell.mid(1)]["cached"].toDouble()] = n;
  }
  EXPECT_EQ(counted, 6);
  ASSERT_FALSE(classes.empty());
  const double spacing = f["V8"]["cached"].toDouble() - f["V7"]["cached"].toDouble();
  for (double d : {0.13, -0.13, -0.37, 0.5, -0.21, -0.04}) {
    double nearest = 1e9;
    for (const auto& c : classes)
      if (std::fabs(c.first - d) < std::fabs(nearest - d)) nearest = c.first;
    EXPECT_LE(std::fabs(nearest - d), spacing / 2 + 1e-9) << d;
  }

  // The charts' station copies: six points, then nothing to draw, where
  // LibreOffice would draw the template's #N/A as zero.
  for (const QString sheet : {"工程能力図", "管理図表"}) {
    const QJsonObject copy = cells[sheet].toObject();
    for (int row = 4; row <= 23; ++row) {
      const QJsonValue v = copy["AB" + QString::number(row)]["cached"];
      if (row <= 9) EXPECT_TRUE(v.isDouble()) << sheet.toStdString() << row;
      else EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << sheet.toStdString() << row;
    }
  }
  // No value repeats: the mode shows "-", the other statistics their numbers.
  const QJsonObject summary = cells["測定結果総括表"].toObject();
  EXPECT_EQ(summary["D13"]["cached"].toString(), "-");
  EXPECT_NEAR(summary["D12"]["cached"].toDouble(), -0.37, 1e-9);
  for (const QString& cell : summary.keys())
    EXPECT_FALSE(summary[cell]["cached"].toString().startsWith('#')) << cell.toStdString();
}
}  // namespace Tessaly
