// Forms 04 and 05 built on the generated templates: the sheets in order,
// the list, summary, chart and frequency formulas, the chart sources and
// the scales the charts get; and the rules behind them.
#include <gtest/gtest.h>

#include <QByteArray>
#include <numeric>

#include "platform/metafile/emf_writer.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"
#include "report_form04_05_fixture.h"

namespace Tessaly {
using namespace Dekigata;
using namespace spreadsheet;
using form0405_test::Report;

namespace {

using Names = std::vector<std::string>;

// Draws one rectangle into a metafile held in memory, which is enough for the sketch test to have
// a real picture to place.
std::string SmallEmf() {
  using namespace metafile;
  ReferenceDevice device;
  EmfWriter w(RectL{0, 0, 2540, 1270}, device, "test");
  w.Rectangle(RectL{0, 0, 90, 40});
  const QByteArray bytes = w.Finish();
  // The length is passed along because a metafile contains zero bytes; a string made from the
  // pointer alone would end at the first of them.
  return std::string(bytes.constData(), size_t(bytes.size()));
}

// Adds up column W (23) of a frequency table over the rows first to last, both included. Setting
// the sum against the station count shows whether a difference fell outside the grid or was
// counted in two rows.
double CountsOf(Worksheet& sheet, int first, int last) {
  double sum = 0;
  for (int row = first; row <= last; ++row) sum += sheet.Cells(row, 23).GetValue().number;
  return sum;
}

}  // namespace

// A form 04 list page holds 20 stations, so 25 need two pages and the page numbers appear in the
// sheet names. With more than one page the summary carries its own station table from row 4 down,
// and the statistics, charts and frequency formulas read that table instead of the lists.
TEST(Form04Report, TwoSpecsAnd25Stations) {
  Report rep(false, 25, "0.00");
  ASSERT_TRUE(rep.Run());
  EXPECT_EQ(rep.Names(), (Names{"測定結果一覧表(1)", "測定結果一覧表(2)", "測定結果総括表", "工程能力図", "管理図表",
                                "工度数表(1)", "工度数表(2)"}));

  // The list pages: differences, formats, tolerances, titles.
  Worksheet& list1 = rep.book->Sheets(1);
  // The test on the measured cell keeps the difference blank until a value is there; a plain
  // subtraction would show the whole design value as a deviation.
  EXPECT_EQ(list1.GetRange("D9").Formula(), "=IF(C9=\"\",\"\",B9-C9)");
  // Row 31 is the last of the lower half: stations stand on rows 9 to 18 and again on 22 to 31,
  // and the second spec uses columns E to G.
  EXPECT_EQ(list1.GetRange("G31").Formula(), "=IF(F31=\"\",\"\",E31-F31)");
  // The three parts of the format are positive, negative and zero, so a deviation shows its sign
  // and an exact match shows ±0.
  EXPECT_EQ(list1.GetRange("D9").NumberFormat(), "+0.00;-0.00;\"±\"0");
  EXPECT_EQ(list1.GetRange("D31").NumberFormat(), "+0.00;-0.00;\"±\"0");
  EXPECT_EQ(list1.GetRange("B9").NumberFormat(), "0.00");
  EXPECT_EQ(rep.r.ReportNumberFormats[3], "+0.00;-0.00;\"±\"0");
  // Limits that differ in size are both written out with their signs; limits of equal size, as in
  // E7, shrink to one number after ±.
  EXPECT_EQ(ValueText(list1.GetRange("B7").GetValue()), "+10  -5");
  EXPECT_EQ(ValueText(list1.GetRange("E7").GetValue()), "±5");
  EXPECT_EQ(ValueText(list1.GetRange("N4").GetValue()), "令和8年12月");
  EXPECT_EQ(ValueText(list1.GetRange("B19").GetValue()), "幅 W");
  Worksheet& list2 = rep.book->Sheets(2);
  // Station 25 is the fifth on page 2, hence row 9 + 4 = 13.
  EXPECT_EQ(ValueText(list2.GetRange("A13").GetValue()), "No.25");
  // Headings on later list pages are links to page 1. The test for an empty source matters because
  // a bare link to an empty cell would show 0.
  EXPECT_EQ(list2.GetRange("B6").Formula(), "=IF('測定結果一覧表(1)'!$B$6=\"\",\"\",'測定結果一覧表(1)'!$B$6)");
  EXPECT_EQ(ValueText(list2.GetRange("C3").GetValue()), "市道改良工事");
  EXPECT_TRUE(list2.GetRange("B19").GetValue().IsEmpty()) << "five stations on page 2: no second half";

  // The summary's station table and its statistics.
  EXPECT_EQ(rep.Formula("測定結果総括表", "S28"), "=IF('測定結果一覧表(2)'!$A$13=\"\",\"\",'測定結果一覧表(2)'!$A$13)");
  EXPECT_EQ(ValueText(rep.Shown("測定結果総括表", "V3")), "幅 W");
  // The 25 stations fill rows 4 to 28, and the range stops at the last one. For STDEVA below this
  // matters, since it counts text in its range as zero.
  EXPECT_EQ(rep.Formula("測定結果総括表", "B10"), "=AVERAGE(T4:T28)");
  EXPECT_EQ(rep.Formula("測定結果総括表", "D15"), "=STDEVA(V4:V28)");
  EXPECT_EQ(ValueText(rep.Shown("測定結果総括表", "G9")), "mm");
  double sum = 0;
  for (int j = 1; j <= 25; ++j) sum += form0405_test::Difference1(rep.in, j);
  EXPECT_NEAR(rep.Shown("測定結果総括表", "D10").number, sum / 25, 1e-12);

  // Capability: the template's third chart serves spec 1; 3 and 4 go.
  Worksheet& cap = rep.book->Sheets("工程能力図");
  ASSERT_EQ(cap.ChartObjectCount(), 2);
  // Chart order and spec order are reversed on this sheet: object 2 shows spec 1 and object 1
  // shows spec 2. Form 05 numbers its charts by spec.
  ChartObject spec1 = cap.ChartObjects(2);
  const Chart c1 = spec1.GetChart();
  EXPECT_EQ(c1.SeriesCollection(1).CategoryRef(), "測定結果総括表!$S$4:$S$28");
  EXPECT_EQ(c1.SeriesCollection(1).ValueRef(), "測定結果総括表!$V$4:$V$28");
  EXPECT_EQ(c1.Axes(xl::Value).TitleText(), "設計値との差");
  EXPECT_FALSE(c1.HasTitle());
  const Axis a1 = c1.Axes(xl::Value);
  // The axis is symmetric about zero so that the design value lies in the middle, and it must
  // reach past the largest difference of 0.2.
  EXPECT_EQ(a1.MaximumScale(), -a1.MinimumScale());
  EXPECT_GT(a1.MaximumScale(), 0.2);
  const Range d6 = cap.GetRange("D6:T21");
  // The chart sticks out half a row above and below its cell range, so its top moves up by h / 2
  // and its height grows by a full h.
  const double h = cap.GetRange("A14").Height();
  EXPECT_NEAR(spec1.Left(), d6.Left(), 0.01);
  EXPECT_NEAR(spec1.Top(), d6.Top() - h / 2, 0.01);
  EXPECT_NEAR(spec1.Height(), d6.Height() + h, 0.01);
  EXPECT_NEAR(cap.ChartObjects(1).Top(), cap.GetRange("D22").Top() - h / 2, 0.01) << "spec 2 over D22:T29";
  // The control chart joins spec 1's memory.
  Worksheet& control = rep.book->Sheets("管理図表");
  const Chart cc = control.ChartObjects(1).GetChart();
  // Form 04 draws both specs as two series on one control chart, where form 05 gives each spec
  // pages of its own.
  ASSERT_EQ(cc.SeriesCount(), 2);
  EXPECT_EQ(cc.SeriesCollection(2).ValueRef(), "測定結果総括表!$Y$4:$Y$28");
  // The scale memory holds single-precision numbers, so the axis values are narrowed to float
  // before comparing. What it keeps for spec 1 is the larger maximum of the capability and the
  // control chart.
  EXPECT_EQ(float(rep.scales.ChartMax[1]), float(std::max(a1.MaximumScale(), cc.Axes(xl::Value).MaximumScale())));
  // The guard looks at the first station's cell alone: if T4 is empty the statistic stays blank,
  // which avoids a division error from AVERAGE over an empty range.
  EXPECT_EQ(control.GetRange("D22").Formula(), "=IF('測定結果総括表'!T4=\"\",\"\",AVERAGE('測定結果総括表'!T4:T28))");
  EXPECT_EQ(control.GetRange("I26").Formula(), "=IF('測定結果総括表'!Y4=\"\",\"\",COUNT('測定結果総括表'!Y4:Y28))");
  EXPECT_EQ(control.GetRange("I26").GetValue().number, 25);

  // Frequency: the centred grid −1 to 1 counts every binary difference.
  Worksheet& f1 = rep.book->Sheets("工度数表(1)");
  // Rows 7 to 27 are 21 grid values in steps of 0.1, so row 19 stands for -1 + 12 x 0.1 = 0.2.
  EXPECT_EQ(f1.GetRange("V7").GetValue().number, -1);
  EXPECT_EQ(f1.GetRange("V27").GetValue().number, 1);
  // A row counts the values from half a step below its grid value up to half a step above, as the
  // difference of two open-ended counts. For 0.2 that is 0.15 to 0.25, and both edges are lowered
  // by 0.0001 so that a value meant to lie on an edge is not lost to binary rounding.
  EXPECT_EQ(f1.GetRange("W19").Formula(),
            "=COUNTIF(測定結果総括表!$V$4:$V$28,\">=0.1499\")-COUNTIF(測定結果総括表!$V$4:$V$28,\">=0.2499\")");
  EXPECT_EQ(f1.GetRange("W19").GetValue().number, 5) << "10.3 - 10.1 counts as 0.2";
  // Adjoining rows share their edge, so every station must be counted exactly once.
  EXPECT_EQ(CountsOf(f1, 7, 27), 25);
  EXPECT_EQ(ValueText(f1.GetRange("A5").GetValue()), "幅 W");
  Worksheet& f2 = rep.book->Sheets("工度数表(2)");
  EXPECT_EQ(f2.GetRange("V7").GetValue().number, -10);
  EXPECT_EQ(CountsOf(f2, 7, 27), 25);
}

// With 15 stations there is one list page, its name carries no number, and the formulas read the
// list directly instead of a station table in the summary.
TEST(Form04Report, OnePageStatisticsLeaveTheHeadingsOut) {
  Report rep(false, 15);
  ASSERT_TRUE(rep.Run());
  EXPECT_EQ(rep.Names(), (Names{"測定結果一覧表", "測定結果総括表", "工程能力図", "管理図表", "工度数表(1)", "工度数表(2)"}));
  // AVERAGE may run straight across the headings between the two halves, because it skips text in
  // a referenced range.
  EXPECT_EQ(rep.Formula("測定結果総括表", "B10"),
            "=IF('測定結果一覧表'!B9=\"\",\"\",AVERAGE('測定結果一覧表'!B9:B31))");
  // STDEVA would take the heading text on rows 19 to 21 as zeros and distort the result, so the
  // two halves are given as separate ranges.
  EXPECT_EQ(rep.Formula("測定結果総括表", "D15"),
            "=IF('測定結果一覧表'!D9=\"\",\"\",STDEVA('測定結果一覧表'!D9:D18,'測定結果一覧表'!D22:D31))");
  std::vector<double> d;
  for (int j = 1; j <= 15; ++j) d.push_back(form0405_test::Difference1(rep.in, j));
  const double mean = std::accumulate(d.begin(), d.end(), 0.0) / 15;
  double ss = 0;
  for (double x : d) ss += (x - mean) * (x - mean);
  // The divisor is 15 - 1 = 14: the sheet shows the sample standard deviation, not that of a whole
  // population.
  EXPECT_NEAR(rep.Shown("測定結果総括表", "D15").number, std::sqrt(ss / 14), 1e-12);
  EXPECT_EQ(rep.Shown("測定結果総括表", "D14").number, 15);
  // Up to 20 stations the charts keep their data and lose their titles.
  const Chart c = rep.book->Sheets("工程能力図").ChartObjects(2).GetChart();
  EXPECT_FALSE(c.HasTitle());
  // The range always spans the page's 20 rows, here on the capability sheet itself, although 15
  // stations are filled.
  EXPECT_EQ(c.SeriesCollection(1).ValueRef(), "工程能力図!$AB$4:$AB$23");
  // COUNTIF with a numeric comparison ignores text, so the headings inside D9:D31 do no harm here.
  // The row for -1 again runs from -1.05 to -0.95, less 0.0001.
  EXPECT_EQ(rep.Formula("工度数表(1)", "W7"),
            "=COUNTIF('測定結果一覧表'!$D$9:$D$31,\">=-1.0501\")-COUNTIF('測定結果一覧表'!$D$9:$D$31,\">=-0.9501\")");
}

// Three page sizes meet here: 20 stations on a list page, 40 on a capability page, and 30 on a
// spec's first control page with 40 on the later ones. 71 stations therefore need 4 lists, 2
// capability pages and 3 control pages per spec; 41 need 3, 2 and 2.
TEST(Form05Report, SheetsOfTwoSpecsAt71And41Stations) {
  struct Case {
    int stations;
    Names names;
  };
  const Case cases[] = {
      {71,
       {"測定結果一覧表(1)", "測定結果一覧表(2)", "測定結果一覧表(3)", "測定結果一覧表(4)", "測定結果総括表", "工程能力図(1)",
        "工程能力図(2)", "管理図表(1)", "管理図表(2)", "管理図表(3)", "管理図表(4)", "管理図表(5)", "管理図表(6)",
        "工度数表(1)", "工度数表(2)"}},
      {41,
       {"測定結果一覧表(1)", "測定結果一覧表(2)", "測定結果一覧表(3)", "測定結果総括表", "工程能力図(1)", "工程能力図(2)",
        "管理図表(1)", "管理図表(2)", "管理図表(3)", "管理図表(4)", "工度数表(1)", "工度数表(2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stations);
    Report rep(true, c.stations);
    ASSERT_TRUE(rep.Run());
    EXPECT_EQ(rep.Names(), c.names);
    // SheetName counts from 1, like the workbook's sheets, so the number of names is also the
    // index of the last one.
    EXPECT_EQ(rep.r.SheetName(int(c.names.size())), c.names.back());
    EXPECT_EQ(ValueText(rep.Shown("測定結果一覧表(1)", "P4")), "令和8年12月");
    EXPECT_EQ(ValueText(rep.Shown("測定結果一覧表(1)", "B7")), "+10 ～ -5 cm");
    // Form 05's station table starts on row 3, one row higher than form 04's, so 71 stations end
    // on row 73.
    const int last = c.stations + 2;
    EXPECT_EQ(rep.Formula("測定結果総括表", "B10"), "=AVERAGE(T3:T" + std::to_string(last) + ")");
    // rfind with position 0 is a prefix test: the source range must match, while the numeric limit
    // after it is left open.
    EXPECT_EQ(rep.Formula("工度数表(1)", "W1").rfind("=COUNTIF(測定結果総括表!$V$3:$V$" + std::to_string(last) + ",\">=", 0), 0u);
    Worksheet& f1 = rep.book->Sheets("工度数表(1)");
    EXPECT_EQ(CountsOf(f1, 1, 29), c.stations);

    // Capability pages of 40 stations with one scale per spec.
    for (const char* page : {"工程能力図(1)", "工程能力図(2)"}) {
      Worksheet& sheet = rep.book->Sheets(page);
      ASSERT_EQ(sheet.ChartObjectCount(), 2) << page;
      for (int k = 1; k <= 2; ++k) {
        const Axis axis = sheet.ChartObjects(k).GetChart().Axes(xl::Value);
        // A reader compares pages side by side, so a spec must have the same maximum, minimum and
        // unit on both pages, equal to what the memory holds.
        EXPECT_EQ(float(axis.MaximumScale()), rep.scales.ChartMax[size_t(k)]) << page << " spec " << k;
        EXPECT_EQ(float(axis.MinimumScale()), rep.scales.ChartMin[size_t(k)]) << page << " spec " << k;
        EXPECT_EQ(float(axis.MajorUnit()), rep.scales.ChartMajorUnit[size_t(k)]) << page << " spec " << k;
      }
    }
    const Chart page2 = rep.book->Sheets("工程能力図(2)").ChartObjects(2).GetChart();
    // Page 2 begins 40 rows after row 3. The range keeps its full 40 rows to 82 even though the
    // stations end on row 73 or 43.
    EXPECT_EQ(page2.SeriesCollection(1).ValueRef(), "測定結果総括表!$Y$43:$Y$82");
    EXPECT_EQ(page2.SeriesCollection(1).CategoryRef(), "測定結果総括表!$S$43:$S$82");
    EXPECT_EQ(rep.r.ChartMarkerStyles[1], xl::MarkerDiamond);
    EXPECT_EQ(rep.r.ChartMarkerStyles[2], xl::MarkerSquare);

    // Control pages: spec 2 begins after spec 1's pages, with its scale and marker.
    const int perSpec = c.stations == 71 ? 3 : 2;
    // All control pages of spec 1 come first, so spec 2 starts on page 4 with 71 stations and on
    // page 3 with 41.
    const std::string spec2First = "管理図表(" + std::to_string(perSpec + 1) + ")";
    Worksheet& first2 = rep.book->Sheets(spec2First);
    const Chart cc = first2.ChartObjects(1).GetChart();
    // The first control page covers 30 stations, rows 3 to 32; the second goes on at row 33 with
    // 40.
    EXPECT_EQ(cc.SeriesCollection(1).ValueRef(), "測定結果総括表!$Y$3:$Y$32");
    EXPECT_EQ(cc.SeriesCollection(1).MarkerStyle(), xl::MarkerSquare);
    EXPECT_EQ(float(cc.Axes(xl::Value).MaximumScale()), rep.scales.ChartMax[2]);
    // Form 05 links to the statistic already worked out in the summary, where form 04 calculates
    // it again on the control sheet.
    EXPECT_EQ(first2.GetRange("D22").Formula(), "=IF('測定結果総括表'!$E$10=\"\",\"\",'測定結果総括表'!$E$10)");
    EXPECT_EQ(first2.GetRange("H21").Formula(), "=IF('測定結果一覧表(1)'!$E$9=\"\",\"\",'測定結果一覧表(1)'!$E$9)");
    // Spec 1's differences of ±0.2 get ±0.25 in steps of 0.05 on every page,
    // in decimal and not the remembered single-precision numbers.
    const Axis control1 = rep.book->Sheets("管理図表(2)").ChartObjects(1).GetChart().Axes(xl::Value);
    EXPECT_EQ(control1.MaximumScale(), 0.25);
    EXPECT_EQ(control1.MinimumScale(), -0.25);
    // This is the telling check: 0.25 is exact in single precision too, but 0.05 is not, so a
    // number that had passed through a float would fail here.
    EXPECT_EQ(control1.MajorUnit(), 0.05);
    EXPECT_EQ(rep.book->Sheets("工程能力図(1)").ChartObjects(1).GetChart().Axes(xl::Value).MajorUnit(), 0.05);
    // Page 2 of spec 1: station 31 on row 22 of the second list page, first in column A.
    Worksheet& second = rep.book->Sheets("管理図表(2)");
    EXPECT_EQ(second.GetRange("A21").Formula(), "=IF('測定結果一覧表(2)'!$A$22=\"\",\"\",'測定結果一覧表(2)'!$A$22)");
    EXPECT_EQ(second.GetRange("F21").Formula(), "=IF('測定結果一覧表(2)'!$D$22=\"\",\"\",'測定結果一覧表(2)'!$D$22)");
    EXPECT_EQ(second.ChartObjects(1).GetChart().SeriesCollection(1).ValueRef(), "測定結果総括表!$V$33:$V$72");
    EXPECT_EQ(second.GetRange("D21").HorizontalAlignment(), xl::HAlignRight);
  }
}

// Every step runs through at the page limits of both forms.
TEST(Form0405Report, EveryStepRunsAtThePageLimits) {
  struct Case {
    bool form05;
    int stations, sheets;
  };
  // Station counts sit on and just past each page limit. Zero stations still give one page of each
  // kind. At 31 stations form 05 gains two sheets at once, a second control page for both specs;
  // at 41 it gains a list page and a capability page.
  const Case cases[] = {
      {false, 0, 6},  {false, 10, 6}, {false, 20, 6}, {false, 21, 7}, {false, 41, 8},  // lists + 5
      {true, 0, 7},   {true, 20, 7},  {true, 30, 8},  {true, 31, 10}, {true, 35, 10},  // lists, summary,
      {true, 40, 10}, {true, 41, 12}, {true, 70, 13}, {true, 71, 15},                  // capability, 2 x control, 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.form05 ? "form 05, " : "form 04, ") + std::to_string(c.stations));
    Report rep(c.form05, c.stations);
    ASSERT_TRUE(rep.Run());
    EXPECT_EQ(rep.book->SheetCount(), c.sheets);
    // The frequency tables count every station.
    EXPECT_EQ(CountsOf(rep.book->Sheets(rep.book->SheetCount()), c.form05 ? 1 : 7, c.form05 ? 29 : 27), c.stations);
    // Every chart holds its plot area down to the edge the placement keeps
    // (a chart too short for it would cut it off).
    for (int i = 1; i <= rep.book->SheetCount(); ++i) {
      Worksheet& sheet = rep.book->Sheets(i);
      const bool capability = sheet.Name().starts_with("工程能力図"), control = sheet.Name().starts_with("管理図表");
      if (!capability && !control) continue;
      const double bottom = capability ? (c.form05 ? 160 : 163) : (c.form05 ? 217 : 218);
      for (int k = 1; k <= sheet.ChartObjectCount(); ++k) {
        const PlotArea plot = sheet.ChartObjects(k).GetChart().GetPlotArea();
        EXPECT_NEAR(plot.Top() + plot.Height(), bottom, 0.01) << sheet.Name() << " chart " << k;
      }
    }
  }
}

TEST(Form05Report, FiveSpecsAt300StationsMakeMoreThan63Sheets) {
  Report rep(true, 300);
  for (int k = 3; k <= 5; ++k) {
    rep.in.Chart.SpecData(0, k, 1) = "規格" + std::to_string(k);
    for (int j = 1; j <= 300; ++j) {
      rep.in.Chart.StationData(0, j, DesignColumn(k)) = "7";
      // Measured values cycle through 7, 8 and 6 against the design value 7, and the stored
      // differences 0, -1 and 1 agree with them.
      rep.in.Chart.StationData(0, j, MeasuredColumn(k)) = std::to_string(j % 3 + 6);
      rep.in.Chart.StationData(0, j, DifferenceColumn(k)) = std::to_string(1 - j % 3);
    }
  }
  // Station rows are numbered from 1, so the grid needs 301 rows for row 300 to exist.
  rep.in.StationGridRows = 301;
  ASSERT_TRUE(rep.Run());
  // 15 list pages, the summary, 8 capability pages, 8 control pages per spec, 5 tables.
  ASSERT_EQ(rep.book->SheetCount(), 69);
  EXPECT_EQ(rep.r.SheetName(69), "工度数表(5)");
  // 15 lists, the summary and 8 capability pages make 24 sheets, so the fortieth control page is
  // sheet 64.
  EXPECT_EQ(rep.book->Sheets(64).Name(), "管理図表(40)");
  // The pages past the 63rd are written like the others.
  Worksheet& lastControl = rep.book->Sheets("管理図表(40)");
  // The eighth page of a spec starts after 30 + 6 x 40 = 270 stations. Station 271 is the eleventh
  // on list page 14, which puts it on row 22, the first row of the lower half.
  EXPECT_EQ(lastControl.GetRange("A21").Formula(), "=IF('測定結果一覧表(14)'!$A$22=\"\",\"\",'測定結果一覧表(14)'!$A$22)")
      << "station 271 of spec 5";
  EXPECT_EQ(ValueText(rep.Shown("工度数表(5)", "A5")), "規格5");
  EXPECT_EQ(CountsOf(rep.book->Sheets("工度数表(5)"), 1, 29), 300);
}

TEST(Form0405Report, TheSketchTakesThePlaceholdersPlace) {
  // Without a picture the placeholder must still go, or the finished report would show the
  // template's empty frame.
  Report without(false, 5);
  ASSERT_TRUE(without.Run(0));
  EXPECT_EQ(without.book->Sheets(1).ShapeCount(), 0);

  Report with(true, 5);
  std::string error;
  auto plain = Workbook::Open(std::string(QUENDRA_DIST) + "/Templates/ﾌｫｰﾑ05.xltx", error);
  ASSERT_TRUE(plain) << error;
  // The placeholder's position is read from a fresh copy of the template, because the run removes
  // it from the report's own workbook.
  const Shape placeholder = plain->Sheets(1).Shapes(1);
  ASSERT_TRUE(with.Run(-1, SmallEmf()));
  Worksheet& list = with.book->Sheets(1);
  // One shape in all proves that the picture replaced the placeholder rather than being laid on
  // top of it.
  ASSERT_EQ(list.ShapeCount(), 1);
  const Shape sketch = list.Shapes("略図");
  EXPECT_FALSE(sketch.LineVisible());
  EXPECT_NEAR(sketch.Left(), placeholder.Left(), 0.01);
  EXPECT_NEAR(sketch.Top(), placeholder.Top(), 0.01);
  EXPECT_NEAR(sketch.Width(), placeholder.Width(), 0.01);
  EXPECT_EQ(list.ActiveCell(), (std::pair<int, int>{1, 1}));
}

// The first spec's name decides whether there is anything to lay out. Without it SetUpSheets
// neither copies nor numbers a sheet and records no names, although 45 stations would need several
// pages.
TEST(Form0405Report, AnUnnamedFirstSpecLeavesTheSheetsAlone) {
  Report rep(true, 45);
  rep.in.Chart.SpecData(0, 1, 1).clear();
  ASSERT_TRUE(rep.book == nullptr);
  std::string error;
  // SetUpSheets is called on its own here, so the test has to open the template that Run would
  // otherwise open.
  rep.book = Workbook::Open(std::string(QUENDRA_DIST) + "/Templates/ﾌｫｰﾑ05.xltx", error);
  ASSERT_TRUE(rep.book) << error;
  SetUpSheets(*rep.book, 45, rep.r);
  EXPECT_EQ(rep.Names(), (Names{"測定結果一覧表", "測定結果総括表", "工程能力図", "管理図表", "工度数表"}));
  EXPECT_TRUE(rep.r.ReportSheetNames.empty());
  // The capability builder then finds no page and stops at once.
  EXPECT_FALSE(Attempt([&] { WriteCapabilityCharts(*rep.book, 45, rep.r); }));
}

TEST(Form0405Rules, FrequencyGrids) {
  struct Case {
    float step, hi, lo;
    int spans;
    bool odd;
    double start, spacing;
  };
  // The spacing starts at the step and widens until the grid covers the spread: 2.4 - (-0.2) = 2.6
  // does not fit 20 spans of 0.1, so 0.2 is used, and 2.4 - 20 x 0.2 gives the start -1.6. In the
  // odd case 3.4 - 28 x 0.2 = -2.2 would put zero on row 12; starting at -2.0 puts it on row 11.
  const Case cases[] = {
      {0.1f, 2.4f, -0.2f, 20, false, -1.6, 0.2},  // ends at the largest difference
      {0.5f, 0.5f, -3, 20, false, -5, 0.5},       // centred on zero
      {0.1f, -0.1f, -2.7f, 20, false, -2.7, 0.2}, // begins at the smallest
      {0.1f, 3.4f, 0.2f, 28, true, -2.0, 0.2},    // form 05 moves zero to an odd row
      {1, 0, 0, 20, false, -10, 1},               // no differences
      {0.1f, 0.3f, 0.3f, 20, false, -1, 0.1},
  };
  for (const Case& c : cases) {
    const FrequencyGrid g = ChooseFrequencyGrid(c.step, c.hi, c.lo, c.spans, c.odd);
    // The inputs are floats such as 0.1f, so the results can match the decimal values only within
    // a tolerance.
    EXPECT_NEAR(g.Start, c.start, 1e-6) << c.hi << " " << c.lo;
    EXPECT_NEAR(g.Spacing, c.spacing, 1e-6) << c.hi << " " << c.lo;
  }
}

TEST(Form0405Rules, TolerancesAndPlotOffsets) {
  struct Tol {
    bool form05;
    const char *upper, *lower, *unit, *text;
  };
  // Limits are compared as numbers, so 5.0 and -5 still become ±5. The leading apostrophe marks
  // the entry as text; without it a spreadsheet could read +10 or -3 as a number or formula. A
  // missing limit leaves its place empty.
  for (const Tol& t : {Tol{false, "5.0", "-5", "", "±5"}, Tol{false, "10", "-5", "", "'+10  -5"},
                       Tol{false, "", "-3", "", "'-3"}, Tol{false, "5", "", "", "'+5  "},
                       Tol{true, "10", "-5", "mm", "'+10 ～ -5 mm"}, Tol{true, "", "", "", "' ～  "}}) {
    ReportInput in;
    ChartScaleMemory scales;
    Form0405Report r(in, scales, t.form05);
    // The report was built before these values are set, so SpecTolerance has to read them through
    // the report's reference to the input.
    in.Chart.SpecData(0, 1, 2) = t.upper;
    in.Chart.SpecData(0, 1, 3) = t.lower;
    in.Chart.SpecData(0, 1, 4) = t.unit;
    EXPECT_EQ(SpecTolerance(r, 1), t.text) << t.upper << " " << t.lower;
  }
  struct Off {
    ChartKind kind;
    float max;
    const char* digits;
    double offset;
  };
  // The offset depends on the chart kind, the axis maximum and the digit format together:
  // Capability04 gives 8 for 2.5 with one decimal but 0 for 10 with two.
  for (const Off& o : {Off{ChartKind::Capability04, 2.5f, "0.0", 8}, Off{ChartKind::Capability05, 2.5f, "0", 10},
                       Off{ChartKind::Capability04, 10, "0.00", 0}, Off{ChartKind::Control04, 10, "0", 21},
                       Off{ChartKind::Control05, 5, "0", 18}, Off{ChartKind::Capability04, 5, "#", 0}})
    EXPECT_EQ(PlotLeftOffset(o.kind, o.max, o.digits), o.offset) << int(o.kind) << " " << o.max << " " << o.digits;
}
}  // namespace Tessaly
