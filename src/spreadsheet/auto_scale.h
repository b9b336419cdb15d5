// The value axis's automatic scale, chosen as a spreadsheet program's
// chart does: zero kept in view when the data lie well away from it, five
// per cent head room, and a major unit of 1, 2 or 5 times a power of ten
// that divides the axis into at most ten parts.
#pragma once

#include <optional>
#include <vector>

namespace spreadsheet {

struct AxisScale {
  double minimum = 0, maximum = 1, majorUnit = 0.2, minorUnit = 0.04;
};

// Fixed parts stay as given; the others are chosen for the data.
struct FixedScale {
  std::optional<double> minimum, maximum, majorUnit, minorUnit;
};

AxisScale AutoScale(const std::vector<double>& values, const FixedScale& fixed = {});

}  // namespace spreadsheet
