// The as-built report on the generated templates: the worksheets per filled
// sheet and their order, each form's cells, formulas, formats, chart and
// sketch, the form 03 summary, and a missing or broken template.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/app_path.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/metafile/emf_writer.h"
#include "platform/settings.h"
#include "spreadsheet/application.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"
#include "spreadsheet/workbook.h"
#include "report_fixture.h"
#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/report_driver.h"

namespace Tessaly {
using namespace Dekigata;
using spreadsheet::ValueText;

namespace {

// Returns the formula text of a cell, while Shown returns its calculated value. Tests use both,
// since a right formula can still point at wrong data.
std::string Formula(spreadsheet::Worksheet& sheet, const char* cell) { return sheet.GetRange(cell).Formula(); }
// The text comes from the value and not from the number format: a cell formatted 0.00 that holds
// -3 gives "-3".
std::string Shown(spreadsheet::Worksheet& sheet, const char* cell) { return ValueText(sheet.GetRange(cell).GetValue()); }

// Walks the shapes by index, counting from 1, so that a missing name simply gives false.
bool HasShape(spreadsheet::Worksheet& sheet, const std::string& name) {
  for (int i = 1; i <= sheet.ShapeCount(); ++i)
    if (sheet.Shapes(i).Name() == name) return true;
  return false;
}

}  // namespace

// One spec and three stations on form 01. The station grid is rows 15 to 28, the statistics follow
// on rows 29 to 31, and formulas and chart must stop at the last filled station, row 17.
TEST_F(ReportRun, Form01WritesTheTableStatisticsAndChart) {
  input.Heading = "出来形管理";
  input.Titles[1] = {true, "路線名", "国道1号"};
  input.Titles[2] = {false, "工種", "掘削"};
  // A spec is given as name, upper limit, lower limit and unit; a station as its name followed by
  // a design and measured pair per spec.
  FillSheet(0, {{"幅 W", "5", "-5", "mm"}}, {{"No.1", {{"100", "98"}}}, {"No.2", {{"100", "103"}}}, {"No.3", {{"100", "100.5"}}}});
  // Mode 2 takes the sketch from the file named for the sheet, mode 1 from the open drawing, and
  // mode 0 wants none.
  input.Chart.SketchMode[0] = 2;
  input.Chart.SketchFile[0] = "w.kzc";
  // The placeholder is measured before the run, because the run replaces it with the sketch.
  const Place sketchPlace = TemplateShape(1, "略図");
  spreadsheet::Workbook* book = Run();
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->SheetCount(), 1);
  spreadsheet::Worksheet& s = book->Sheets(1);

  EXPECT_EQ(Shown(s, "I2"), "出来形管理");
  EXPECT_EQ(Shown(s, "H6"), "路線名");
  EXPECT_EQ(Shown(s, "J6"), "国道1号");
  EXPECT_EQ(Shown(s, "H7"), "工種") << "an unticked row keeps the template's cells";
  EXPECT_EQ(Shown(s, "C12"), "幅 W");
  EXPECT_EQ(Shown(s, "C13"), "測定値(mm)");
  EXPECT_EQ(Shown(s, "D13"), "±5");
  // Station n stands on row 14 + n.
  for (int r = 15; r <= 17; ++r) EXPECT_EQ(Shown(s, ("B" + std::to_string(r)).c_str()), "No." + std::to_string(r - 14));
  EXPECT_EQ(Formula(s, "E15"), "=C15-D15");
  EXPECT_EQ(Formula(s, "E17"), "=C17-D17");
  // The differences are 2, -3 and -0.5, which makes -3 the minimum expected further down in E31.
  EXPECT_EQ(Shown(s, "E16"), "-3");
  // Colour index 3 is red in the default palette; measured values and differences carry it, design
  // values are not checked for it.
  EXPECT_EQ(s.GetRange("D15").FontColorIndex(), 3);
  EXPECT_EQ(s.GetRange("E15").FontColorIndex(), 3);
  EXPECT_EQ(s.GetRange("C15").HorizontalAlignment(), spreadsheet::xl::HAlignRight);
  EXPECT_EQ(s.GetRange("C15").NumberFormat(), "0.00");
  EXPECT_EQ(s.GetRange("E28").NumberFormat(), "0.00") << "the format covers the whole grid";
  // The format reaches row 28, but the statistics cover the three filled rows, so the empty rest
  // of the grid cannot affect them.
  EXPECT_EQ(Formula(s, "E29"), "=AVERAGE(E15:E17)");
  EXPECT_EQ(Formula(s, "E30"), "=MAX(E15:E17)");
  EXPECT_EQ(Formula(s, "E31"), "=MIN(E15:E17)");
  EXPECT_EQ(Shown(s, "B29"), "平均値") << "13 rows were inserted";
  EXPECT_EQ(Shown(s, "E31"), "-3");

