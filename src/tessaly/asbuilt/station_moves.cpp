#include "tessaly/asbuilt/station_moves.h"

namespace Tessaly {
namespace Dekigata {

// C++ division and remainder cut towards zero as the window's arithmetic
// does, so the columns left of the first spec still give spec 1.
int SpecOfStationColumn(int column) { return (column - 2) / 3 + 1; }

StationBox BoxForPickedColumn(int column, bool stationNamed) {
  if (!stationNamed) return StationBox::Station;
  return (column - 2) % 3 == 1 ? StationBox::Measured : StationBox::Design;
}

int NextNamedSpec(int k, int lastSpec, const std::array<std::string, SpecRowSlots>& headerNames) {
  for (int next = k + 1; next <= lastSpec && next < SpecRowSlots; ++next)
    if (!headerNames[next].empty()) return next;
  return 0;
}

}  // namespace Dekigata
}  // namespace Tessaly
