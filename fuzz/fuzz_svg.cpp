// The SVG open over any bytes: read into a new drawing as the File menu's
// command does, fitted to the window and drawn.
#include "fuzz_support.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/engine/view.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/store/svg_import.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEditor();
  const std::string path = fuzz::WriteFile("Temp/In.svg", {reinterpret_cast<const char*>(data), size});
  if (!FileNew() || !DrawForm) return 0;
  Cad::LoadColorSettings();
  if (Cad::ImportSvg(path)) Cad::ZoomExtents();
  fuzz::CloseDrawing();
  return 0;
}
}  // namespace Tessaly
