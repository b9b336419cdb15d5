#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

std::array<ViewRect, 7> ViewRects{};
i16 DrawWindowState = 2;

}  // namespace Cad
}  // namespace Tessaly
