// Forms 04 and 05: the capability charts, one per named spec, on their
// station table, symmetric about zero, with one scale per spec over all
// pages; and the plot-area rules every chart of the two forms follows.
#include <algorithm>
#include <string>
#include <utility>

#include "common/calsub.h"
#include "spreadsheet/chart.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

using namespace spreadsheet;

namespace {

// Column codes count on from A = 65, so 83 is S with the station names and 86 is V with the
// differences of spec 1. Each further spec lies three columns on: spec 2 is 89, column Y.
constexpr int ColS = 83, ColV = 86;

struct PlotRule {
  std::array<double, 4> offsets;  // by 1-4 characters of the axis maximum
  double plotWidth;               // 0: the width is left alone
  double base, top0, shrink;
};

const PlotRule& RuleOf(ChartKind kind) {
  // Indexed by the value of ChartKind, so the rows must stay in the order of that enum.
  static const PlotRule rules[] = {
      {{16, 12, 8, 4}, 630, 98, 65, 0},
      {{18, 15, 10, 5}, 650, 85, 75, 0},
      {{16, 21, 8, 4}, 0, 158, 65, 5},
      {{18, 15, 10, 5}, 0, 153, 69, 5},
  };
  return rules[int(kind)];
}

// Spec row k's layout range on a capability sheet.
std::string LayoutRange(int k) {
  // The first chart has sixteen rows, the others eight each directly below: spec 2 has rows 22 to
  // 29, spec 5 rows 46 to 53.
  if (k == 1) return "D6:T21";
  return "D" + std::to_string(8 * k + 6) + ":T" + std::to_string(8 * k + 13);
}

// The summary's station names and spec k's differences over rows r1-r2.
Range StationSource(Workbook& book, int k, int r1, int r2) {
  const int c = ColV + 3 * (k - 1);
  return book.Sheets(SummarySheet)
      .GetRange(CellName(ColS, r1) + ":" + CellName(ColS, r2) + "," + CellName(c, r1) + ":" + CellName(c, r2));
}

// Symmetric axis, then the placement over spec k's layout range.
void ScaleAndPlace(ChartKind kind, ChartObject& object, Worksheet& sheet, int k, double rowHeight, int nameWidth,
                   Form0405Report& r) {
  // Must come first: the axis maximum read next decides how far right the plot area starts.
  SymmetricValueAxis(object, k, r.Scales);
  const float axisMax = float(object.GetChart().Axes(xl::Value).MaximumScale());
  PlaceChart(kind, object, sheet.GetRange(LayoutRange(k)), rowHeight, PlotLeftOffset(kind, axisMax, r.In.DigitFormat),
             nameWidth);
}

}  // namespace

double AxisValue(float remembered) { return std::stod(CalSub::GeneralText(remembered)); }

void EmptyStationCopyPast(Worksheet& sheet, int n, int lastRow, int valueColumns) {
  constexpr int ColAB = 66 + 26;  // AB in CellName's codes
  // Nothing is left to clear when the stations reach lastRow. With 12 stations, lastRow 23 and 4
  // value columns, AB16:AE23 is emptied; with 20 stations the first row would be 24 and the call
  // returns.
  if (n < 0 || 4 + n > lastRow || valueColumns < 1) return;
  sheet.GetRange(CellName(ColAB, 4 + n) + ":" + CellName(ColAB + valueColumns - 1, lastRow)).ClearContents();
}

// Measures the maximum as text in the given format: 50 with format "0" has two characters, which
// gives 12 for Capability04. A text longer than four characters, or a format not listed here,
// gives 0.
double PlotLeftOffset(ChartKind kind, float axisMax, const std::string& digitFormat) {
  std::string text;
  if (digitFormat == "0") text = CalSub::GeneralText(axisMax);
  else if (digitFormat == "0.0" || digitFormat == "0.00" || digitFormat == "0.000")
    text = CalSub::FormatFixed(double(axisMax), std::int16_t(digitFormat.size() - 2));
  const size_t n = text.size();
  return n >= 1 && n <= 4 ? RuleOf(kind).offsets[n - 1] : 0;
}

void PlaceChart(ChartKind kind, ChartObject& chart, const Range& layout, double rowHeight, double leftOffset, int nameWidth) {
  const PlotRule& rule = RuleOf(kind);
  chart.SetLeft(layout.Left());
  // Half a row higher and one row taller, so the chart reaches half a row beyond its layout range
  // at both ends.
  chart.SetTop(layout.Top() - rowHeight / 2);
  chart.SetHeight(layout.Height() + rowHeight);
  chart.SetWidth(layout.Width());
  PlotArea plot = chart.GetChart().GetPlotArea();
  plot.SetHeight(chart.Height());
  plot.SetLeft(leftOffset);
  if (rule.plotWidth > 0) plot.SetWidth(rule.plotWidth);
  // The bottom edge stays put; long station names push the top up.
  const double height = 5.0 * nameWidth + rule.base;
  // For Capability04 a name width of 6 gives height 128 and top 35, ending at 163. Above a width
  // of 13 the top is held at 0 and the bottom edge moves down instead.
  const double top = std::max(0.0, rule.top0 - 5.0 * nameWidth);
  plot.SetHeight(height - rule.shrink);
  plot.SetTop(top);
  // Set again so that the height has the last word, whatever moving the top did to it.
  plot.SetHeight(height - rule.shrink);
}

