/*
 * Applies the station editor's actions to one sheet of the chart: it fills the boxes, checks and
 * stores what is typed, and says where the focus goes next. Values are kept as text, and the digit
 * format is applied only when a cell is shown. Methods that read or write a single cell check
 * chart, row and spec first.
 */
#include "tessaly/asbuilt/station_editing.h"

#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/station_moves.h"

namespace Tessaly {
namespace Dekigata {

StationBoxes StationEditor::Boxes(int row, int spec) const {
  StationBoxes b;
  if (!Data || row <= 0 || row > MaxStationRows) return b;
  b.Station = Data->StationData(Sheet, row, 1);
  if (spec < 1 || spec > MaxSpecRows) return b;
  b.Design = Data->StationData(Sheet, row, DesignColumn(spec));
  b.Measured = Data->StationData(Sheet, row, MeasuredColumn(spec));
  b.Gap = GapText(row, spec);
  return b;
}

std::string StationEditor::Shown(int row, int column) const {
  if (!Data || row <= 0 || row > MaxStationRows || column < 0 || column >= StationColumns) return {};
  const std::string& text = Data->StationData(Sheet, row, column);
  // Columns 0 and 1 pass through unformatted, and an empty cell stays blank.
  if (column <= 1 || text.empty()) return text;
  return FormatByDigits(text, DigitFormat);
}

std::string StationEditor::ProposedDesign(int row, int spec, std::string_view designBox) const {
  // Row 1 has no station above it to copy from, so it gets its own box text back.
  if (!Data || !designBox.empty() || row <= 1 || row > MaxStationRows || spec < 1 || spec > MaxSpecRows) return std::string(designBox);
  if (Data->StationData(Sheet, row, 1).empty()) return {};
  return Data->StationData(Sheet, row - 1, DesignColumn(spec));
}

StationEditor::Commit StationEditor::LeaveValue(int row, int spec, bool measured, std::string_view designBox,
                                                std::string_view measuredBox, std::string_view lowerLimit) {
  Commit c;
  const std::string_view typed = measured ? measuredBox : designBox;
  // Tested before anything is written, so a refusal leaves the stored value and its difference as
  // they were.
  if (BelowLowerLimit(typed, lowerLimit)) {
    c.Refused = true;
    c.Message = LowerLimitMessage(lowerLimit);
    return c;
  }
  c.Stored = StoredValueText(typed);
  // Both box texts go in, not the stored values, so the box that was not left must be passed with
  // its current text.
  c.Difference = DifferenceText(designBox, measuredBox, MeasuredMinusDesign);
  if (!Data || row <= 0 || row > MaxStationRows || spec < 1 || spec > MaxSpecRows) return c;
  Data->StationData(Sheet, row, measured ? MeasuredColumn(spec) : DesignColumn(spec)) = c.Stored;
  Data->StationData(Sheet, row, DifferenceColumn(spec)) = c.Difference;
  return c;
}

bool StationEditor::LeaveStation(int row, std::string_view name, bool enter) {
  if (!Data || row <= 0 || row > MaxStationRows || (!enter && !name.empty())) return false;
  Data->StationData(Sheet, row, 1) = std::string(name);
  return true;
}

StationEditor::Move StationEditor::AfterMeasured(int row, int spec, int lastSpec, int lastRow,
                                                 const std::array<std::string, SpecRowSlots>& headerNames) const {
  Move m;
  if (spec >= lastSpec) {
    // After the last spec the grid goes back to spec 1 and on to the next row.
    m.ScrollBack = true;
    if (row >= lastRow) {
      m.To = Next::TabStrip;
      return m;
    }
    // With five specs, Enter in spec 5 of row 3 leads to the station box of row 4, spec 1.
    m = {Next::StationBox, row + 1, 1, true};
    return m;
  }
  if (const int next = NextNamedSpec(spec, lastSpec, headerNames); next > 0) return {Next::NextSpec, row, next, false};
  // No later spec is named and no row follows: the move is Stay, with Row and Spec left at 0.
  if (row >= lastRow) return m;
  return {Next::StationBox, row + 1, 1, false};
}

std::string StationEditor::GapText(int row, int spec) const {
  if (spec < 1 || spec > MaxSpecRows) return {};
  return Shown(row, DifferenceColumn(spec));
}

void StationEditor::Recalculate(int stationRows, int specRows) {
  if (Data) RecalcDifferences(*Data, stationRows, specRows, MeasuredMinusDesign);
}

std::string TextOutsideSelection(std::string_view text, int selectionStart, int selectionLength) {
  if (selectionStart < 0 || selectionLength <= 0 || std::size_t(selectionStart) >= text.size()) return std::string(text);
  std::string out(text.substr(0, std::size_t(selectionStart)));
  // Widening before the sum keeps a large length from overflowing int. "12.34" with start 2 and
  // length 1 gives "1234"; an end past the text drops the whole tail.
  const std::size_t end = std::size_t(selectionStart) + std::size_t(selectionLength);
  if (end < text.size()) out += text.substr(end);
  return out;
}

}  // namespace Dekigata
}  // namespace Tessaly
