// Forms 04 and 05 of the as-built report: the seven builders the driver
// runs in order, and the form data they hand on to each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/report_helpers.h"
#include "tessaly/asbuilt/report_input.h"

namespace Tessaly {
namespace Dekigata {

// What one report of form 04 or 05 works on: the chart window's snapshot,
// the chart-scale memory and the names and formats the builders pass on.
struct Form0405Report {
  Form0405Report(const ReportInput& in, ChartScaleMemory& scales, bool form05) : In(in), Scales(scales), Form05(form05) {}
  const ReportInput& In;
  ChartScaleMemory& Scales;
  bool Form05;
  // Index 1 on: every worksheet's name in workbook order, then empty texts
  // up to index 63 at least; it grows with the workbook.
  std::vector<std::string> ReportSheetNames;
  // 1 design values, 2 measured values (the same), 3 differences.
  std::array<std::string, 4> ReportNumberFormats;
  std::array<std::int32_t, 6> ChartMarkerStyles{};

  const std::string& Spec(int row, int column) const { return In.Chart.SpecData(0, row, column); }
  const std::string& Station(int row, int column) const { return In.Chart.StationData(0, row, column); }
  // Spec rows of the form: 4 in form 04, 5 in form 05.
  int SpecRows() const { return Form05 ? 5 : 4; }
  bool Named(int specRow) const { return !Spec(specRow, 1).empty(); }
  // ReportSheetNames(i), the empty text past its end.
  const std::string& SheetName(int i) const;
  // The first index from `from` on whose name is empty or contains `part`.
  int FirstSheetWith(int from, const std::string& part) const;
};

inline constexpr const char* SummarySheet = "測定結果総括表";

// The seven steps of a report in the driver's order with the counts of
// sheet 1; a refused call ends only the step that made it. The outcomes
// of the steps, in order.
std::vector<spreadsheet::Outcome> WriteForm0405(spreadsheet::Workbook& book, i16 calcType, i16 pasteSketch,
                                                const std::string& sketchEmf, Form0405Report& r);

// Result lists: the sketch, the sheets and the list pages.
void PlaceSketch(spreadsheet::Workbook& book, i16 pasteSketch, const std::string& emf);
void SetUpSheets(spreadsheet::Workbook& book, int stationCount, Form0405Report& r);
void WriteResultLists(spreadsheet::Workbook& book, i16 calcType, int specCount, int stationCount, Form0405Report& r);
// The tolerance text of spec row k under a result list's spec name.
std::string SpecTolerance(const Form0405Report& r, int k);

// Result summary on "測定結果総括表".
void WriteResultSummary(spreadsheet::Workbook& book, int specCount, int stationCount, Form0405Report& r);

// Capability charts, and the plot-area rules the control charts share.
void WriteCapabilityCharts(spreadsheet::Workbook& book, int stationCount, Form0405Report& r);
enum class ChartKind { Capability04, Capability05, Control04, Control05 };
// A remembered scale value as the axis takes it: the single-precision
// number's own decimal (0.05, not 0.0500000007).
double AxisValue(float remembered);

// A chart sheet's own copy of the stations (names in AA, values from AB on,
// stations from row 4): the value cells after the n filled stations up to
// lastRow emptied, so that every spreadsheet program leaves them out of
// the chart (LibreOffice draws the template's #N/A as zero).
void EmptyStationCopyPast(spreadsheet::Worksheet& sheet, int n, int lastRow, int valueColumns);
// Left offset of the plot area by the length of the axis maximum's text.
double PlotLeftOffset(ChartKind kind, float axisMax, const std::string& digitFormat);
// Chart object over its layout range, the plot area sized by the widest
// station name (half-width units).
void PlaceChart(ChartKind kind, spreadsheet::ChartObject& chart, const spreadsheet::Range& layout, double rowHeight,
                double leftOffset, int nameWidth);

// Control charts.
void WriteControlCharts(spreadsheet::Workbook& book, int specCount, int stationCount, Form0405Report& r);

// Frequency tables.
void WriteFrequencyTables(spreadsheet::Workbook& book, int specCount, int stationCount, Form0405Report& r);

// The grid of one frequency table: its first value and spacing.
struct FrequencyGrid {
  double Start = 0;
  double Spacing = 0;
};
// spans: 20 (form 04) or 28 (form 05, which also puts zero on an odd row).
FrequencyGrid ChooseFrequencyGrid(float baseStep, float hi, float lo, int spans, bool zeroOnOddRow);

}  // namespace Dekigata
}  // namespace Tessaly