  EXPECT_EQ(files, std::vector<std::string>{"w.kzc"});
  ASSERT_TRUE(HasShape(s, "略図"));
  // The sketch has to take over the placeholder's left, top and width.
  EXPECT_NEAR(s.Shapes("略図").Left(), sketchPlace.left, 0.01);
  EXPECT_NEAR(s.Shapes("略図").Top(), sketchPlace.top, 0.01);
  EXPECT_NEAR(s.Shapes("略図").Width(), sketchPlace.width, 0.01);
  spreadsheet::Chart chart = s.ChartObjects("グラフ").GetChart();
  // With a single spec the tolerance and unit go into the chart title; form 02 with two specs
  // keeps the bare title.
  EXPECT_EQ(chart.TitleText(), "工程能力図 規格値 ±5mm");
  ASSERT_EQ(chart.SeriesCount(), 1);
  EXPECT_EQ(chart.SeriesCollection(1).ValueRef(), "出来形管理表!$E$15:$E$17");
  EXPECT_EQ(chart.SeriesCollection(1).CategoryRef(), "出来形管理表!$B$15:$B$17");
  EXPECT_EQ(chart.ChartAreaFontSize(), 9);
  const spreadsheet::Axis axis = chart.Axes(spreadsheet::xl::Value);
  // Equal distances above and below zero keep the design value in the middle of the chart.
  EXPECT_EQ(axis.MaximumScale(), -axis.MinimumScale());
  EXPECT_EQ(axis.TitleOrientation(), spreadsheet::xl::Vertical);
}

// Sheets without data are skipped, but a worksheet keeps the number of the sheet it came from.
// That is why the names jump from 3 to 5 while the worksheets themselves stand next to each other.
TEST_F(ReportRun, EachFilledSheetGetsAWorksheetInOrder) {
  for (int s : {0, 1, 2, 4}) FillSheet(s, {{"幅", "5", "-5", ""}}, {{"No." + std::to_string(s), {{"10", "9"}}}});
  input.DrawingOpen = false;
  // Sheet 1 asks for the open drawing, sheets 2 and 5 for a file, and sheet 3 for nothing, so the
  // four filled sheets cover every mode.
  input.Chart.SketchMode = {1, 2, 0, 0, 2, 0, 0, 0, 0};
  input.Chart.SketchFile[1] = "second.kzc";
  input.Chart.SketchFile[4] = "bad.kzc";
  spreadsheet::Workbook* book = Run();
  ASSERT_NE(book, nullptr);
  std::vector<std::string> names;
  for (int i = 1; i <= book->SheetCount(); ++i) names.push_back(book->Sheets(i).Name());
  // Sheet 4 is empty: sheet 5's worksheet follows sheet 3's.
  EXPECT_EQ(names, (std::vector<std::string>{"出来形管理表", "管理表2", "管理表3", "管理表5"}));
  EXPECT_EQ(book->ActiveSheet().Name(), "出来形管理表");
  // Worksheet 4 holds the data of sheet index 4; for the first three the index is one less than
  // the worksheet number.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Shown(book->Sheets(i), "B15"), "No." + std::to_string(i == 4 ? 4 : i - 1));

  // No drawing open: nothing recorded for sheet 1; sheet 2 records its
  // file, sheet 3 wants none, sheet 5's file gives no picture.
  EXPECT_EQ(drawings, 0);
  // The bad file is still tried, and its failure must not stop the report.
  EXPECT_EQ(files, (std::vector<std::string>{"second.kzc", "bad.kzc"}));
  const bool pictured[] = {false, true, false, false};
  for (int i = 1; i <= 4; ++i) {
    spreadsheet::Worksheet& sheet = book->Sheets(i);
    EXPECT_EQ(HasShape(sheet, "略図"), pictured[i - 1]) << sheet.Name();
    // The chart is always one of the shapes, so a sheet has 2 with a sketch and 1 without.
    EXPECT_EQ(sheet.ShapeCount(), pictured[i - 1] ? 2 : 1) << "the placeholders are gone: " << sheet.Name();
  }
}

