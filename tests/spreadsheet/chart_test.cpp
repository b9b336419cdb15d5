// Charts: the wizard's series from a multi-area source on another sheet,
// titles, legend, fonts, the value axis's fixed and automatic scale, the
// plot area, markers, and series that follow copied and renamed sheets.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "spreadsheet/auto_scale.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/workbook.h"

using namespace spreadsheet;

namespace {

// The summary's station table: names in S, differences in V, the design
// value's name over them in row 3 and an empty corner S3.
std::unique_ptr<Workbook> SummaryBook(int stations) {
  auto book = Workbook::New();
  Worksheet& data = book->Sheets(1);
  data.SetName("測定結果総括表");
  data.Cells(3, 22).SetValue("幅 W");
  for (int j = 1; j <= stations; ++j) {
    data.Cells(3 + j, 19).SetValue("No." + std::to_string(j));
    data.Cells(3 + j, 22).SetValue(j % 3 == 0 ? -0.5 * j : 0.25 * j);
  }
  book->Sheets(2).SetName("工程能力図");
  return book;
}

}  // namespace

TEST(Charts, TheWizardBuildsSeriesFromAMultiAreaSourceOnAnotherSheet) {
  auto book = SummaryBook(25);
  Worksheet& sheet = book->Sheets("工程能力図");
  ChartObject frame = sheet.AddChartObject(10, 20, 400, 250);
  EXPECT_EQ(frame.Name(), "グラフ 1");
  EXPECT_EQ(sheet.ChartObjects(1).Name(), "グラフ 1");
  Chart chart = frame.GetChart();
  EXPECT_EQ(chart.Gallery(), xl::GalleryColumn) << "a new chart is a clustered column chart";

  ChartWizardArgs args;
  args.source = book->Sheets(1).GetRange("S3:S28,V3:V28");
  args.gallery = xl::GalleryLine;
  args.plotBy = xl::ByColumns;
  args.categoryLabels = 1;
  args.seriesLabels = 1;
  args.hasLegend = true;
  args.title = "工程能力図 規格値 ±5mm";
  args.categoryTitle = "";
  args.valueTitle = "設計値との差";
  chart.ChartWizard(args);
  EXPECT_EQ(chart.Gallery(), xl::GalleryLine);
  ASSERT_EQ(chart.SeriesCount(), 1);
  Series s = chart.SeriesCollection(1);
  EXPECT_EQ(s.NameRef(), "測定結果総括表!$V$3");
  EXPECT_EQ(s.CategoryRef(), "測定結果総括表!$S$4:$S$28");
  EXPECT_EQ(s.ValueRef(), "測定結果総括表!$V$4:$V$28");
  EXPECT_TRUE(chart.HasLegend());
  EXPECT_EQ(chart.TitleText(), "工程能力図 規格値 ±5mm");
  EXPECT_FALSE(chart.Axes(xl::Category).HasTitle());
  EXPECT_EQ(chart.Axes(xl::Value).TitleText(), "設計値との差");
  EXPECT_EQ(chart.PlottedValues().size(), 25u);

  // The source alone again (as the later builders call it): the type and
  // the series' looks stay, the labels are guessed from the empty corner.
  s.SetMarkerStyle(xl::MarkerTriangle);
  ChartWizardArgs again;
  again.source = book->Sheets(1).GetRange("S3:S10,V3:V10");
  chart.ChartWizard(again);
  EXPECT_EQ(chart.Gallery(), xl::GalleryLine);
  EXPECT_EQ(chart.SeriesCollection(1).MarkerStyle(), xl::MarkerTriangle);
  EXPECT_EQ(chart.SeriesCollection(1).NameRef(), "測定結果総括表!$V$3");
  EXPECT_EQ(chart.SeriesCollection(1).ValueRef(), "測定結果総括表!$V$4:$V$10");
  // Numbers in the first row: no series names, the texts are categories.
  again.source = book->Sheets(1).GetRange("S4:S10,V4:V10");
  chart.ChartWizard(again);
  EXPECT_EQ(chart.SeriesCollection(1).NameRef(), "");
  EXPECT_EQ(chart.SeriesCollection(1).CategoryRef(), "測定結果総括表!$S$4:$S$10");

  ChartWizardArgs bad;
  bad.source = book->Sheets(1).GetRange("S3:S28,V3:V20");
  EXPECT_THROW(chart.ChartWizard(bad), Refused) << "areas of different heights";
  bad.source.reset();
  bad.gallery = 5;
  EXPECT_THROW(chart.ChartWizard(bad), Refused);
  auto other = Workbook::New();
  bad.gallery.reset();
  bad.source = other->Sheets(1).GetRange("A1:B3");
  EXPECT_THROW(chart.ChartWizard(bad), Refused) << "a source in another workbook";
}

