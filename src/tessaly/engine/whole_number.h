// Typed and stored numbers as the 16-bit whole numbers the tools keep.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Rounded half to even, held at the ends of the 16-bit range; 0 for no number.
i16 ToInt16(double value);

}  // namespace Cad
}  // namespace Tessaly