// Emptied rows are closed up on form 01: later stations move up and none is dropped at the end. A
// sheet that gets no picture must also not show the one recorded for the sheet before it.
TEST_F(ReportRun, StationsAfterAnEmptiedRowAreAllReportedAndNoSketchIsBorrowed) {
  std::vector<StationRow> rows;
  // Measured values run from 101 to 106 against the design value 100, so station i has the
  // difference -i.
  for (int i = 1; i <= 6; ++i) rows.push_back({"No." + std::to_string(i), {{"100", std::to_string(100 + i)}}});
  FillSheet(0, {{"幅", "5", "-5", ""}}, rows);
  FillSheet(1, {{"幅", "5", "-5", ""}}, rows);
  // Station row 1 of sheet 1 deleted, row 3 of sheet 2.
  for (int c = 1; c < Dekigata::StationColumns; ++c) {
    // Clearing the cells leaves the row in place as a gap, which is what the report has to skip.
    input.Chart.StationData(0, 1, c).clear();
    input.Chart.StationData(1, 3, c).clear();
  }
  // Sheet 3: its only spec stands in row 2, so the Part's count gives no column.
  FillSheet(2, {{"", "", "", ""}, {"高さ", "5", "-5", ""}}, rows);
  input.DrawingOpen = false;
  input.Chart.SketchMode = {2, 1, 1, 0, 0, 0, 0, 0, 0};
  input.Chart.SketchFile[0] = "first.kzc";
  // The message has to be announced before the run. It tells the user that sheet 3 has no spec
  // name in row 1 and that its measured values are not written.
  boxes->Expect(QString::fromUtf8("Sheet3は1行目の規格名がないため、測定値は出力されません。"), platform::mb::OK,
                QString::fromUtf8("ｴｸｾﾙ出力"));
  spreadsheet::Workbook* book = Run();
  ASSERT_NE(book, nullptr);
  EXPECT_TRUE(boxes->AllSeen());

  spreadsheet::Worksheet& first = book->Sheets(1);
  // No.2 is now the first station and stands on row 15, so station i is on row 13 + i.
  for (int i = 2; i <= 6; ++i) EXPECT_EQ(Shown(first, ("B" + std::to_string(13 + i)).c_str()), "No." + std::to_string(i));
  EXPECT_EQ(Shown(first, "B20"), "");
  EXPECT_EQ(Formula(first, "E29"), "=AVERAGE(E15:E19)");
  // The mean of -2, -3, -4, -5 and -6 is -4; with station 1 or an empty row counted in, it would
  // differ.
  EXPECT_EQ(Shown(first, "E29"), "-4");
  EXPECT_EQ(first.ChartObjects("グラフ").GetChart().SeriesCollection(1).ValueRef(), "出来形管理表!$E$15:$E$19");
  spreadsheet::Worksheet& second = book->Sheets(2);
  const char* names[] = {"No.1", "No.2", "No.4", "No.5", "No.6"};
  // Here the gap was in the middle: No.4 follows No.2 directly, on row 17.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(second, ("B" + std::to_string(15 + i)).c_str()), names[i]);
  EXPECT_EQ(Formula(second, "E29"), "=AVERAGE(E15:E19)");

  // Sheet 1 pasted its file's sketch; sheets 2 and 3 want the open drawing, and there is none.
  EXPECT_EQ(files, std::vector<std::string>{"first.kzc"});
  EXPECT_TRUE(HasShape(first, "略図"));
  EXPECT_FALSE(HasShape(second, "略図"));
  EXPECT_FALSE(HasShape(book->Sheets(3), "略図"));
}

