/*
 * Shows the open drawing on a surface the window owns: the engine draws into it through the Canvas
 * output target, and paintEvent copies its image to the screen. ShowDrawWindow builds the window,
 * publishes it in DrawForm, registers the surface and then runs Form_Load. CloseDrawing goes the
 * other way: question, Form_Unload, then surface and DrawForm are let go before the deferred
 * delete. Load and unload also switch the main window's menus and toolbars through
 * EnableDrawingUI.
 */
#include "tessaly/shell/frm_draw.h"

#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_main.h"
#include "platform/message_box.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/shell_canvas_ui.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/key_codes.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
frmDraw* DrawForm = nullptr;

namespace {

// Pairs an edition name with an icon file in the Support folder. Without a match, or when the file
// is missing, the window keeps its default icon.
const struct {
  const char* edition;
  const char* icon;
} kIcons[] = {{"Pravik", "Pravik16.ico"}, {"ZU-VIZ", "KZcad32.ico"}, {"Mirrel", "Mirrel32.ico"},
              {"QuendraCAD", "Logo32.ico"}, {"Tessaly", "Tessaly_16.ico"}};

}  // namespace

frmDraw::frmDraw(QWidget* parent) : QWidget(parent), surface_(std::make_unique<platform::Surface>(640, 480)) {
  setObjectName("frmDraw");
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt skips erasing the background, which holds as long as the surface's image covers the whole
  // window; resizeEvent keeps the two the same size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(64, 48);
  surface_->BackColor = platform::MakeRgb(0, 0, 0);
  surface_->Cls();
  // update() queues a repaint, so many drawing steps in a row end in few paints.
  surface_->onChanged = [this] { update(); };
  PicMove = new QLabel(this);
  PicMove->setObjectName("PicMove");
  PicMove->setVisible(false);
  PicMove->setEnabled(false);
  TimerMouseDown.onTimer = [this] { TimerMouseDown_Timer(); };
}

frmDraw::~frmDraw() {
  // The delete is deferred, so a new window may have registered its own surface by now. Clearing
  // without this test would cut that window off from its drawing; the DrawForm test below guards
  // the same case.
  if (Cad::TargetSurface(Cad::OutputTarget::Canvas) == surface_.get())
    Cad::SetTargetSurface(Cad::OutputTarget::Canvas, nullptr);
  if (DrawForm == this) DrawForm = nullptr;
}

QString frmDraw::Caption() const { return caption_; }

void frmDraw::SetCaption(const QString& caption) {
  caption_ = caption;
  setWindowTitle(caption);
  if (sub_) sub_->setWindowTitle(caption);
}

void frmDraw::Form_Load() {
  for (const auto& i : kIcons) {
    if (EditionName == i.edition) {
      const QString path = platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\" + i.icon);
      if (QFile::exists(path)) setWindowIcon(QIcon(path));
      break;
    }
  }
  // Inside the main window the MDI frame is what gets placed and shown; a window without a frame
  // is placed itself.
  QWidget* frame = sub_ ? static_cast<QWidget*>(sub_) : this;
  if (Cad::DrawWindowState == 0) {
    const ViewRect& r = Cad::ViewRects[6];
    // X2 and Y2 are a width and a height here, so a zero in either means there is no placement
    // worth restoring.
    if (r.X2 != 0 && r.Y2 != 0) frame->setGeometry(platform::TwipsRect(r.X1, r.Y1, r.X2, r.Y2));
    frame->showNormal();
  } else {
    frame->showMaximized();
  }
  Cad::LoadColorSettings();
  Cad::ApplyBackColor();
  EnableDrawingUI(true);
  Cad::LoadDimensionSettings();
  Cad::Mode.SnapX = static_cast<float>(platform::GetSettingNumber("Scale", "SnapX"));
  Cad::Mode.SnapY = static_cast<float>(platform::GetSettingNumber("Scale", "SnapY"));
  Cad::Mode.GridX = static_cast<float>(platform::GetSettingNumber("Scale", "GridX"));
  Cad::Mode.GridY = static_cast<float>(platform::GetSettingNumber("Scale", "GridY"));
}

