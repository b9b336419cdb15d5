// Forms 01 and 02: one job on two sheet layouts.
#include "tessaly/asbuilt/report_form01_02.h"

#include <algorithm>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"

namespace Tessaly {
namespace Dekigata {
namespace {

using spreadsheet::Worksheet;

// Where a form puts things; k is a spec row 1-5.
struct Layout {
  // Decides what the column numbers alone cannot. Form 01 has a single station column, swaps a
  // placeholder for a new chart and adds the unit to a template text, while form 02 has a station
  // column in each block and keeps the template's chart.
  bool form01;
  int headingRow, headingCol;
  int firstTitleRow, labelCol, valueCol;
  // Block k starts blockWidth columns after block k-1, and design, measured and difference stand
  // side by side from designOffset on. Spec 3 of form 01 has them in columns 9, 10 and 11; in form
  // 02 its block starts with the station in column 9 and they follow in 10, 11 and 12.
  int firstBlockCol, blockWidth, designOffset;  // design column within the block
  int specNameRow, specNameOffset;
  int unitRow, unitOffset;
  int toleranceRow, toleranceOffset;
  int firstStationRow;
  const char* chartTitle;

  int BlockCol(int k) const { return firstBlockCol + blockWidth * (k - 1); }
  int DesignCol(int k) const { return BlockCol(k) + designOffset; }
  int DifferenceCol(int k) const { return DesignCol(k) + 2; }
  // The chart takes its categories from here. In form 02 this is block 1's station column; the
  // other blocks repeat the same names.
  int StationCol() const { return form01 ? 2 : 1; }
};

constexpr Layout kForm01{true, 2, 9, 5, 8, 10, 3, 3, 0, 12, 0, 13, 0, 13, 1, 15, "工程能力図 規格値 "};
constexpr Layout kForm02{false, 1, 5, 3, 1, 3, 1, 4, 1, 20, 1, 21, 1, 22, 1, 24, "工程能力図"};

std::string Column(int col) { return spreadsheet::ColumnName(col); }

std::string Text(const spreadsheet::Range& cell) { return spreadsheet::ValueText(cell.GetValue()); }

// The steps depend on their order: places are read before the shapes are deleted, rows are
// inserted before anything is written at or below the station rows, and the difference formulas
// stand before the statistics look for them and the chart takes them as its source.
void WriteSheet(Worksheet& sheet, const SheetJob& job, const Layout& L) {
  const ReportInput& input = job.Input;
  const ChartData& data = input.Chart;
  const int s = job.SheetIndex;
  const int specCount = FilledSpecCount(input, s), stationCount = FilledStationCount(input, s);
  // One grid row is not a station, so 21 grid rows give 20 stations. The clamp keeps an empty grid
  // at 0 instead of -1.
  const int gridStations = std::clamp(input.StationGridRows - 1, 0, MaxStationRows);
  const int T = L.firstStationRow;

  // 1. The placeholders' places; form 02 keeps its chart under the name "グラフ".
  spreadsheet::Shape sketchPlace = sheet.Shapes("略図");
  // Read while the shape still exists; the picture pasted later takes over this place. The
  // placeholder goes even when there is no sketch.
  const double sketchTop = sketchPlace.Top(), sketchLeft = sketchPlace.Left(), sketchWidth = sketchPlace.Width();
  double chartLeft = 0, chartTop = 0, chartWidth = 0, chartHeight = 0;
  if (L.form01) {
    spreadsheet::Shape chartPlace = sheet.Shapes("グラフ");
    chartLeft = chartPlace.Left();
    chartTop = chartPlace.Top();
    chartWidth = chartPlace.Width();
    chartHeight = chartPlace.Height();
    sheet.Shapes("略図").Delete();
    sheet.Shapes("グラフ").Delete();
  } else {
    // The chart is reached by index here, so it must be named before the deletion below can shift
    // the indexes. Step 10 finds it by this name.
    sheet.Shapes(2).SetName("グラフ");
    sheet.Shapes("略図").Delete();
  }

  // 2. The sketch.
  if (!job.Sketch.empty()) PasteSketchPicture(sheet, job.Sketch, 1, 1, "略図", sketchLeft, sketchTop, sketchWidth, false);

  // 3.-4. Heading and the ticked title rows.
  sheet.Cells(1, 1).Select();
  sheet.Cells(1, 1).ClearContents();
  sheet.Cells(L.headingRow, L.headingCol).SetValue(input.Heading);
  for (int i = 0; i < TitleRows; ++i) {
    const TitleRow& title = input.Titles[size_t(i)];
    if (!title.Printed) continue;
    sheet.Cells(L.firstTitleRow + i, L.labelCol).SetValue(title.Label);
    sheet.Cells(L.firstTitleRow + i, L.valueCol).SetValue(title.Value);
  }

  // 5. Spec header.
  for (int k = 1; k <= specCount; ++k)
    sheet.Cells(L.specNameRow, L.BlockCol(k) + L.specNameOffset).SetValue(data.SpecData(s, k, 1));
  for (int k = 1; k <= specCount; ++k) {
    const std::string& unit = data.SpecData(s, k, 4);
    spreadsheet::Range unitCell = sheet.Cells(L.unitRow, L.BlockCol(k) + L.unitOffset);
    // Form 02 writes the unit alone, even an empty one. Form 01 puts it in brackets behind the
    // text already in the cell, and leaves that text as it is when there is no unit.
    if (!L.form01) unitCell.SetValue(unit);
    else if (!unit.empty()) unitCell.SetValue(Text(unitCell) + "(" + unit + ")");
    sheet.Cells(L.toleranceRow, L.BlockCol(k) + L.toleranceOffset)
        .SetValue(ToleranceText(data.SpecData(s, k, 2), data.SpecData(s, k, 3)));
  }

  // 6. The template's one station row becomes the grid's; the new rows
  // follow it, so they take its format.
  if (gridStations > 1) sheet.InsertRows(T + 1, gridStations - 1);

  // Blocks of specs not in use keep no headings of the template, and get no
  // values: they print blank.
  const int lastHeaderRow = L.firstStationRow - 1;
  // For an unused spec 5 of form 01 this clears columns 15 to 17 in rows 12 to 14.
  for (int k = specCount + 1; k <= MaxSpecRows; ++k)
    sheet.GetRange(Column(L.BlockCol(k)) + std::to_string(L.specNameRow) + ":" + Column(L.BlockCol(k) + L.blockWidth - 1) +
                   std::to_string(lastHeaderRow))
        .ClearContents();

  // 7. Station rows.
  const int blocks = specCount;
  for (int r = 1; r <= stationCount; ++r) {
    const int row = T + r - 1;
    const std::string& station = data.StationData(s, r, 1);
    if (L.form01) sheet.Cells(row, L.StationCol()).SetValue(station);
    for (int k = 1; k <= blocks; ++k) {
      if (!L.form01) sheet.Cells(row, L.BlockCol(k)).SetValue(station);
      const int design = L.DesignCol(k), measured = design + 1, difference = design + 2;
      spreadsheet::Range designCell = sheet.Cells(row, design), measuredCell = sheet.Cells(row, measured),
                         differenceCell = sheet.Cells(row, difference);
      designCell.SetValue(data.StationData(s, r, DesignColumn(k)));
      measuredCell.SetValue(data.StationData(s, r, MeasuredColumn(k)));
      measuredCell.SetFontColorIndex(3);
      differenceCell.SetFontColorIndex(3);
      // Only a station with a difference in the chart data gets a formula, so the other cells stay
      // empty and step 9 can tell whether a spec has differences at all.
      if (!data.StationData(s, r, DifferenceColumn(k)).empty()) {
        // CalcType 0 gives design minus measured, any other value measured minus design. In row 15
        // of form 01, spec 1 gets "=C15-D15" or "=D15-C15".
        const int a = job.CalcType == 0 ? design : measured, b = job.CalcType == 0 ? measured : design;
        differenceCell.SetValue("=" + Column(a) + std::to_string(row) + "-" + Column(b) + std::to_string(row));
      }
      for (spreadsheet::Range* cell : {&designCell, &measuredCell, &differenceCell})
        cell->SetHorizontalAlignment(spreadsheet::xl::HAlignRight);
    }
  }

  // 8. Number formats of the value columns.
  const int lastRow = T + std::max(gridStations, 1) - 1;
  if (input.DigitFormat != "0" && specCount > 0) {
    // In form 01 the value columns of all specs touch, so one range covers them. In form 02 a
    // station column stands between the blocks and must not take the number format, so each block
    // is set by itself.
    if (L.form01) {
      sheet.GetRange(Column(L.DesignCol(1)) + std::to_string(T) + ":" + Column(L.DifferenceCol(specCount)) +
                     std::to_string(lastRow))
          .SetNumberFormat(input.DigitFormat);
    } else {
      for (int k = 1; k <= specCount; ++k)
        sheet.GetRange(Column(L.DesignCol(k)) + std::to_string(T) + ":" + Column(L.DifferenceCol(k)) +
                       std::to_string(lastRow))
            .SetNumberFormat(input.DigitFormat);
    }
  }

  // 9. Statistics under the table for specs with a difference.
  const int S = T + std::max(gridStations, 1);
  for (int k = 1; k <= specCount && stationCount > 0; ++k) {
    if (sheet.Cells(L.specNameRow, L.BlockCol(k) + L.specNameOffset).GetValue().IsEmpty()) continue;
    const int col = L.DifferenceCol(k);
    bool any = false;
    // Without this test AVERAGE over a column of empty cells would show a division error.
    for (int row = T; row < T + stationCount && !any; ++row) any = !sheet.Cells(row, col).GetValue().IsEmpty();
    if (!any) continue;
    // Ends at the last filled station, not at the end of the grid.
    const std::string range = Column(col) + std::to_string(T) + ":" + Column(col) + std::to_string(T + stationCount - 1);
    const char* functions[] = {"=AVERAGE(", "=MAX(", "=MIN("};
    for (int i = 0; i < 3; ++i) {
      spreadsheet::Range cell = sheet.Cells(S + i, col);
      // Only the average of form 02 is set to whole numbers first; a DigitFormat other than "0"
      // replaces that two lines down.
      if (i == 0 && !L.form01) cell.SetNumberFormat("0");
      cell.SetValue(std::string(functions[i]) + range + ")");
      if (input.DigitFormat != "0") cell.SetNumberFormat(input.DigitFormat);
    }
  }

  // Form 02 labels its statistics in every block; unused blocks lose them.
  if (!L.form01)
    for (int k = specCount + 1; k <= MaxSpecRows; ++k)
      sheet.GetRange(Column(L.BlockCol(k)) + std::to_string(S) + ":" + Column(L.BlockCol(k)) + std::to_string(S + 2))
          .ClearContents();

  // 10. The line chart of the differences over the stations.
  const int headerRow = T - 1, endRow = headerRow + stationCount;
  std::string source = Column(L.StationCol()) + std::to_string(headerRow) + ":" + Column(L.StationCol()) +
                       std::to_string(endRow);
  std::string lastUnit;
  for (int k = 1; k <= specCount; ++k) {
    const int col = L.DifferenceCol(k);
    source += "," + Column(col) + std::to_string(headerRow) + ":" + Column(col) + std::to_string(endRow);
    // The last spec with a unit wins, and its unit closes the chart title of form 01.
    if (!data.SpecData(s, k, 4).empty()) lastUnit = data.SpecData(s, k, 4);
  }
  // The rectangle for form 01 was saved before its placeholder was deleted; form 02 gets back the
  // chart renamed in step 1.
  spreadsheet::ChartObject chartObject =
      L.form01 ? sheet.AddChartObject(chartLeft, chartTop, chartWidth, chartHeight) : sheet.ChartObjects("グラフ");
  spreadsheet::Chart chart = chartObject.GetChart();
  spreadsheet::ChartWizardArgs args;
  args.source = sheet.GetRange(source);
  args.gallery = spreadsheet::xl::GalleryLine;
  args.plotBy = spreadsheet::xl::ByColumns;
  args.categoryLabels = 1;
  args.seriesLabels = 1;
  args.hasLegend = true;
  // In form 01, D13 is the cell where step 5 wrote the tolerance of spec 1, so the title carries
  // that tolerance.
  args.title = L.form01 ? L.chartTitle + Text(sheet.GetRange("D13")) + lastUnit : L.chartTitle;
  args.categoryTitle = "";
  args.valueTitle = "設計値との差";
  chart.ChartWizard(args);
  if (L.form01) {
    chartObject.SetName("グラフ");
    chart.SetChartAreaFontSize(9);
    chart.Axes(spreadsheet::xl::Value).SetTitleOrientation(spreadsheet::xl::Vertical);
  }

  // 11.
  SymmetricValueAxis(chartObject, 0, job.Scales);
}

}  // namespace

void WriteSheetForm01(Worksheet& sheet, const SheetJob& job) { WriteSheet(sheet, job, kForm01); }
void WriteSheetForm02(Worksheet& sheet, const SheetJob& job) { WriteSheet(sheet, job, kForm02); }

}  // namespace Dekigata
}  // namespace Tessaly
