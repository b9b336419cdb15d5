#include "tessaly/engine/whole_number.h"

#include <cmath>
#include <limits>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

i16 ToInt16(double value) {
  if (!std::isfinite(value)) return 0;
  const double r = std::nearbyint(value);  // the default mode rounds halves to even
  if (r > std::numeric_limits<i16>::max()) return std::numeric_limits<i16>::max();
  if (r < std::numeric_limits<i16>::min()) return std::numeric_limits<i16>::min();
  return static_cast<i16>(r);
}

}  // namespace Cad
}  // namespace Tessaly