bool frmDraw::Form_QueryUnload() {
  if (Cad::Modified == 0) return true;
  // The caption is a path of this system: cut at the last folder separator.
  QString name = caption_;
  // For C:\work\A.kzc the last separator is at 7 and the text from 8 on is A.kzc. Without a
  // separator the result is -1 and the whole caption is shown.
  const int cut = std::max(name.lastIndexOf('\\'), name.lastIndexOf('/'));
  if (cut >= 0) name = name.mid(cut + 1);
  const int answer =
      platform::MsgBox(name + " が変更されています、保存しますか．",
                       platform::mb::Exclamation | platform::mb::YesNoCancel, QString::fromStdString(EditionName));
  if (answer == platform::mb::Cancel) return false;
  if (answer == platform::mb::No) {
    // The changes are given up, so the flag is cleared and a further close does not ask again.
    Cad::Modified = 0;
    return true;
  }
  if (!platform::GetSetting("Settings", "SavePath").isEmpty()) SaveDrawingTo(caption_);
  else SaveDrawingAsDialog();
  // A save that was cancelled or failed leaves the drawing modified: stay open.
  return Cad::Modified == 0;
}

void frmDraw::Form_Unload() {
  // The window lives on until the deferred delete runs. A second pass would zero the counts of a
  // drawing opened in the meantime.
  if (unloaded_) return;
  unloaded_ = true;
  // Running commands end while the entities still exist and the menus are still enabled; the
  // counts are zeroed after that.
  Cad::EndDrawCommand();
  Cad::EndEditCommand();
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  EnableDrawingUI(false);
  Cad::EntityCount = 0;
  Cad::TextCount = 0;
  Cad::Modified = 0;
  TimerMouseDown.SetEnabled(false);
}

bool frmDraw::CloseDrawing() {
  if (!Form_QueryUnload()) return false;
  Form_Unload();
  if (Cad::TargetSurface(Cad::OutputTarget::Canvas) == surface_.get())
    Cad::SetTargetSurface(Cad::OutputTarget::Canvas, nullptr);
  if (DrawForm == this) DrawForm = nullptr;
  if (sub_) {
    // Takes this widget out of the frame first, so deleting the frame does not delete it too. Both
    // use deleteLater because the call may come from this window's own closeEvent.
    sub_->setWidget(nullptr);
    sub_->deleteLater();
    sub_ = nullptr;
  }
  deleteLater();
  return true;
}

void frmDraw::closeEvent(QCloseEvent* e) {
  // The close box of the window: the same question as File Close.
  e->ignore();
  CloseDrawing();
}

void frmDraw::EnableDrawingUI(bool e) {
  frmMain* m = MainForm;
  if (!m) return;
  m->cmdLyrShow->setEnabled(e);
  m->cmbLayer->setEnabled(e);
  for (QWidget* w : std::initializer_list<QWidget*>{m->ImgCmbColor, m->ImgCmbLtype, m->ImgCmbLwith, m->cmdGrid,
                                                    m->cmdSnap, m->cmdCross})
    w->setEnabled(e);
  m->ToolbarLeft->setEnabled(e);
  m->ToolbarRight->setEnabled(e);
  // New and Open run opposite to the rest, as one drawing is open at a time. frmMain::DrawingOpen
  // reads its answer from this action, so changing its state elsewhere changes that answer too.
  m->mnuFileNew->setEnabled(!e);
  m->mnuFileOpen->setEnabled(!e);
  for (QAction* a : {m->mnuFileClose, m->mnuFileSave, m->mnuFileSaveAs, m->mnuFileSaveOut, m->mnuFileObjOut})
    a->setEnabled(e);
  m->mnuFileOpenDxf->setEnabled(!e);
  for (QAction* a : {m->mnuFileSaveDxf, m->mnuFilePageSetup, m->mnuFilePrint, m->mnuEditCopy}) a->setEnabled(e);
  for (QAction* a : {m->mnuViewZoom, m->mnuViewExpand, m->mnuViewReduction, m->mnuViewCenter, m->mnuViewMove,
                     m->mnuViewRetryDraw, m->mnuViewZumenDraw, m->mnuViewZukeiDraw})
    a->setEnabled(e);
  // Stays off even when a drawing opens.
  m->mnuViewBefore->setEnabled(false);
  for (QAction* a : {m->mnuViewLyrOn, m->mnuViewLyrOff, m->mnuViewLyrOff1, m->mnuViewLyrOff2}) a->setEnabled(e);
  m->mnuToolHelon->setEnabled(e);
  m->mnuToolDekigata->setEnabled(true);
  m->mnuToolKozou->setEnabled(true);
  for (QAction* a : m->mnuDraw->actions())
    if (!a->isSeparator()) a->setEnabled(e);
  for (QAction* a : m->mnuModifi->actions())
    if (!a->isSeparator()) a->setEnabled(e);
  // Button positions count from 1 in the order of the toolbar tables, so inserting a button there
  // shifts the numbers used here.
  m->tbToolBar->SetButtonEnabled(1, !e);
  m->tbToolBar->SetButtonEnabled(2, !e);
  for (int pos : {3, 5, 6, 9, 13}) m->tbToolBar->SetButtonEnabled(pos, e);
  m->tbToolBar->SetButtonEnabled(14, true);
  m->tbToolBar->SetButtonEnabled(15, true);
  for (int pos = 22; pos <= 35; ++pos) m->tbToolBar->SetButtonEnabled(pos, e);
  // Has to follow the loop above, which covers 29 and would switch it on again.
  m->tbToolBar->SetButtonEnabled(29, false);
  for (int pos = 1; pos <= 11; ++pos) m->ToolbarLeft->SetButtonEnabled(pos, e);
  for (int pos = 1; pos <= 10; ++pos) m->ToolbarRight->SetButtonEnabled(pos, e);
}

