// The drawing style of the development outputs and the area table, and the
// tool's unit and decimals, as the settings store holds them.
#pragma once

#include <string>

#include "common/records.h"

namespace Tessaly {
namespace Helon {

struct DevelopmentStyle {
  i16 NumProp = 0;
  i16 RuleColor = 0, AreaColor = 0, OutlineColor = 0, NumberColor = 0, DimColor = 0;
  double TextSize = 0;      // Dialog/DimText
  float AreaTextSize = 0;   // Dialog/AreaText
  std::string KnownPointLayer, OutlineLayer, DimLayer, NumberLayer, RuleLayer, AreaLayer;
  std::string KnownPointColor;
  std::string DimFont;
};

// A colour setting holds the position 1 to 15 in the colour list: 8 on stand
// for the index after it (index 8 is the canvas colour); 0 or another gives 0.
i16 ColorIndexOfPosition(double position);

DevelopmentStyle ReadDrawSettings();

struct UnitAndDecimals {
  double UnitFactor = 1.0;  // 1000 when lengths are entered in metres
  i16 DimDecimals = 0, AreaDecimals = 0;
};
UnitAndDecimals ReadUnitAndDecimals();

}  // namespace Helon
}  // namespace Tessaly