// Form 02 puts the specs side by side in blocks of four columns: station, design, measured,
// difference. The second spec therefore starts in column E and its differences are in H.
TEST_F(ReportRun, Form02RepeatsTheStationsPerSpecAndMeasuresTheOtherWay) {
  // Forms are numbered from 0 here, so 1 selects form 02.
  UseForm(1);
  // Turns the subtraction round: the difference becomes measured minus design, C - B instead of B
  // - C.
  input.DesignMinusMeasured = false;
  input.DigitFormat = "0";
  FillSheet(0, {{"幅", "5", "-3", "mm"}, {"高さ", "10", "-10", ""}},
            {{"No.1", {{"100", "98"}, {"50", "51"}}}, {"No.2", {{"100", "101"}, {"50", ""}}}});
  input.Chart.SketchMode[0] = 1;
  input.DrawingOpen = true;
  spreadsheet::Workbook* book = Run();
  ASSERT_NE(book, nullptr);
  spreadsheet::Worksheet& s = book->Sheets(1);
  // Mode 1 with a drawing open records that drawing once.
  EXPECT_EQ(drawings, 1);
  EXPECT_EQ(Shown(s, "B20"), "幅");
  EXPECT_EQ(Shown(s, "B21"), "mm");
  EXPECT_EQ(Shown(s, "F21"), "");
  EXPECT_EQ(Shown(s, "B22"), "+5  -3");
  EXPECT_EQ(Shown(s, "F22"), "±10");
  for (const char* cell : {"A24", "E24"}) EXPECT_EQ(Shown(s, cell), "No.1") << cell;
  EXPECT_EQ(Formula(s, "D24"), "=C24-B24");
  EXPECT_EQ(Formula(s, "H24"), "=G24-F24");
  // No.2 has no measured value for the second spec. Its difference cell stays without a formula
  // but still gets its colour and alignment in the next two checks.
  EXPECT_EQ(Formula(s, "H25"), "") << "no difference without the measured value";
  EXPECT_EQ(s.GetRange("H25").FontColorIndex(), 3);
  EXPECT_EQ(s.GetRange("H25").HorizontalAlignment(), spreadsheet::xl::HAlignRight);
  // Nine station rows: the statistics start on row 33.
  EXPECT_EQ(Formula(s, "D33"), "=AVERAGE(D24:D25)");
  // The range runs to the last station although H25 is empty; MIN ignores empty cells.
  EXPECT_EQ(Formula(s, "H35"), "=MIN(H24:H25)");
  // The statistics take the digit format even when it is 0, while the table cells are left at
  // General.
  EXPECT_EQ(s.GetRange("D33").NumberFormat(), "0");
  EXPECT_EQ(s.GetRange("B24").NumberFormat(), "General") << "digit format 0 sets no format";
  spreadsheet::Chart chart = s.ChartObjects("グラフ").GetChart();
  EXPECT_EQ(chart.TitleText(), "工程能力図");
  // Each spec becomes one series on the same chart, spec 2 with the differences from column H.
  ASSERT_EQ(chart.SeriesCount(), 2);
  EXPECT_EQ(chart.SeriesCollection(2).ValueRef(), "出来形管理表!$H$24:$H$25");
  EXPECT_TRUE(HasShape(s, "略図"));
  EXPECT_EQ(s.Shapes(2).Name(), "略図") << "the picture follows the chart";
}

