// The small routines every sheet builder of the as-built report shares: cell
// names, blank-safe references, counts of filled rows, the measuring step,
// the widest station name and the symmetric value axis with its memory.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "spreadsheet/drawing.h"
#include "spreadsheet/worksheet.h"
#include "tessaly/asbuilt/report_input.h"

namespace Tessaly {
namespace Dekigata {

inline constexpr int ChartSlots = 6;

// The value-axis scale each chart index has reached in this run; forms
// 04/05 give several charts one scale from it.
struct ChartScaleMemory {
  std::array<float, ChartSlots> ChartMax{};
  std::array<float, ChartSlots> ChartMin{};
  std::array<float, ChartSlots> ChartMajorUnit{};
};

// What one sheet builder is handed: the data, the sheet index (0-7), the
// calculation (0 design minus measured, else measured minus design) and
// the sheet's sketch (empty: none to paste).
struct SheetJob {
  const ReportInput& Input;
  int SheetIndex = 0;
  int CalcType = 0;
  const std::string& Sketch;
  ChartScaleMemory& Scales;
};

// Column code 65-90 is A-Z, 91-116 AA-AZ; the row follows: (67, 12) is C12.
std::string CellName(int columnCode, int row);

// A sheet name as a formula names it: always in quotes, quotes doubled, so
// any name the user's data makes stays one reference.
std::string QuotedSheet(std::string_view sheetName);

// =IF('S'!$L$r="","",'S'!$L$r): an empty source shows empty, not 0.
std::string IfBlankFormula(int columnCode, int row, std::string_view sheetName);

// The leading spec (station) rows of a sheet with a name, within the
// grid's rows below its header.
i16 FilledSpecCount(const ReportInput& input, int sheet);
i16 FilledStationCount(const ReportInput& input, int sheet);

// A statistic over cells without its "=": f(cells), except that the mode
// shows "-" where no value repeats instead of an error value.
std::string Statistic(std::string_view function, std::string_view cells);

// The place value of the value's last non-zero digit after rounding to four
// decimals: 12.35 gives 0.01, 1200 gives 100, 0.00004 gives 0.
double MeasurementStep(double value);

// The width in half-width units of sheet 1's longest station name (by
// characters, the first on ties) among rows first to last not above
// rowLimit; double-byte characters count 2.
i16 StationNameWidth(const ChartData& data, int firstRow, int lastRow, int rowLimit);

// The tolerance cell's text of an upper and a lower limit: "±5" when the
// two cancel, else "'" with the signed limits ("'+5  -3"), so that the
// cell keeps it as text.
std::string ToleranceText(std::string_view upper, std::string_view lower);

// The sketch pasted at the cell, named, moved to left and top and given
// the width (its height follows the picture); the outline hidden on asking.
spreadsheet::Shape PasteSketchPicture(spreadsheet::Worksheet& sheet, const std::string& emf, int row, int col,
                                      const std::string& name, double left, double top, double width,
                                      bool hideOutline);

// Makes the chart's value axis symmetric about zero with a major unit that
// divides it evenly, and widens the memory of that chart index. Refused
// for an index outside 0-5.
void SymmetricValueAxis(spreadsheet::ChartObject& chartObject, int chartIndex, ChartScaleMemory& memory);

}  // namespace Dekigata
}  // namespace Tessaly