void WriteCapabilityCharts(Workbook& book, int stationCount, Form0405Report& r) {
  const int n = stationCount;
  const int specRows = r.SpecRows();
  // Clears the limits of the specs so that none from an earlier report widen this one's scales.
  // Index 0 belongs to the single charts of forms 01 to 03 and is left alone.
  for (int k = 1; k <= specRows; ++k) r.Scales.ChartMax[size_t(k)] = r.Scales.ChartMin[size_t(k)] = 0;

  if (!r.Form05) {
    const int width = StationNameWidth(r.In.Chart, 1, n <= 20 ? 20 : 50, n);
    Worksheet& sheet = book.Sheets("工程能力図");
    sheet.Activate();
    const double h = sheet.GetRange("A14").Height();
    std::array<std::string, 5> names;
    // Names are collected before any chart is deleted, because deleting shifts the indexes used
    // here.
    for (int k = 1; k <= 4; ++k) names[size_t(k)] = sheet.ChartObjects(k).Name();
    // The template's first and third charts trade places.
    std::swap(names[1], names[3]);
    for (int k = 1; k <= 4; ++k) {
      if (!r.Named(k)) continue;
      ChartObject object = sheet.ChartObjects(names[size_t(k)]);
      Chart chart = object.GetChart();
      // Up to 20 stations the chart keeps its source in the template; beyond that it is pointed at
      // the summary sheet, from the header row 3 on. 30 stations give rows 3 to 33.
      if (n > 20) {
        ChartWizardArgs args;
        args.source = StationSource(book, k, 3, n + 3);
        args.valueTitle = "設計値との差";
        chart.ChartWizard(args);
      }
      chart.SetHasTitle(false);
      ScaleAndPlace(ChartKind::Capability04, object, sheet, k, h, width, r);
    }
    for (int k = 1; k <= 4; ++k)
      if (!r.Named(k)) sheet.ChartObjects(names[size_t(k)]).Delete();
    if (n <= 20) EmptyStationCopyPast(sheet, n, 23, 4);
    sheet.GetRange("A1").Select();
    return;
  }

  int p = r.FirstSheetWith(3, "工程能力図");
  // 40 stations make one page and 41 make two. No stations still give one page, since -1 / 40 is 0
  // in integer division.
  const int pages = (n - 1) / 40 + 1;
  std::vector<std::pair<std::string, std::array<std::string, 6>>> made;
  for (int g = 1; g <= pages; ++g) {
    // The pages must stand next to each other in the workbook's order, as the names are simply
    // taken one after another.
    const std::string pageName = r.SheetName(p++);
    const int first = n > 20 ? 40 * (g - 1) + 1 : 1;
    const int width = StationNameWidth(r.In.Chart, first, first + 39, n);
    Worksheet& sheet = book.Sheets(pageName);
    sheet.Activate();
    const double h = sheet.GetRange("A14").Height();
    std::array<std::string, 6> names;
    for (int k = 1; k <= 5; ++k) names[size_t(k)] = sheet.ChartObjects(k).Name();
    made.emplace_back(pageName, names);
    for (int k = 1; k <= 5; ++k) {
      if (!r.Named(k)) continue;
      ChartObject object = sheet.ChartObjects(names[size_t(k)]);
      if (n > 20) {
        ChartWizardArgs args;
        // Page 1 takes rows 3 to 42 of the summary, page 2 rows 43 to 82.
        args.source = StationSource(book, k, 40 * (g - 1) + 3, 40 * (g - 1) + 42);
        object.GetChart().ChartWizard(args);
      }
      ScaleAndPlace(ChartKind::Capability05, object, sheet, k, h, width, r);
      try {
        // Each page overwrites the style of the one before, so the last page with a series
        // decides.
        r.ChartMarkerStyles[size_t(k)] = object.GetChart().SeriesCollection(1).MarkerStyle();
      } catch (const Refused&) {
        // A chart without a series keeps the style it had.
      }
    }
    for (int k = 1; k <= 5; ++k)
      if (!r.Named(k)) sheet.ChartObjects(names[size_t(k)]).Delete();
    if (n <= 20) EmptyStationCopyPast(sheet, n, 23, 5);
    sheet.GetRange("A1").Select();
  }
  if (pages < 2) return;
  // Each page was scaled while later pages were still to come, so its axis may differ from theirs.
  // Now that the limits cover all pages, every page gets the same ones and the charts of a spec
  // can be compared.
  for (const auto& page : made) {
    Worksheet& sheet = book.Sheets(page.first);
    sheet.Activate();
    for (int k = 1; k <= 5; ++k) {
      if (!r.Named(k)) continue;
      Axis axis = sheet.ChartObjects(page.second[size_t(k)]).GetChart().Axes(xl::Value);
      axis.SetMaximumScale(AxisValue(r.Scales.ChartMax[size_t(k)]));
      axis.SetMinimumScale(AxisValue(r.Scales.ChartMin[size_t(k)]));
      axis.SetMajorUnit(AxisValue(r.Scales.ChartMajorUnit[size_t(k)]));
    }
    sheet.GetRange("A1").Select();
  }
}

}  // namespace Dekigata
}  // namespace Tessaly
