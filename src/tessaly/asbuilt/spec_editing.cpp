/*
 * Writes the text of a spec row's boxes into the chart when they are left; both methods pass one
 * range check first, so nothing lands outside the spec rows and columns.
 */
#include "tessaly/asbuilt/spec_editing.h"

#include "common/calsub.h"
#include "tessaly/asbuilt/number_rules.h"

namespace Tessaly {
namespace Dekigata {

namespace {
bool InChart(const ChartData* data, int row, int column) {
  return data && row > 0 && row <= MaxSpecRows && column >= 1 && column < SpecColumns;
}
}  // namespace

bool SpecEditor::LeaveText(int row, int column, std::string_view text, bool enter) {
  if (!InChart(Data, row, column) || (!enter && !text.empty())) return false;
  Data->SpecData(Sheet, row, column) = std::string(text);
  return true;
}

SpecEditor::Limit SpecEditor::LeaveLimit(int row, int column, std::string_view upperBox, std::string_view lowerBox,
                                         bool enter) {
  Limit l;
  const std::string_view box = column == 3 ? lowerBox : upperBox;
  l.Box = std::string(box);
  if (column == 3 && LowerAboveUpper(lowerBox, upperBox)) {
    // Returning before the store leaves the chart's old limit in place.
    l.Refused = true;
    l.Message = UpperLimitMessage(upperBox);
    return l;
  }
  if (!box.empty()) {
    const std::string number = CalSub::GeneralText(CalSub::LeadingNumber(box));
    if (enter) l.Box = number;
    l.Shown = number;
  }
  // "5 mm" is stored as 5 after Enter, as typed without it; outside the chart the result is only
  // returned.
  if (InChart(Data, row, column)) Data->SpecData(Sheet, row, column) = l.Box;
  return l;
}

}  // namespace Dekigata
}  // namespace Tessaly
