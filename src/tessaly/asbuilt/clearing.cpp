/*
 * Empties stored chart texts as the delete dialog's answer asks, handing whole sheets to the
 * chart's own clearing calls and walking the columns itself for a single row.
 */
#include "tessaly/asbuilt/clearing.h"

#include <algorithm>

namespace Tessaly {
namespace Dekigata {

bool ApplyClearAnswer(ChartData& data, ClearPage page, std::string_view answer, int sheet, int row, int specRows) {
  if (answer == "NO") return false;
  auto clearFrom = [&](int s, int from) {
    if (page == ClearPage::Specs) data.ClearSpecRows(s, from);
    else data.ClearStationRows(s, from);
  };
  if (answer == "SINGLE") {
    if (row <= 0) return true;
    if (page == ClearPage::Specs) {
      if (row <= MaxSpecRows)
        for (int c = 1; c < SpecColumns; ++c) data.SpecData(sheet, row, c).clear();
    } else if (row <= MaxStationRows) {
      // With specRows 5 the last column is 16: one for the name, three for each spec. Both bounds
      // keep an odd count inside the row.
      const int last = std::min(3 * std::clamp(specRows, 0, MaxSpecRows) + 1, StationColumns - 1);
      for (int c = 1; c <= last; ++c) data.StationData(sheet, row, c).clear();
    }
  } else if (answer == "ALL") {
    clearFrom(sheet, 1);
  } else if (answer == "ALLSHEET") {
    for (int s = 0; s < UsedSheets; ++s) clearFrom(s, 1);
  }
  return true;
}

}  // namespace Dekigata
}  // namespace Tessaly