TEST(Charts, TitlesFontsOrientationMarkersAndThePlotArea) {
  auto book = SummaryBook(5);
  Chart chart = book->Sheets(2).AddChartObject(0, 0, 500, 200).GetChart();
  ChartWizardArgs args;
  args.source = book->Sheets(1).GetRange("S3:S8,V3:V8");
  args.gallery = xl::GalleryLine;
  args.title = "工程能力図";
  chart.ChartWizard(args);
  EXPECT_TRUE(chart.HasTitle());
  chart.SetHasTitle(false);
  EXPECT_FALSE(chart.HasTitle());
  EXPECT_EQ(chart.ChartAreaFontSize(), 10);
  chart.SetChartAreaFontSize(9);
  EXPECT_EQ(chart.ChartAreaFontSize(), 9);

  Axis value = chart.Axes(xl::Value);
  value.SetTitleText("設計値との差");
  value.SetTitleOrientation(xl::Vertical);
  EXPECT_EQ(value.TitleOrientation(), xl::Vertical);
  value.SetTitleText("設計値との差(mm)");
  EXPECT_EQ(value.TitleOrientation(), xl::Vertical) << "new text keeps the orientation";
  for (int o : {xl::Upward, xl::Downward, xl::Horizontal, 45}) {
    value.SetTitleOrientation(o);
    EXPECT_EQ(value.TitleOrientation(), o);
  }
  EXPECT_THROW(value.SetTitleOrientation(91), Refused);
  EXPECT_THROW(chart.Axes(xl::Value, 2), Refused);

  Series s = chart.SeriesCollection(1);
  EXPECT_EQ(s.MarkerStyle(), xl::MarkerAutomatic);
  for (int m : {xl::MarkerTriangle, xl::MarkerX, xl::MarkerNone, xl::MarkerCircle, xl::MarkerAutomatic}) {
    s.SetMarkerStyle(m);
    EXPECT_EQ(s.MarkerStyle(), m);
  }
  EXPECT_THROW(s.SetMarkerStyle(77), Refused);
  EXPECT_THROW(chart.SeriesCollection(2), Refused);

  // The placement of the chart builders: sizes stop at the chart's edge,
  // a new position pulls the far edge in.
  PlotArea plot = chart.GetPlotArea();
  plot.SetHeight(200);
  plot.SetLeft(16);
  plot.SetWidth(630);
  EXPECT_NEAR(plot.Left(), 16, 1e-9);
  EXPECT_NEAR(plot.Width(), 500 - 16, 1e-9);
  plot.SetHeight(163);
  plot.SetTop(65);
  EXPECT_NEAR(plot.Top(), 65, 1e-9);
  EXPECT_NEAR(plot.Height(), 200 - 65, 1e-9);
  plot.SetTop(10);
  plot.SetHeight(163);
  EXPECT_NEAR(plot.Height(), 163, 1e-9);

  // Column charts have no markers.
  ChartWizardArgs column;
  column.gallery = xl::GalleryColumn;
  chart.ChartWizard(column);
  EXPECT_EQ(chart.SeriesCollection(1).ValueRef(), "測定結果総括表!$V$4:$V$8") << "the series stay";
  EXPECT_THROW(chart.SeriesCollection(1).SetMarkerStyle(xl::MarkerSquare), Refused);
}

