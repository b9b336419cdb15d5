// The drawing window's view rectangles and window state: engine state that
// the drawing file keeps, so it lives beside the store.
#pragma once

#include <array>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// 0 previous view, 1 paper outline, 2 figure extents, 3 pan start,
// 4 spare, 5 current view, 6 canvas placement.
extern std::array<ViewRect, 7> ViewRects;
// 0 normal, 1 minimised, 2 maximised.
extern i16 DrawWindowState;

}  // namespace Cad
}  // namespace Tessaly
