#include "tessaly/development/canvas_protocol.h"

#include <QString>

#include "platform/clock.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Helon {

namespace {
constexpr i16 kKnownPointPick = 21;
constexpr i16 kAreaTablePlacement = 22;

// The command set up as every canvas command of the tool starts.
void BeginCanvasCommand(i16 command, const char* prompt) {
  Cad::BeginDrawCommand();
  DrawCmd = command;
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  Cad::EnablePropertyCombos(false);
  Cad::Ui().SetPrompt(QString::fromUtf8(prompt));
}
}  // namespace

bool PickKnownPoints(const std::function<void(const PickedLine&)>& store) {
  Cad::DrawKnownPointArrow(Cad::ColorRoles[0]);
  BeginCanvasCommand(kKnownPointPick, "'既知点'  始点を指示して下さい。");
  // Another command started meanwhile replaces DrawCmd; the wait goes on
  // until one of them ends (0) or the pick is done (-1).
  platform::PumpEventsUntil([] { return DrawCmd == -1 || DrawCmd == 0; });
  const bool picked = DrawCmd == -1;
  if (picked) store({Cad::RubberBand.X1, Cad::RubberBand.Y1, Cad::RubberBand.X2, Cad::RubberBand.Y2});
  Cad::DrawKnownPointArrow(1);
  Cad::EnablePropertyCombos(true);
  Cad::Ui().SetPrompt(QString());
  DrawCmd = 0;
  Cad::SetCanvasCursor();
  return picked;
}

std::optional<PlacePoint> WaitForPlacement(float width, float height) {
  BeginCanvasCommand(kAreaTablePlacement, "");
  Cad::RubberBand.X2 = width;
  Cad::RubberBand.Y2 = height;
  Cad::Ui().SetPrompt(QString::fromUtf8("'求積表'  配置点を指示して下さい。"));
  SheetPlaceState = 1;
  platform::PumpEventsUntil([] { return SheetPlaceState == 3 || SheetPlaceState == 0; });
  std::optional<PlacePoint> placed;
  if (SheetPlaceState == 3) placed = PlacePoint{Cad::RubberBand.X1, Cad::RubberBand.Y1};
  SheetPlaceState = 0;
  Cad::Ui().SetPrompt(QString());
  Cad::EnablePropertyCombos(true);
  return placed;
}

}  // namespace Helon