// Three filled sheets give three worksheets and a summary after them, which links back to their
// cells. The data of sheet 1 holds a gap in row 4, and form 03 treats that differently from form
// 01.
TEST_F(ReportRun, Form03WritesEachSheetAndItsSummaryBlock) {
  UseForm(2);
  input.Titles[0] = {true, "工事名", "護岸工"};
  input.Titles[1] = {false, "工種", "x"};
  input.Titles[3] = {true, "測点", "No.0-No.9"};
  // Differences are 2, -1 and 0 for the first spec and -1, 1 and 0 for the second, which the
  // summary values below rely on.
  FillSheet(0, {{"幅", "10", "-10", "mm"}, {"高さ", "5", "-3", ""}},
            {{"No.1", {{"100", "98"}, {"50", "51"}}}, {"No.2", {{"100", "101"}, {"50", "49"}}},
             {"No.3", {{"100", "100"}, {"50", "50"}}}, {"", {}}, {"No.5", {{"1", "2"}, {"3", "4"}}}});
  FillSheet(1, {{"厚さ", "3", "-3", ""}}, {{"A", {{"5", "4"}}}});
  FillSheet(2, {{"長さ", "3", "-3", ""}}, {{"B", {{"5", "4"}}}});
  input.Chart.SketchMode[1] = 2;
  input.Chart.SketchFile[1] = "plan.kzc";
  spreadsheet::Workbook* book = Run();
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->SheetCount(), 4);
  EXPECT_EQ(book->Sheets(2).Name(), "出来形管理2");
  spreadsheet::Worksheet& s = book->Sheets(1);
  EXPECT_EQ(Shown(s, "D4"), "護岸工");
  EXPECT_EQ(Shown(s, "N7"), "工種") << "unticked";
  EXPECT_EQ(Shown(s, "D5"), "No.0-No.9");
  EXPECT_EQ(Shown(s, "D7"), "幅");
  EXPECT_EQ(Shown(s, "F7"), "高さ");
  EXPECT_EQ(Shown(s, "D9"), "±10");
  EXPECT_EQ(Shown(s, "F9"), "+5  -3");
  // The formula tests for an empty design cell, not an empty measured one as the lists of form 04
  // do.
  EXPECT_EQ(Formula(s, "F29"), "=IF(D29=\"\",\"\",(D29 - E29))");
  EXPECT_EQ(Formula(s, "I31"), "=IF(G31=\"\",\"\",(G31 - H31))");
  EXPECT_EQ(Shown(s, "F30"), "-1");
  // The gap is kept: No.5 stays on the fifth row, 29 + 4 = 33, and row 32 remains blank.
  EXPECT_EQ(Shown(s, "C33"), "No.5");
  EXPECT_EQ(Shown(s, "D33"), "1");
  // Differences stop at the first empty station, so No.5 shows its values but does not enter the
  // statistics.
  EXPECT_EQ(Formula(s, "F33"), "") << "a station after a gap gets no difference";
  EXPECT_EQ(Shown(s, "C32"), "");
  EXPECT_EQ(s.GetRange("R37").NumberFormat(), "0.00");
  // The two shapes are the chart and the untouched placeholder; form 01 removes its placeholder in
  // the same case.
  EXPECT_EQ(s.ShapeCount(), 2) << "no sketch: the placeholder stays";
  spreadsheet::Chart chart = s.ChartObjects(1).GetChart();
  EXPECT_EQ(chart.Axes(spreadsheet::xl::Value).TitleText(), "設計値との差(単位mm)");
  EXPECT_TRUE(HasShape(book->Sheets(2), "略図"));

  spreadsheet::Worksheet& sum = book->Sheets(4);
  EXPECT_EQ(sum.Name(), "出来形管理総括表");
  EXPECT_EQ(Formula(sum, "D7"), "=IF('出来形管理'!$D$7=\"\",\"\",'出来形管理'!$D$7)");
  EXPECT_EQ(Shown(sum, "E8"), "+5  -3");
  // The count covers the whole grid down to row 37 and still gives 3, because No.5 has no
  // difference to count.
  EXPECT_EQ(Formula(sum, "F7"), "=IF('出来形管理'!$D$7=\"\",\"\",COUNT('出来形管理'!$F29:$F$37))");
  EXPECT_EQ(Shown(sum, "F7"), "3");
  // G7 is the smallest difference of the first spec and H8 the largest of the second.
  EXPECT_EQ(Shown(sum, "G7"), "-1");
  EXPECT_EQ(Shown(sum, "H8"), "1");
  // A sheet takes five rows in the summary, so sheets 1, 2 and 3 have their first spec on rows 7,
  // 12 and 17.
  EXPECT_EQ(Formula(sum, "B14"), "=IF('出来形管理2'!$D$5=\"\",\"\",'出来形管理2'!$D$5)");
  EXPECT_EQ(Shown(sum, "D12"), "厚さ");
  EXPECT_EQ(Shown(sum, "D13"), "");
  EXPECT_EQ(sum.GetRange("H8").NumberFormat(), "0.00");
  EXPECT_EQ(Shown(sum, "D17"), "長さ");
  // Only sheet 2 was given a sketch; it is placed where the template's
  // second placeholder was.
  ASSERT_EQ(sum.ShapeCount(), 1) << "the eight placeholders are gone";
  // The picture's name carries the number of its sheet, 2, though it is the first shape left on
  // the summary.
  EXPECT_EQ(sum.Shapes(1).Name(), "ピクチャ 2");
  EXPECT_FALSE(sum.Shapes(1).LineVisible());
  // The placeholder's place is kept in the settings as four numbers separated by commas; the first
  // three are left, top and width.
  const QStringList place = platform::GetSetting("Dekigata", "PicPos2").split(',');
  ASSERT_EQ(place.size(), 4);
  EXPECT_NEAR(sum.Shapes(1).Left(), place[0].toDouble(), 0.01);
  EXPECT_NEAR(sum.Shapes(1).Top(), place[1].toDouble(), 0.01);
  EXPECT_NEAR(sum.Shapes(1).Width(), place[2].toDouble(), 0.01);
}

