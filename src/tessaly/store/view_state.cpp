#include "tessaly/store/view_state.h"

namespace Cad {

std::array<ViewRect, 7> ViewRects{};
i16 DrawWindowState = 2;

}  // namespace Cad
