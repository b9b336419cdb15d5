// Where the station editor goes: the design value of a clicked station column, the
// box a picked cell focuses, and the design value after the one just committed.
#pragma once

#include <array>
#include <string>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

// Spec (1-5) of a station grid column; columns 0-4 give spec 1.
int SpecOfStationColumn(int column);

enum class StationBox { Station, Design, Measured };
// The box a picked cell puts the focus on: the station box while the row
// has no name, the measured box on a measured column, else the design box.
StationBox BoxForPickedColumn(int column, bool stationNamed);

// After Enter in the measured box of spec k (1 to lastSpec): the next spec
// up to lastSpec whose header names it, 0 when there is none.
int NextNamedSpec(int k, int lastSpec, const std::array<std::string, SpecRowSlots>& headerNames);

}  // namespace Dekigata
}  // namespace Tessaly
