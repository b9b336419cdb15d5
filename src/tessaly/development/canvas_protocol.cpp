/*
 * Runs two canvas commands as blocking calls. Each sets up the shared command state, pumps the
 * event queue until a state value changes, then reads the answer from Cad::Bands.RubberBand. The
 * pick watches DrawCmd and the placement SheetPlaceState. On an answer or a cancel alike, both
 * clear the prompt and turn the property combos back on before they return.
 */
#include "tessaly/development/canvas_protocol.h"

#include <QString>

#include "platform/clock.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace Helon {

namespace {
using Cad::DrawCommand;
using Cad::PlaceState;

// The command set up as every canvas command of the tool starts.
void BeginCanvasCommand(DrawCommand command, const char* prompt) {
  Cad::BeginDrawCommand();
  Cad::Cmd.DrawCmd = command;
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  Cad::EnablePropertyCombos(false);
  Cad::Ui().SetPrompt(QString::fromUtf8(prompt));
}
}  // namespace

bool PickKnownPoints(const std::function<void(const PickedLine&)>& store) {
  Cad::DrawKnownPointArrow(Cad::Palette.ColorRoles[0]);
  BeginCanvasCommand(DrawCommand::KnownPoint, "'既知点'  始点を指示して下さい。");
  // Another command started meanwhile replaces DrawCmd; the wait goes on
  // until one of them ends (0) or the pick is done (-1).
  platform::PumpEventsUntil([] { return Cad::Cmd.DrawCmd == DrawCommand::Answered || Cad::Cmd.DrawCmd == DrawCommand::None; });
  const bool picked = Cad::Cmd.DrawCmd == DrawCommand::Answered;
  if (picked) store({Cad::Bands.RubberBand.X1, Cad::Bands.RubberBand.Y1, Cad::Bands.RubberBand.X2, Cad::Bands.RubberBand.Y2});
  Cad::DrawKnownPointArrow(1);
  Cad::EnablePropertyCombos(true);
  Cad::Ui().SetPrompt(QString());
  Cad::Cmd.DrawCmd = DrawCommand::None;
  Cad::SetCanvasCursor();
  return picked;
}

std::optional<PlacePoint> WaitForPlacement(float width, float height) {
  BeginCanvasCommand(DrawCommand::AreaTablePlacement, "");
  // The rubber band's second point carries the preview size here, not a position; the answer is
  // read from its first point alone.
  Cad::Bands.RubberBand.X2 = width;
  Cad::Bands.RubberBand.Y2 = height;
  Cad::Ui().SetPrompt(QString::fromUtf8("'求積表'  配置点を指示して下さい。"));
  // Must be set before the pump: the state rests at None between placements, and None ends the
  // wait at once as a cancel.
  Cad::Cmd.SheetPlaceState = PlaceState::Waiting;
  platform::PumpEventsUntil([] { return Cad::Cmd.SheetPlaceState == PlaceState::Placed || Cad::Cmd.SheetPlaceState == PlaceState::None; });
  std::optional<PlacePoint> placed;
  if (Cad::Cmd.SheetPlaceState == PlaceState::Placed) placed = PlacePoint{Cad::Bands.RubberBand.X1, Cad::Bands.RubberBand.Y1};
  Cad::Cmd.SheetPlaceState = PlaceState::None;
  Cad::Ui().SetPrompt(QString());
  Cad::EnablePropertyCombos(true);
  return placed;
}

}  // namespace Helon
}  // namespace Tessaly
