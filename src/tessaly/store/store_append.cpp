/*
 * Checks numbers for single precision and writes entities and texts into the next slot of the
 * store. Appended slots count from 1, which leaves 0 free as the answer for nothing stored.
 */
#include "tessaly/store/store_append.h"

#include <cmath>
#include <algorithm>
#include <limits>

#include "tessaly/store/cad_store.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// A comparison with NaN is false, so NaN is refused here too.
bool FitsStore(double v) { return std::fabs(v) <= double(std::numeric_limits<float>::max()); }

// The test must come first: converting a double outside the float range is undefined in C++.
float StoreFloat(double v) { return FitsStore(v) ? static_cast<float>(v) : std::numeric_limits<float>::quiet_NaN(); }

bool FiniteGeometry(const EntityGeometry& g) {
  for (float v : {g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3})
    if (!std::isfinite(v)) return false;
  return true;
}

bool FiniteText(const TextRecord& t) {
  for (float v : {t.X, t.Y, t.Height, t.Width, t.Size})
    if (!std::isfinite(v)) return false;
  return true;
}

i16 AppendEntity(const EntityRecord& e, const EntityGeometry& g) {
  // One less than the array size, because slot 0 is not handed out.
  const int slots = std::min<int>(MaxEntitySlots, int(Entities.size()) - 1);
  if (EntityCount < 0 || EntityCount >= slots || !FiniteGeometry(g)) return 0;
  // Raised only after the checks, so a refused entity leaves the count untouched.
  const i16 n = ++EntityCount;
  Entities[n] = e;
  EntityGeom[n] = g;
  EntityFlags[n].clear();
  return n;
}

i16 AppendText(const TextRecord& t) {
  const int slots = std::min<int>(MaxTextSlots, int(Texts.size()) - 1);
  if (TextCount < 0 || TextCount >= slots || !FiniteText(t)) return 0;
  const i16 n = ++TextCount;
  Texts[n] = t;
  TextFlags[n].clear();
  return n;
}

}  // namespace Cad
}  // namespace Tessaly
