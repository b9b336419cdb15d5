#include "tessaly/store/cad_state.h"

namespace Cad {

CommandState Cmd;
Modes Mode;
ModeChecks Checks;
BandState Bands;
PointerState Pointer;
ViewScale View;
ChangeFlags Changes;
PaletteState Palette;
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
  ViewRects.fill(ViewRect{});
  DrawWindowState = 2;
}

}  // namespace Cad
