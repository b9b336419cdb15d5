// Taking a selected item off the canvas's persistent image before it
// changes, and drawing it back afterwards, as the editing operations do.
#pragma once

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// A chain goes from its first segment on. Both its dotted highlight and its
// own look are painted over, so no dot of a dashed or wide figure stays.
inline void EraseEntityFromCanvas(i16 index) {
  DrawEntity(index, Palette.ColorRoles[0], 1, "点線");
  DrawEntity(index, Palette.ColorRoles[0], 1, "");
}

inline void EraseTextFromCanvas(i16 index) {
  DrawTextOnCanvas(index, Palette.ColorRoles[0], 2, 1);
  DrawTextOnCanvas(index, Palette.ColorRoles[0], 0, 1);
}

inline void DrawEntityInOwnColor(i16 index) { DrawEntity(index, Entities[index].Color, 1, ""); }
inline void DrawTextInOwnColor(i16 index) { DrawTextOnCanvas(index, Texts[index].Color, 0, 1); }

}  // namespace Cad
}  // namespace Tessaly