// Both failures end the same way: one message naming the template's path, no workbook returned and
// none left behind in the application. The two messages differ so that the user can tell a missing
// file from an unreadable one.
TEST_F(ReportRun, AMissingOrBrokenTemplateIsReportedAndNoWorkbookMade) {
  QTemporaryDir folder;
  QDir(folder.path()).mkpath("Templates");
  // AppPath must end with a slash, because the template's path is made by appending to it.
  AppPath = folder.path().toStdString() + "/";
  FillSheet(0, {{"幅", "5", "-5", ""}}, {});
  UseForm(4);
  boxes->Expect(QString::fromUtf8("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが見つかりません。\n") + QString::fromStdString(AppPath) +
                    QString::fromUtf8("Templates\\ﾌｫｰﾑ05.xltx"),
                platform::mb::OK, QString::fromUtf8("ｴｸｾﾙ出力"));
  EXPECT_EQ(Run(), nullptr);

  UseForm(0);
  QFile broken(folder.filePath(QString::fromUtf8("Templates/ﾌｫｰﾑ01.xltx")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // A template is a zip archive. These bytes begin like one, so the file is found and opened, but
  // reading it as a workbook fails.
  broken.write("PK not really");
  // Closing writes the bytes to disk before the report tries to read them.
  broken.close();
  boxes->Expect(QString::fromUtf8("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙを開けません。\n") + QString::fromStdString(AppPath) +
                    QString::fromUtf8("Templates\\ﾌｫｰﾑ01.xltx"),
                platform::mb::OK, QString::fromUtf8("ｴｸｾﾙ出力"));
  EXPECT_EQ(Run(), nullptr);
  EXPECT_EQ(excel.WorkbookCount(), 0);
  EXPECT_TRUE(boxes->AllSeen());
}

// Follows the whole button action through three runs: a finished report, one held back because a
// workbook is still open, and one without a template. The recorded window calls show which end was
// reached.
TEST_F(ReportRun, TheButtonHandsTheWorkbookOverAndUnloadsTheWindow) {
  QTemporaryDir out;
  spreadsheet::SetOutputFolder(out.path().toStdString());
  // The recording service notes the file that would be opened, so no spreadsheet program starts
  // during the test.
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  std::vector<std::string> calls;
  const ReportWindow window{[&] { calls.push_back("hide"); }, [&] { calls.push_back("show"); },
                            [&] { calls.push_back("unload"); }};
  FillSheet(0, {{"幅", "5", "-5", ""}}, {{"No.1", {{"10", "9"}}}});
  ExcelReport(input, window);
  // The window is hidden during the work and unloaded once the workbook has been handed over.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "unload"}));
  ASSERT_EQ(processes->opened.size(), 1u);
  EXPECT_TRUE(QFile::exists(processes->opened[0])) << processes->opened[0].toStdString();

  // While that workbook is open in a spreadsheet program the report waits.
  calls.clear();
  // LibreOffice marks an open document with a file of this name beside it, ".~lock." before and
  // "#" after the file name. Creating it makes the last report look open.
  QFile lock(out.filePath(".~lock." + QFileInfo(processes->opened[0]).fileName() + "#"));
  ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
  lock.close();
  boxes->Expect(QString::fromUtf8("Excelを閉じてから、行ってください。"), platform::mb::OK,
                QString::fromUtf8("Excelの起動チェック"));
  ExcelReport(input, window);
  // The window comes back instead of unloading, so the user can close the workbook and try again
  // with the input still there.
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "show"}));
  EXPECT_EQ(processes->opened.size(), 1u);

  // A missing template: told, and the window still unloads.
  calls.clear();
  // The lock has to go first, or the run would stop at the check for an open workbook and never
  // look for the template.
  QFile::remove(lock.fileName());
  QTemporaryDir folder;
  AppPath = folder.path().toStdString() + "/";
  boxes->Expect(QString::fromUtf8("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが見つかりません。\n") + QString::fromStdString(AppPath) +
                    QString::fromUtf8("Templates\\ﾌｫｰﾑ01.xltx"),
                platform::mb::OK, QString::fromUtf8("ｴｸｾﾙ出力"));
  ExcelReport(input, window);
  EXPECT_EQ(calls, (std::vector<std::string>{"hide", "unload"}));
  EXPECT_TRUE(boxes->AllSeen());
  // Service and output folder are global and outlive the test, so both are put back; the temporary
  // folder is deleted when the test ends.
  platform::SetProcessService(nullptr);
  spreadsheet::SetOutputFolder({});
}