TEST(Charts, AValueAxisReadsItsAutomaticScaleUntilPartsAreFixed) {
  auto book = SummaryBook(0);
  Worksheet& data = book->Sheets(1);
  const double values[] = {-2.7, 0.4, 4.6, 1.2};
  for (int i = 0; i < 4; ++i) data.Cells(4 + i, 22).SetValue(values[i]);
  Chart chart = book->Sheets(2).AddChartObject(0, 0, 300, 200).GetChart();
  ChartWizardArgs args;
  args.source = data.GetRange("S3:S7,V3:V7");
  chart.ChartWizard(args);
  Axis axis = chart.Axes(xl::Value);
  EXPECT_TRUE(axis.MaximumScaleIsAuto() && axis.MinimumScaleIsAuto() && axis.MajorUnitIsAuto());
  EXPECT_DOUBLE_EQ(axis.MinimumScale(), -4);
  EXPECT_DOUBLE_EQ(axis.MaximumScale(), 5);
  EXPECT_DOUBLE_EQ(axis.MajorUnit(), 1);

  // The symmetric axis of the report: both ends fixed, the unit automatic
  // for the new span.
  axis.SetMaximumScale(6);
  axis.SetMinimumScale(-6);
  EXPECT_FALSE(axis.MaximumScaleIsAuto());
  EXPECT_DOUBLE_EQ(axis.MajorUnit(), 2);
  axis.SetMajorUnit(3);
  EXPECT_DOUBLE_EQ(axis.MajorUnit(), 3);
  EXPECT_THROW(axis.SetMajorUnit(0), Refused);
  // Data change: fixed parts stay, automatic ones follow.
  axis.SetMaximumScaleIsAuto(true);
  data.Cells(6, 22).SetValue(14.6);
  EXPECT_DOUBLE_EQ(axis.MaximumScale(), 18) << "a multiple of the fixed unit";
  EXPECT_DOUBLE_EQ(axis.MinimumScale(), -6);
  axis.SetMinimumScaleIsAuto(true);
  axis.SetMajorUnitIsAuto(true);
  axis.SetMaximumScaleIsAuto(false);  // fixes what it shows now
  EXPECT_FALSE(axis.MaximumScaleIsAuto());
  EXPECT_DOUBLE_EQ(axis.MaximumScale(), 16);
  data.Cells(6, 22).SetValue(100);
  EXPECT_DOUBLE_EQ(axis.MaximumScale(), 16);
  EXPECT_THROW(chart.Axes(xl::Category).MaximumScale(), Refused);
}

// Builders take an axis, a plot area or a series straight from a chart
// object (ChartObjects(1).GetChart().Axes(…)); each keeps its chart.
TEST(Charts, AxesPlotAreasAndSeriesOutliveTheChartTheyCameFrom) {
  auto book = SummaryBook(6);
  Worksheet& sheet = book->Sheets(2);
  ChartWizardArgs args;
  args.source = book->Sheets(1).GetRange("S3:S9,V3:V9");
  args.gallery = xl::GalleryLine;
  sheet.AddChartObject(0, 0, 300, 200).GetChart().ChartWizard(args);
  Axis axis = sheet.ChartObjects(1).GetChart().Axes(xl::Value);
  PlotArea plot = sheet.ChartObjects(1).GetChart().GetPlotArea();
  Series series = sheet.ChartObjects(1).GetChart().SeriesCollection(1);
  // Other charts made meanwhile take the place the temporaries had.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sheet.ChartObjects(1).GetChart().SeriesCount(), 1);
  axis.SetMaximumScale(4);
  EXPECT_DOUBLE_EQ(sheet.ChartObjects(1).GetChart().Axes(xl::Value).MaximumScale(), 4);
  plot.SetLeft(30);
  EXPECT_NEAR(sheet.ChartObjects(1).GetChart().GetPlotArea().Left(), 30, 1e-9);
  series.SetMarkerStyle(xl::MarkerSquare);
  EXPECT_EQ(sheet.ChartObjects(1).GetChart().SeriesCollection(1).MarkerStyle(), xl::MarkerSquare);
  EXPECT_EQ(series.ValueRef(), "測定結果総括表!$V$4:$V$9");
}

