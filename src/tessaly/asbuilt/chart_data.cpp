/*
 * Keeps a chart's texts in two flat arrays and works out how many station rows a form type gets.
 * The accessors turn sheet, row and column into one position, and the row clearing goes through
 * them. Both row-count functions look forms up through FormOf, so an unknown index counts as the
 * first form.
 */
#include "tessaly/asbuilt/chart_data.h"

#include <cmath>

#include "tessaly/engine/whole_number.h"

namespace Tessaly {
namespace Dekigata {

namespace {
// Sheet 1, row 2, column 3 gives (1 * 6 + 2) * 5 + 3 = 43.
std::size_t SpecIndex(int s, int r, int c) { return (std::size_t(s) * SpecRowSlots + r) * SpecColumns + c; }
std::size_t StationIndex(int s, int r, int c) { return (std::size_t(s) * StationRowSlots + r) * StationColumns + c; }
}  // namespace

ChartData::ChartData()
    : Specs(std::size_t(SheetSlots) * SpecRowSlots * SpecColumns),
      Stations(std::size_t(SheetSlots) * StationRowSlots * StationColumns) {}

// at() checks the flat position only, so callers must keep each index within its own slots: column
// 5 would land on the next row's column 0.
std::string& ChartData::SpecData(int s, int r, int c) { return Specs.at(SpecIndex(s, r, c)); }
const std::string& ChartData::SpecData(int s, int r, int c) const { return Specs.at(SpecIndex(s, r, c)); }
std::string& ChartData::StationData(int s, int r, int c) { return Stations.at(StationIndex(s, r, c)); }
const std::string& ChartData::StationData(int s, int r, int c) const { return Stations.at(StationIndex(s, r, c)); }

// A negative fromRow starts at row 0; one past MaxSpecRows clears nothing.
void ChartData::ClearSpecRows(int sheet, int fromRow) {
  for (int r = std::max(fromRow, 0); r <= MaxSpecRows; ++r)
    for (int c = 1; c < SpecColumns; ++c) SpecData(sheet, r, c).clear();
}

void ChartData::ClearStationRows(int sheet, int fromRow) {
  for (int r = std::max(fromRow, 0); r <= MaxStationRows; ++r)
    for (int c = 1; c < StationColumns; ++c) StationData(sheet, r, c).clear();
}

const std::array<FormType, FormTypeCount> FormTypes = {{
    {"ﾌｫｰﾑ01", 8, 5, 14, 20, true, true},
    {"ﾌｫｰﾑ02", 8, 5, 9, 20, true, true},
    {"ﾌｫｰﾑ03", 8, 5, 9, 9, false, true},
    {"ﾌｫｰﾑ04", 1, 4, 0, 50, true, false},
    {"ﾌｫｰﾑ05", 1, 5, 0, 300, true, false},
}};

const FormType& FormOf(int index) { return FormTypes[index >= 0 && index < FormTypeCount ? index : 0]; }

// For form 04 a box of 60 gives 50 and 0 gives 1; form 01 gives 14 whatever the box holds.
i16 SetupStationRows(int formIndex, double maxRowBox) {
  const FormType& f = FormOf(formIndex);
  if (f.SetupStationRows > 0) return f.SetupStationRows;
  const i16 n = Cad::ToInt16(maxRowBox);
  if (n <= 0) return 1;
  return n > f.LargestStationRows ? f.LargestStationRows : n;
}

i16 ClampMaxRowEntry(int formIndex, double typed) {
  // The box's own limit is 20 for every form but 04 and 05 (form 03's box is off).
  const i16 largest = formIndex >= 3 ? FormOf(formIndex).LargestStationRows : 20;
  // For form 05, 0 becomes 9 and 400 becomes 300.
  if (typed < 1) return 9;
  if (typed > largest) return largest;
  return Cad::ToInt16(typed);
}

}  // namespace Dekigata
}  // namespace Tessaly