// Two reports in a row must not share a file, or the second would overwrite a workbook the user
// may still be reading.
TEST_F(ReportRun, EveryReportIsHandedOverInAFileOfItsOwn) {
  QTemporaryDir out;
  spreadsheet::SetOutputFolder(out.path().toStdString());
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  FillSheet(0, {{"幅", "5", "-5", ""}}, {{"No.1", {{"10", "9"}}}});
  // The window has no callbacks here: the report has to run without any being set.
  ExcelReport(input, ReportWindow{});
  // A different station name lets the two saved files be told apart by cell B15.
  input.Chart.StationData(0, 1, 1) = "No.9";
  ExcelReport(input, ReportWindow{});
  ASSERT_EQ(processes->opened.size(), 2u);
  EXPECT_NE(processes->opened[0], processes->opened[1]);
  // The first report is still the one the user was shown.
  const char* stations[] = {"No.1", "No.9"};
  for (int i = 0; i < 2; ++i) {
    std::string error;
    // The files are read back from disk after both runs, which proves that the second left the
    // content of the first unchanged.
    auto book = spreadsheet::Workbook::Open(processes->opened[size_t(i)].toStdString(), error);
    ASSERT_TRUE(book) << error;
    EXPECT_EQ(Shown(book->Sheets(1), "B15"), stations[i]);
  }
  platform::SetProcessService(nullptr);
  spreadsheet::SetOutputFolder({});
}
}  // namespace Tessaly
