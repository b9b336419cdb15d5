// The one way into the store's slots: every writer (commands, copy, the
// imports, the development output) appends through here, so the slot limit,
// the cleared selection marks and the finiteness of what is stored hold for
// all of them. Each caller keeps its own capacity rule and messages.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// True when a value is a number the store's single-precision floats hold:
// finite, and no larger than the largest float (1e308 would become infinity).
bool FitsStore(double v);
// The value in single precision; NaN, which no append takes, when it does not fit.
float StoreFloat(double v);

bool FiniteGeometry(const EntityGeometry& g);
// A text's position and sizes.
bool FiniteText(const TextRecord& t);

// Puts an entity into the next slot with its selection mark cleared; its
// index, or 0 (nothing stored) when every slot is taken or a value is not finite.
i16 AppendEntity(const EntityRecord& e, const EntityGeometry& g);
// The same for a text.
i16 AppendText(const TextRecord& t);

}  // namespace Cad
}  // namespace Tessaly
