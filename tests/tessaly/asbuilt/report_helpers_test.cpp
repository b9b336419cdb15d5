// The report builders' shared routines: cell names, blank-safe references
// with quoted sheet names, leading filled rows, the measuring step, the
// widest station name and the symmetric value axis with its memory.
#include <gtest/gtest.h>

#include <vector>

#include "spreadsheet/chart.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/report_helpers.h"

namespace Tessaly {
using namespace Dekigata;

// Checks the small routines the report builders share, each test on input it makes itself: plain
// values, a ReportInput or ChartData filled cell by cell, or an in-memory workbook. Data cells are
// addressed as sheet, row, column, with sheets counted from 0 and rows and columns from 1. The two
// axis tests at the end draw charts through ValueChart and hand SymmetricValueAxis a
// ChartScaleMemory, which carries the widest scale from one call to the next.
TEST(ReportHelpers, CellNamesRunFromAToAZ) {
  const struct {
    // Codes are character codes as far as 90, which is Z; beyond it a leading A is added and the
    // letters start over, so 91 is AA and 116, 26 past Z, is AZ.
    int code, row;
    const char* name;
  } cases[] = {{67, 12, "C12"}, {90, 1, "Z1"}, {91, 1, "AA1"}, {93, 5, "AC5"}, {116, 300, "AZ300"}};
  for (const auto& c : cases) EXPECT_EQ(CellName(c.code, c.row), c.name) << c.code;
}

TEST(ReportHelpers, BlankSafeReferencesQuoteEverySheetName) {
  EXPECT_EQ(IfBlankFormula(68, 9, "測定結果一覧表"), "=IF('測定結果一覧表'!$D$9=\"\",\"\",'測定結果一覧表'!$D$9)");
  // A name that would otherwise end the quoted part or read as a reference.
  EXPECT_EQ(IfBlankFormula(70, 29, "O'Neil 2"), "=IF('O''Neil 2'!$F$29=\"\",\"\",'O''Neil 2'!$F$29)");
  EXPECT_EQ(QuotedSheet("A1"), "'A1'");

  // The layer reads the formula as a reference to that sheet.
  auto book = spreadsheet::Workbook::New();
  // Code 70 is F, the sixth column, so the first formula reads the value stored at row 29, column
  // 6. Row 30 stays empty and must come back as empty text, not as 0.
  book->Sheets(2).SetName("O'Neil 2");
  book->Sheets(2).Cells(29, 6).SetValue(4.5);
  book->Sheets(1).Cells(1, 1).SetValue(IfBlankFormula(70, 29, "O'Neil 2"));
  book->Sheets(1).Cells(1, 2).SetValue(IfBlankFormula(70, 30, "O'Neil 2"));
  EXPECT_EQ(book->Sheets(1).Cells(1, 1).GetValue().number, 4.5);
  EXPECT_EQ(book->Sheets(1).Cells(1, 2).GetValue().text, "");
}

TEST(ReportHelpers, FilledCountsStopAtTheFirstGap) {
  ReportInput input;
  // One row of each grid's count is not a data row, so 6 allows five specs and 15 allows fourteen
  // stations.
  input.SpecGridRows = 6;
  input.StationGridRows = 15;
  EXPECT_EQ(FilledSpecCount(input, 0), 0);
  EXPECT_EQ(FilledStationCount(input, 0), 0);
  input.Chart.SpecData(2, 1, 1) = "幅";
  input.Chart.SpecData(2, 3, 1) = "高さ";
  EXPECT_EQ(FilledSpecCount(input, 2), 1) << "row 3 lies after the gap";
  for (int row = 1; row <= 5; ++row) input.Chart.SpecData(2, row, 1) = "規格";
  EXPECT_EQ(FilledSpecCount(input, 2), 5);
  input.SpecGridRows = 5;
  EXPECT_EQ(FilledSpecCount(input, 2), 4) << "only the grid's rows count";

  for (int row = 1; row <= 20; ++row) input.Chart.StationData(1, row, 1) = "No." + std::to_string(row);
  EXPECT_EQ(FilledStationCount(input, 1), 14);
  EXPECT_EQ(FilledStationCount(input, 0), 0) << "other sheets are their own";
}

// Trailing zeros do not count on either side of the point, so 3.10 gives 0.1 and 1200 gives 100;
// the sign is ignored. Four decimals are the finest place: 0.00004 gives 0 like zero itself, and
// 2.00005 gives 1 as 2 does.
TEST(ReportHelpers, MeasurementStepIsThePlaceOfTheLastDigit) {
  const struct {
    double value, step;
  } cases[] = {{12.35, 0.01}, {0.5, 0.1}, {-0.25, 0.01}, {1200, 100}, {7, 1},   {3.10, 0.1},
               {0.00004, 0},  {0, 0},     {-1200, 100}, {10.0001, 0.0001}, {2.00005, 1}, {2.00015, 0.0001}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(MeasurementStep(c.value), c.step) << c.value;
}

// The number of characters picks the name, and the result is that name's width with full-width
// characters counted as 2. 測点一 has three characters and loses to the four of No.1; 測点番号二十 has six
// and gives 12. The empty row 4 is passed over and does not end the search.
TEST(ReportHelpers, StationNameWidthTakesTheLongestNameNotTheWidest) {
  ChartData data;
  data.StationData(0, 1, 1) = "測点一";
  data.StationData(0, 2, 1) = "No.1";
  data.StationData(0, 3, 1) = "ｿｸﾃﾝ";
  data.StationData(0, 5, 1) = "測点番号二十";
  EXPECT_EQ(StationNameWidth(data, 1, 3, 300), 4) << "No.1 beats the wider 測点一; half-width kana count 1";
  EXPECT_EQ(StationNameWidth(data, 1, 5, 4), 4) << "rows above the limit are left out";
  EXPECT_EQ(StationNameWidth(data, 1, 5, 300), 12);
  EXPECT_EQ(StationNameWidth(data, 6, 9, 300), 0);
  EXPECT_EQ(StationNameWidth(data, 3, 1, 300), 0);
}

// Limits are compared as numbers, so -0.50 and 0.5 make one ± text without the trailing zero.
// Other pairs start with an apostrophe, the spreadsheet mark for text, so that -2 is not taken for
// a number. A missing lower limit still leaves the two separating spaces; a missing upper one
// leaves none.
TEST(ReportHelpers, ToleranceTexts) {
  const struct {
    const char *upper, *lower, *text;
  } cases[] = {{"5", "-5", "±5"},      {"-0.50", "0.5", "±0.5"}, {"5", "-3", "'+5  -3"}, {"0.5", "", "'+0.5  "},
               {"", "-2", "'-2"},     {"-1", "-4", "'-1  -4"}, {"3", "1", "'+3  +1"},  {"0", "0", "±0"},
               {"", "", "'"}};
  for (const auto& c : cases) EXPECT_EQ(ToleranceText(c.upper, c.lower), c.text) << c.upper << " " << c.lower;
}

namespace {

// A line chart of the values on a sheet of its own.
struct ValueChart {
  // Headings take row 1 and the values follow from row 2, so two values fill A1:B3.
  explicit ValueChart(const std::vector<double>& values) : book(spreadsheet::Workbook::New()) {
    spreadsheet::Worksheet& sheet = book->Sheets(1);
    sheet.Cells(1, 1).SetValue("測点");
    sheet.Cells(1, 2).SetValue("差");
    for (size_t i = 0; i < values.size(); ++i) {
      sheet.Cells(int(i) + 2, 1).SetValue("No." + std::to_string(i));
      sheet.Cells(int(i) + 2, 2).SetValue(values[i]);
    }
    object.emplace(sheet.AddChartObject(0, 0, 300, 200));
    spreadsheet::ChartWizardArgs args;
    args.source = sheet.GetRange("A1:B" + std::to_string(values.size() + 1));
    args.gallery = spreadsheet::xl::GalleryLine;
    args.plotBy = spreadsheet::xl::ByColumns;
    // One label column and one label row keep the station names and headings out of the plotted
    // values.
    args.categoryLabels = 1;
    args.seriesLabels = 1;
    object->GetChart().ChartWizard(args);
  }
  // Another call replaces the stored chart, so an axis from an earlier call must not be used after
  // it.
  spreadsheet::Axis Axis() {
    chart.emplace(object->GetChart());
    return chart->Axes(spreadsheet::xl::Value);
  }
  // Declared first and so destroyed last, after the chart object and the chart taken from it.
  std::unique_ptr<spreadsheet::Workbook> book;
  std::optional<spreadsheet::ChartObject> object;
  std::optional<spreadsheet::Chart> chart;  // the axis refers to it
};

}  // namespace

TEST(ReportHelpers, SymmetricValueAxisBalancesTheScaleAndItsUnit) {
  const struct {
    std::vector<double> values;
    double maximum, unit;
  } cases[] = {
      {{-2.8, 4.6}, 5, 1},
      {{1, 9.4}, 10, 2},  // 0 to 10 by 2 automatically: 10 / 2 is whole, the unit stays
      // -0.035 to 0.035 by 0.01 does not divide; of 0.035 / 2 ... / 5 only
      // the fifth is a whole number of thousandths.
      {{-0.03, 0.012}, 0.035, 0.007},
  };
  for (const auto& c : cases) {
    ValueChart chart(c.values);
    // A fresh memory for each case: a shared one would still hold the 10 of the second case when
    // the third expects 0.035.
    ChartScaleMemory memory;
    SymmetricValueAxis(*chart.object, 0, memory);
    const spreadsheet::Axis axis = chart.Axis();
    EXPECT_DOUBLE_EQ(axis.MaximumScale(), c.maximum) << c.values.front();
    EXPECT_DOUBLE_EQ(axis.MinimumScale(), -c.maximum) << c.values.front();
    EXPECT_NEAR(axis.MajorUnit(), c.unit, 1e-12) << c.values.front();
    // The memory keeps floats, so the expected limits are narrowed before comparing.
    EXPECT_FLOAT_EQ(memory.ChartMax[0], float(c.maximum));
    EXPECT_FLOAT_EQ(memory.ChartMin[0], float(-c.maximum));
  }
}

TEST(ReportHelpers, TheScaleMemoryOnlyWidens) {
  ChartScaleMemory memory;
  ValueChart wide({-4.6, 4.6}), narrow({-1.8, 1.8});
  SymmetricValueAxis(*wide.object, 2, memory);
  // Copied before the second call, which must leave these values as they are.
  const float max = memory.ChartMax[2], unit = memory.ChartMajorUnit[2];
  SymmetricValueAxis(*narrow.object, 2, memory);
  // The memory does not feed back into the chart: the narrow one keeps the smaller scale of its
  // own values.
  EXPECT_LT(narrow.Axis().MaximumScale(), max);
  EXPECT_EQ(memory.ChartMax[2], max);
  EXPECT_EQ(memory.ChartMin[2], -max);
  EXPECT_EQ(memory.ChartMajorUnit[2], unit);
  EXPECT_EQ(memory.ChartMax[0], 0) << "other indexes untouched";
  EXPECT_THROW(SymmetricValueAxis(*wide.object, 6, memory), spreadsheet::Refused);
}
}  // namespace Tessaly
