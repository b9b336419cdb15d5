// Writing a picked text back after the text bar has edited it.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Completes text index, which the caller has just overwritten with the
// working record (text slot 0): unmarked, on the current layer and colour,
// its height the working size, its width by the width rule and its text
// trimmed with the end marker. An index outside the store changes nothing.
void ApplyTextChange(i16 index);

}  // namespace Cad
}  // namespace Tessaly
