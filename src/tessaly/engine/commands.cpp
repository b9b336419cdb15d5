#include "tessaly/engine/commands.h"

#include <QCursor>
#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <functional>

#include "common/app_path.h"
#include "platform/app_paths.h"
#include "tessaly/engine/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"

namespace Cad {

void ResetCommandState() {
  DrawCmd = 0;
  EditCmd = 0;
  CmdStep = 0;
  SnapMarkOn = 0;
  PanState = 0;
  ZoomWinState = 0;
  // DimBandDrawn keeps its value: it tells whether the band is on screen.
  LineBandOn = BoxBandOn = CircleBandOn = ArcBandOn = EllipseBandOn = DimBandOn = 0;
  WindowBandOn = DragBandOn = 0;
  SheetPlaceState = 0;
  PolySegNo = 0;
  PropChanged = 0;
  PickMode.clear();
  if (MainForm) MainForm->lblMsg->setText(QString());
}

// The temporary layer emptied, and the canvas back to persistent drawing
// with the copy pen, as no command needs it.
static void ClearTemporaryLayer() {
  if (!DrawForm) return;
  platform::Surface& s = DrawForm->surface();
  s.AutoRedraw = false;
  s.Cls();
  s.AutoRedraw = true;
  s.DrawMode = 13;
}

void EndDrawCommand() {
  LeavePanMode();
  ClearTemporaryLayer();
  if (frmMain* m = MainForm) {
    for (int pos = 1; pos <= 11; ++pos) m->ToolbarLeft->SetPressed(pos, false);
    for (QAction* a : {m->mnuDrawLine, m->mnuDrawRectangle, m->mnuDrawPolyline, m->mnuDrawCircle, m->mnuDrawArc,
                       m->mnuDrawEllipse, m->mnuDrawDimLine, m->mnuDrawDim, m->mnuDrawArrow, m->mnuDrawdrawer,
                       m->mnuDrawString})
      a->setChecked(false);
    for (QLabel* l : {m->lblNumTitle1, m->lblNumTitle2, m->lblNum1, m->lblNum2}) l->setVisible(false);
    m->mnuPicNum->setEnabled(false);
  }
  DrawCmd = 0;
  EnablePropertyCombos(true);
  ResetCommandState();
  SetCanvasCursor();
}

void EndEditCommand() {
  LeavePanMode();
  ClearSelection();
  ClearTemporaryLayer();
  if (frmMain* m = MainForm) {
    for (int pos = 1; pos <= 10; ++pos) m->ToolbarRight->SetPressed(pos, false);
    for (QAction* a : {m->mnuMmodiDelete, m->mnuMmodiCopy, m->mnuModifiMove, m->mnuModifiRectangle,
                       m->mnuModifiTrim, m->mnuModifiExtend, m->mnuModifiFchange, m->mnuModifiPropChange})
      a->setChecked(false);
    m->lblSelect->setVisible(false);
    m->lblSelectNum->setVisible(false);
    m->lblSelectNum->setText("0");
  }
  ResetCommandState();
  SetCanvasCursor();
}

void ResetViewModeUI() {
  // A pan broken off here would leave the canvas in pixels with its
  // picture gone: the view and command state from before it come back.
  CancelPan();
  if (frmMain* m = MainForm) {
    for (QAction* a : {m->mnuViewZoom, m->mnuViewMove, m->mnuModifiTrim, m->mnuModifiExtend, m->mnuViewLyrOff1,
                       m->mnuViewLyrOff2})
      a->setChecked(false);
    for (QAction* a : {m->mnuPicClose, m->mnuPicStop, m->mnuPicUndo}) a->setEnabled(false);
  }
  ZoomWinState = 0;
  PanState = 0;
  if (DrawForm) DrawForm->PicMove->setVisible(false);
}

void ReleaseViewButton() {
  if (!MainForm) return;
  MainForm->mnuViewCenter->setChecked(false);
  MainForm->tbToolBar->SetPressed(26, true);
  MainForm->tbToolBar->SetPressed(26, false);
}

void SetCanvasCursor() {
  if (WheelBusy) return;
  if (!DrawForm || !MainForm) return;
  QWidget* canvas = DrawForm;
  const bool white = DrawForm->surface().BackColor == Rgb(255, 255, 255);
  auto support = [](const QString& file) {
    return platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\" + file);
  };
  auto fileCursor = [&](const QString& b, const QString& w, Qt::CursorShape fallback) {
    const QString path = support(white ? b : w);
    if (!QFile::exists(path)) return QCursor(fallback);
    QPixmap pm(path);
    if (pm.isNull()) return QCursor(fallback);
    // Our cursors keep their hot spot at the centre of the picture.
    return QCursor(pm, pm.width() / 2, pm.height() / 2);
  };
  QCursor cursor(Qt::ArrowCursor);
  const bool crossCmd = (DrawCmd >= 1 && DrawCmd <= 9) || DrawCmd == 11 || (DrawCmd >= 21 && DrawCmd <= 23);
  if (crossCmd) cursor = QCursor(Qt::CrossCursor);
  if (DrawCmd == 10) cursor = fileCursor("FontB.ico", "FontW.ico", Qt::IBeamCursor);
  auto select = [&] { return fileCursor("SelectB.cur", "SelectW.cur", Qt::PointingHandCursor); };
  if (EditCmd != 0) cursor = PickMode == "データの移動" ? QCursor(Qt::CrossCursor) : select();
  if (MainForm->mnuViewMove->isChecked() && PanState != 0)
    cursor = fileCursor("HandB.cur", "HandW.cur", Qt::OpenHandCursor);
  if (MainForm->mnuViewZoom->isChecked() || MainForm->mnuViewCenter->isChecked() || ZoomWinState != 0)
    cursor = QCursor(Qt::ArrowCursor);
  if (MainForm->mnuViewLyrOff1->isChecked() || MainForm->mnuViewLyrOff2->isChecked()) cursor = select();
  canvas->setCursor(cursor);
}

}  // namespace Cad

namespace Cad {

// The numeric input window of the running command, set by the dialogs.
std::function<void()> NumericInputWindow;

void ShowNumericInput() {
  if (NumericInputWindow && DrawCmd >= 1 && DrawCmd <= 4) NumericInputWindow();
}

}  // namespace Cad
