/*
 * Ends commands, resets the state they share, keeps the checks of the view modes and picks the
 * canvas cursor. The end functions leave pan mode, empty the temporary layer, release the buttons,
 * reset Cmd, Bands, View and Pointer, and choose the cursor last, because that choice is read from
 * the state just reset. Mode checks live twice, as flags in Checks and as marks on the menu, and
 * SetModeChecked changes both together.
 */
#include "tessaly/engine/commands.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <functional>

#include "common/app_path.h"
#include "platform/app_paths.h"
#include "platform/cursor_file.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Changes state and prompt but draws nothing: a band or marker still on screen has to be removed
// separately, as its flag is gone afterwards.
void ResetCommandState() {
  Cmd.DrawCmd = DrawCommand::None;
  Cmd.EditCmd = EditCommand::None;
  Cmd.CmdStep = 0;
  Pointer.SnapMarkOn = 0;
  View.PanState = PanStep::Off;
  View.ZoomWinState = ZoomStep::Off;
  // DimBandDrawn keeps its value: it tells whether the band is on screen.
  Bands.LineBandOn = Bands.BoxBandOn = Bands.CircleBandOn = Bands.ArcBandOn = Bands.EllipseBandOn = Bands.DimBandOn = 0;
  Bands.WindowBandOn = Bands.DragBandOn = 0;
  Cmd.SheetPlaceState = PlaceState::None;
  Cmd.PolySegNo = 0;
  Changes.PropChanged = 0;
  Cmd.PickMode.clear();
  Ui().SetPrompt(QString());
}

// The temporary layer emptied, and the canvas back to persistent drawing
// with the copy pen, as no command needs it.
static void ClearTemporaryLayer() {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  // The order matters: Cls acts on the layer AutoRedraw selects, so clearing after it is switched
  // back on would wipe the persistent picture.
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
  // ResetCommandState clears this again below; set here, it is already None while the combos are
  // being enabled.
  Cmd.DrawCmd = DrawCommand::None;
  EnablePropertyCombos(true);
  ResetCommandState();
  SetCanvasCursor();
}

void EndEditCommand() {
  LeavePanMode();
  ClearSelection();
  ClearTemporaryLayer();
  Ui().ReleaseEditCommands();
  // Sets the flags directly, without the menu call that SetModeChecked would make.
  Checks.Trim = Checks.Extend = false;
  Ui().ShowSelectionCount(false);
  ResetCommandState();
  SetCanvasCursor();
}

namespace {

// The one place that ties a menu item to its flag. An item missing here gets nullptr, so
// ModeChecked reports false for it and SetModeChecked changes just its menu mark.
bool* CheckOf(MenuItem item) {
  switch (item) {
    case MenuItem::ViewZoom: return &Checks.Zoom;
    case MenuItem::ViewCenter: return &Checks.Center;
    case MenuItem::ViewMove: return &Checks.Move;
    case MenuItem::ViewLyrOff1: return &Checks.LyrOff1;
    case MenuItem::ViewLyrOff2: return &Checks.LyrOff2;
    case MenuItem::ModifiTrim: return &Checks.Trim;
    case MenuItem::ModifiExtend: return &Checks.Extend;
    default: return nullptr;
  }
}

}  // namespace

bool ModeChecked(MenuItem item) {
  const bool* c = CheckOf(item);
  return c && *c;
}

void SetModeChecked(MenuItem item, bool checked) {
  if (bool* c = CheckOf(item)) *c = checked;
  Ui().SetChecked(item, checked);
}

void ResetViewModeUI() {
  // A pan broken off here would leave the canvas in pixels with its
  // picture gone: the view and command state from before it come back.
  CancelPan();
  CanvasUi& ui = Ui();
  // ViewCenter is not in this list; ReleaseViewButton clears it.
  for (MenuItem item : {MenuItem::ViewZoom, MenuItem::ViewMove, MenuItem::ModifiTrim, MenuItem::ModifiExtend,
                        MenuItem::ViewLyrOff1, MenuItem::ViewLyrOff2})
    SetModeChecked(item, false);
  for (MenuItem item : {MenuItem::PicClose, MenuItem::PicStop, MenuItem::PicUndo}) ui.SetEnabled(item, false);
  // Cleared after CancelPan, which may bring back an earlier view and command state.
  View.ZoomWinState = ZoomStep::Off;
  View.PanState = PanStep::Off;
  ui.HidePanPicture();
}

void ReleaseViewButton() {
  SetModeChecked(MenuItem::ViewCenter, false);
  Ui().ReleaseViewButtons();
}

// The tests run from weakest to strongest, each later match replacing the cursor before it:
// drawing, text, editing, pan, zoom or centre, layer off. A new case has to be placed by its rank.
// While the wheel is busy the cursor stays untouched.
void SetCanvasCursor() {
  if (Pointer.WheelBusy) return;
  CanvasUi& ui = Ui();
  QWidget* canvas = ui.CanvasWindow();
  if (!canvas || !ui.Canvas() || !ui.MainWindow()) return;
  // Exactly white selects the "B" files; any other background colour gets the "W" files.
  const bool white = ui.Canvas()->BackColor == Rgb(255, 255, 255);
  auto support = [](const QString& file) {
    return platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\" + file);
  };
  auto fileCursor = [&](const QString& b, const QString& w, Qt::CursorShape fallback) {
    return platform::LoadCursorFile(support(white ? b : w)).value_or(QCursor(fallback));
  };
  QCursor cursor(Qt::ArrowCursor);
  // Compares by the order of the DrawCommand values, so a value inserted within either range gets
  // the cross cursor without further change here.
  const bool crossCmd = (Cmd.DrawCmd >= DrawCommand::Line && Cmd.DrawCmd <= DrawCommand::Arrow) ||
                        Cmd.DrawCmd == DrawCommand::Leader ||
                        (Cmd.DrawCmd >= DrawCommand::KnownPoint && Cmd.DrawCmd <= DrawCommand::QuantitySheetPlacement);
  if (crossCmd) cursor = QCursor(Qt::CrossCursor);
  if (Cmd.DrawCmd == DrawCommand::Text) cursor = fileCursor("FontB.ico", "FontW.ico", Qt::IBeamCursor);
  auto select = [&] { return fileCursor("SelectB.cur", "SelectW.cur", Qt::PointingHandCursor); };
  if (Cmd.EditCmd != EditCommand::None) cursor = Cmd.PickMode == PickPhase::Move ? QCursor(Qt::CrossCursor) : select();
  // Both conditions are needed: the menu check alone, with no pan step active, leaves the earlier
  // cursor.
  if (Checks.Move && View.PanState != PanStep::Off)
    cursor = fileCursor("HandB.cur", "HandW.cur", Qt::OpenHandCursor);
  if (Checks.Zoom || Checks.Center || View.ZoomWinState != ZoomStep::Off)
    cursor = QCursor(Qt::ArrowCursor);
  if (Checks.LyrOff1 || Checks.LyrOff2) cursor = select();
  canvas->setCursor(cursor);
}

}  // namespace Cad

namespace Cad {

hooks::Hook<void()> NumericInputWindow{"Cad::NumericInputWindow"};

// Does nothing until a window is installed in the hook. The test is again a range, from Line to
// Circle in DrawCommand order.
void ShowNumericInput() {
  if (NumericInputWindow && Cmd.DrawCmd >= DrawCommand::Line && Cmd.DrawCmd <= DrawCommand::Circle)
    NumericInputWindow();
}

}  // namespace Cad
}  // namespace Tessaly