void frmDraw::Form_KeyDown(int keyCode) {
  frmMain* m = MainForm;
  switch (keyCode) {
    case 13:
    case 46:
      // Both keys confirm a pending delete, but key 13 alone applies a property change, and then
      // only if a property was changed. The ranges start at 1 because the store counts from 1.
      if (Cad::Cmd.EditCmd == Cad::EditCommand::Delete) {
        Cad::DeleteEntities(1, Cad::EntityCount);
        Cad::DeleteTexts(1, Cad::TextCount);
      } else if (keyCode == 13 && Cad::Cmd.EditCmd == Cad::EditCommand::PropertyChange &&
                 Cad::Changes.PropChanged != 0) {
        Cad::ApplyPropertyChange();
      }
      return;
    case 27:
      Cad::EndDrawCommand();
      Cad::EndEditCommand();
      Cad::ResetViewModeUI();
      Cad::ReleaseViewButton();
      return;
    case 67:
    case 99:
    case 191:
      // The letter keys act as shortcuts for items of the canvas menu, so the item's enabled state
      // decides whether the key does anything.
      if (m && m->mnuPicClose->isEnabled()) Cad::ClosePolyline();
      return;
    case 68:
    case 100:
    case 188:
      if (m && m->mnuPicStop->isEnabled()) Cad::StopPolyline();
      return;
    case 85:
    case 117:
    case 197:
      if (m && m->mnuPicUndo->isEnabled()) Cad::UndoLastPoint();
      return;
    default:
      return;
  }
}

void frmDraw::Form_DblClick() {
  // The double-click event's button is not passed on, so the last released button is used; 4 is
  // the middle one. The timer is stopped so that the press does not also run its delayed action
  // after the zoom.
  if (Cad::Pointer.ReleasedButton == 4) {
    TimerMouseDown.SetEnabled(false);
    Cad::ZoomExtents();
  }
}

void frmDraw::keyPressEvent(QKeyEvent* e) { Form_KeyDown(platform::KeyCode(e)); }

void frmDraw::mouseDoubleClickEvent(QMouseEvent*) { Form_DblClick(); }

void frmDraw::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, surface_->Screen());
}

void frmDraw::resizeEvent(QResizeEvent*) {
  platform::Surface& s = *surface_;
  if (s.PixelWidth() == width() && s.PixelHeight() == height()) return;
  // Keep world units per pixel and the top-left corner; the view grows or shrinks.
  const double perPixelX = s.ScaleWidth / std::max(1, s.PixelWidth());
  // Must be taken before Resize changes the pixel counts. With 400 units across 640 pixels it is
  // 0.625, so at 800 pixels the view spans 500 units. A negative ScaleHeight keeps its sign.
  const double perPixelY = s.ScaleHeight / std::max(1, s.PixelHeight());
  s.Resize(width(), height());
  if (s.ScaleMode == 0) {
    s.ScaleWidth = perPixelX * width();
    s.ScaleHeight = perPixelY * height();
    Cad::RedrawAll();
  } else if (s.ScaleMode == 3) {
    // Still in pixels (a drawing whose stored view no scale can hold):
    // the grown part is drawn too, not left empty.
    Cad::RedrawAll();
  }
}

frmDraw* ShowDrawWindow(const QString& caption) {
  // An open window is returned unchanged and the caption is not applied, so callers close the old
  // drawing first.
  if (DrawForm) return DrawForm;
  InstallShellCanvasUi();
  auto* w = new frmDraw;
  // Published before the load, so code reached from Form_Load already finds the window.
  DrawForm = w;
  if (MainForm) {
    w->sub_ = MainForm->mdiArea->addSubWindow(w, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Otherwise Qt would delete the frame as it closes, while CloseDrawing deletes it through
    // sub_.
    w->sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  // Registered before Form_Load, which sets the back colour and shows the window; the resize that
  // follows may redraw.
  Cad::SetTargetSurface(Cad::OutputTarget::Canvas, &w->surface());
  w->SetCaption(caption);
  w->Form_Load();
  w->setFocus();
  return w;
}
}  // namespace Tessaly
