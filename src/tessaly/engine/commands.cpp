#include "tessaly/engine/commands.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <functional>

#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "platform/cursor_file.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Cad {

void ResetCommandState() {
  DrawCmd = DrawCommand::None;
  EditCmd = EditCommand::None;
  CmdStep = 0;
  SnapMarkOn = 0;
  PanState = PanStep::Off;
  ZoomWinState = ZoomStep::Off;
  // DimBandDrawn keeps its value: it tells whether the band is on screen.
  LineBandOn = BoxBandOn = CircleBandOn = ArcBandOn = EllipseBandOn = DimBandOn = 0;
  WindowBandOn = DragBandOn = 0;
  SheetPlaceState = PlaceState::None;
  PolySegNo = 0;
  PropChanged = 0;
  PickMode.clear();
  Ui().SetPrompt(QString());
}

// The temporary layer emptied, and the canvas back to persistent drawing
// with the copy pen, as no command needs it.
static void ClearTemporaryLayer() {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  s.AutoRedraw = false;
  s.Cls();
  s.AutoRedraw = true;
  s.DrawMode = platform::PenMode::Copy;
}

void EndDrawCommand() {
  LeavePanMode();
  ClearTemporaryLayer();
  CanvasUi& ui = Ui();
  ui.ReleaseDrawCommands();
  ui.HideValueFields();
  ui.SetEnabled(MenuItem::PicNum, false);
  DrawCmd = DrawCommand::None;
  EnablePropertyCombos(true);
  ResetCommandState();
  SetCanvasCursor();
}

void EndEditCommand() {
  LeavePanMode();
  ClearSelection();
  ClearTemporaryLayer();
  Ui().ReleaseEditCommands();
  Ui().ShowSelectionCount(false);
  ResetCommandState();
  SetCanvasCursor();
}

void ResetViewModeUI() {
  // A pan broken off here would leave the canvas in pixels with its
  // picture gone: the view and command state from before it come back.
  CancelPan();
  CanvasUi& ui = Ui();
  for (MenuItem item : {MenuItem::ViewZoom, MenuItem::ViewMove, MenuItem::ModifiTrim, MenuItem::ModifiExtend,
                        MenuItem::ViewLyrOff1, MenuItem::ViewLyrOff2})
    ui.SetChecked(item, false);
  for (MenuItem item : {MenuItem::PicClose, MenuItem::PicStop, MenuItem::PicUndo}) ui.SetEnabled(item, false);
  ZoomWinState = ZoomStep::Off;
  PanState = PanStep::Off;
  ui.HidePanPicture();
}

void ReleaseViewButton() {
  Ui().SetChecked(MenuItem::ViewCenter, false);
  Ui().ReleaseViewButtons();
}

void SetCanvasCursor() {
  if (WheelBusy) return;
  CanvasUi& ui = Ui();
  QWidget* canvas = ui.CanvasWindow();
  if (!canvas || !ui.Canvas() || !ui.MainWindow()) return;
  const bool white = ui.Canvas()->BackColor == Rgb(255, 255, 255);
  auto support = [](const QString& file) {
    return platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\" + file);
  };
  auto fileCursor = [&](const QString& b, const QString& w, Qt::CursorShape fallback) {
    return platform::LoadCursorFile(support(white ? b : w)).value_or(QCursor(fallback));
  };
  QCursor cursor(Qt::ArrowCursor);
  const bool crossCmd = (DrawCmd >= DrawCommand::Line && DrawCmd <= DrawCommand::Arrow) || DrawCmd == DrawCommand::Leader ||
                        (DrawCmd >= DrawCommand::KnownPoint && DrawCmd <= DrawCommand::QuantitySheetPlacement);
  if (crossCmd) cursor = QCursor(Qt::CrossCursor);
  if (DrawCmd == DrawCommand::Text) cursor = fileCursor("FontB.ico", "FontW.ico", Qt::IBeamCursor);
  auto select = [&] { return fileCursor("SelectB.cur", "SelectW.cur", Qt::PointingHandCursor); };
  if (EditCmd != EditCommand::None) cursor = PickMode == PickPhase::Move ? QCursor(Qt::CrossCursor) : select();
  if (ui.Checked(MenuItem::ViewMove) && PanState != PanStep::Off)
    cursor = fileCursor("HandB.cur", "HandW.cur", Qt::OpenHandCursor);
  if (ui.Checked(MenuItem::ViewZoom) || ui.Checked(MenuItem::ViewCenter) || ZoomWinState != ZoomStep::Off)
    cursor = QCursor(Qt::ArrowCursor);
  if (ui.Checked(MenuItem::ViewLyrOff1) || ui.Checked(MenuItem::ViewLyrOff2)) cursor = select();
  canvas->setCursor(cursor);
}

}  // namespace Cad

namespace Cad {

// The numeric input window of the running command, set by the dialogs.
std::function<void()> NumericInputWindow;

void ShowNumericInput() {
  if (NumericInputWindow && DrawCmd >= DrawCommand::Line && DrawCmd <= DrawCommand::Circle) NumericInputWindow();
}

}  // namespace Cad