TEST(Charts, AutomaticScaleTable) {
  struct Case {
    std::vector<double> data;
    FixedScale fixed;
    double min, max, unit;
  } cases[] = {
      {{0, 10}, {}, 0, 12, 2},
      {{1, 2, 3, 4, 5}, {}, 0, 6, 1},          // zero kept: the spread is over a sixth of the top
      {{10, 100}, {}, 0, 120, 20},
      {{50, 60}, {}, 48, 62, 2},               // far from zero: 5 % head room both ways
      {{-0.5, 1.2}, {}, -0.6, 1.4, 0.2},
      {{-2.7, 4.6}, {}, -4, 5, 1},
      {{-10, -1}, {}, -12, 0, 2},              // all negative: zero kept on top
      {{-60, -50}, {}, -62, -48, 2},
      {{0.001, 0.004}, {}, 0, 0.0045, 0.0005},
      {{7, 7}, {}, 0, 8, 1},                   // one value: from zero
      {{0, 0}, {}, 0, 1, 0.1},
      {{}, {}, 0, 1, 0.1},
      {{-3, 5}, {-5.0, 5.0, {}, {}}, -5, 5, 1},
      {{-3, 5}, {{}, 10.0, {}, {}}, -4, 10, 2},
      {{0, 10}, {{}, {}, 4.0, {}}, 0, 12, 4},
      {{1, 2}, {{}, -1.0, {}, {}}, -2, -1, 0.1},  // a fixed top below the data
  };
  for (const auto& c : cases) {
    const AxisScale s = AutoScale(c.data, c.fixed);
    std::string data;
    for (double d : c.data) data += std::to_string(d) + " ";
    EXPECT_DOUBLE_EQ(s.minimum, c.min) << data;
    EXPECT_DOUBLE_EQ(s.maximum, c.max) << data;
    EXPECT_DOUBLE_EQ(s.majorUnit, c.unit) << data;
    EXPECT_DOUBLE_EQ(s.minorUnit, c.unit / 5) << data;
  }
}

TEST(Charts, SeriesFollowCopiedAndRenamedSheetsAndTheCopyHasItsOwnChart) {
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(1);
  sheet.SetName("管理図表");
  for (int r = 2; r <= 6; ++r) {
    sheet.Cells(r, 1).SetValue("No." + std::to_string(r));
    sheet.Cells(r, 2).SetValue(r * 1.5);
  }
  Chart chart = sheet.AddChartObject(0, 100, 300, 200).GetChart();
  ChartWizardArgs args;
  args.source = sheet.GetRange("A2:B6");
  args.gallery = xl::GalleryLine;
  args.plotBy = xl::ByColumns;
  chart.ChartWizard(args);
  EXPECT_EQ(chart.SeriesCollection(1).ValueRef(), "管理図表!$B$2:$B$6");

  Worksheet& copy = sheet.Copy();
  ASSERT_EQ(copy.ChartObjectCount(), 1);
  Chart copied = copy.ChartObjects(1).GetChart();
  EXPECT_NE(copied.PartName(), chart.PartName());
  EXPECT_EQ(copied.SeriesCollection(1).ValueRef(), "'管理図表 (2)'!$B$2:$B$6");
  EXPECT_EQ(chart.SeriesCollection(1).ValueRef(), "管理図表!$B$2:$B$6");
  copy.SetName("管理図表(2)");
  EXPECT_EQ(copied.SeriesCollection(1).CategoryRef(), "'管理図表(2)'!$A$2:$A$6");
  // Each chart reads its own sheet's cells.
  copy.Cells(6, 2).SetValue(100);
  EXPECT_DOUBLE_EQ(copied.Axes(xl::Value).MaximumScale(), 120);
  EXPECT_DOUBLE_EQ(chart.Axes(xl::Value).MaximumScale(), 10);
  // Written, the caches say what the cells hold now.
  QTemporaryDir dir;
  std::string error;
  ASSERT_TRUE(book->Save(dir.filePath("c.xlsx").toStdString(), error)) << error;
  auto cached = [&](const Chart& c) {
    return std::string(book->Parts().Xml(c.PartName())->select_node(
        "//*[local-name()='val']//*[local-name()='pt'][@idx='4']/*[local-name()='v']").node().text().get());
  };
  EXPECT_EQ(std::stod(cached(copied)), 100);
  EXPECT_EQ(std::stod(cached(chart)), 9);
  // Deleted, a chart object takes its part along.
  copy.ChartObjects("グラフ 1").Delete();
  EXPECT_FALSE(book->Parts().Has(copied.PartName()));
  EXPECT_TRUE(book->Parts().Has(chart.PartName()));
}
