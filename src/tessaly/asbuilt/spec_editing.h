// The 規格 row editor's rules on the chart: what leaving the name, a limit or
// the unit stores, and the refusal of a lower limit above the upper one.
#pragma once

#include <string>
#include <string_view>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

struct SpecEditor {
  ChartData* Data = nullptr;
  int Sheet = 0;

  // A name or a unit left with Enter is stored; without Enter only an
  // emptied one is. True when something was stored.
  bool LeaveText(int row, int column, std::string_view text, bool enter);

  struct Limit {
    bool Refused = false;
    std::string Message;  // the refusal's text
    std::string Box;      // what the box then holds
    std::string Shown;    // the 規格 grid's text
  };
  // Leaving the upper (column 2) or lower (column 3) limit box with the
  // texts of both boxes: a lower limit above the upper one is refused;
  // after Enter the box takes the general text of its number; the arrays
  // keep the box's text, the grid shows its number.
  Limit LeaveLimit(int row, int column, std::string_view upperBox, std::string_view lowerBox, bool enter);
};

}  // namespace Dekigata
}  // namespace Tessaly
