/*
 * Defines the engine's shared state groups, and one call that puts them back to their initial
 * values by assigning fresh objects.
 */
#include "tessaly/store/cad_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

CommandState Cmd;
Modes Mode;
ModeChecks Checks;
BandState Bands;
PointerState Pointer;
ViewScale View;
ChangeFlags Changes;
PaletteState Palette;

std::uint32_t FixedPaletteColor(int colorIndex) {
  static constexpr std::uint32_t kFixed[17] = {
      0, 0, Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 0), Rgb(255, 0, 255), Rgb(0, 255, 255), 0,
      Rgb(192, 0, 128), Rgb(192, 128, 64), Rgb(255, 128, 0), Rgb(128, 192, 128), Rgb(0, 128, 255),
      Rgb(128, 64, 255), Rgb(192, 192, 192), Rgb(128, 128, 128)};
  // An index outside 0 .. 16 gives 0, as do entries 0, 1 and 8, so the result alone does not tell
  // a bad index from a colour the canvas decides.
  return colorIndex >= 0 && colorIndex <= 16 ? kFixed[colorIndex] : 0;
}
OutputState Output;
DimensionStyle DimStyle;

void ResetEngineState() {
  Cmd = CommandState{};
  Mode = Modes{};
  Checks = ModeChecks{};
  Bands = BandState{};
  Pointer = PointerState{};
  View = ViewScale{};
  Changes = ChangeFlags{};
  Palette = PaletteState{};
  Output = OutputState{};
  DimStyle = DimensionStyle{};
  // These two are defined outside the groups above, so no fresh object covers them.
  ViewRects.fill(ViewRect{});
  DrawWindowState = 2;
}

}  // namespace Cad
}  // namespace Tessaly
