/*
 * Carries out the File menu on the single drawing window in DrawForm and the shared Cad store. An
 * open fills the store first, then shows the window and last sets the view, because the redraw
 * needs the canvas that ShowDrawWindow registers. Closing can be refused by the user, so that
 * answer is handed back through FileNew and the main window's close question. ConnectFileCommands
 * needs the menu actions to exist already; it also gives the drawing file code its callbacks into
 * the lists and the window.
 */
#include "tessaly/shell/file_commands.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "platform/clock.h"
#include "tessaly/engine/commands.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/dialogs/dwg_conversion.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
bool FileNew() {
  // Asked before anything is reset, so a refusal leaves the open drawing as it was. A successful
  // close nulls DrawForm; otherwise ShowDrawWindow below would hand back the old window.
  if (DrawForm && !DrawForm->CloseDrawing()) return false;
  Cad::ResetCommandState();
  Cad::EntityCount = 0;
  Cad::TextCount = 0;
  Cad::Modified = 0;
  // 2 means maximized. It must be set before ShowDrawWindow, because Form_Load reads it to choose
  // how the window appears.
  Cad::DrawWindowState = 2;
  Cad::SetPaperOutline();
  ShowDrawWindow("Draw1.kzc");
  Cad::LoadColorSettings();
  const ViewRect& paper = Cad::ViewRects[1];
  Cad::SetView(paper.X1, paper.Y1, paper.X2, paper.Y2);
  Cad::RedrawAll();
  Cad::EndDrawCommand();
  Cad::EndEditCommand();
  platform::SaveSetting("Settings", "SavePath", "");
  return true;
}

bool OpenDrawingFile(const QString& path) {
  // The store is filled before a window is made, so a refused file creates no empty window.
  if (!Cad::OpenDrawing(path.toStdString())) return false;
  ShowDrawWindow(path);
  const ViewRect& v = Cad::ViewRects[5];
  Cad::SetView(v.X1, v.Y1, v.X2, v.Y2);
  Cad::RedrawAll();
  return true;
}

void FileOpen() {
  // The editor's own open dialog; it opens the chosen drawing itself.
  QPointer<frmFileOpen> dialog = new frmFileOpen(MainForm);
  dialog->Form_Load();
  dialog->Tag = "mnuOPEN";
  platform::ShowModal(dialog);
  // The QPointer turns null if the dialog was destroyed while it was shown, and deleting null does
  // nothing.
  delete dialog.data();
}

void FileClose() {
  if (DrawForm) DrawForm->CloseDrawing();
}

bool SaveDrawingTo(const QString& path) { return Cad::SaveDrawing(path.toStdString()); }

bool SaveDrawingAsDialog() { return Cad::SaveDrawingAs(); }

void FileSave() {
  if (!DrawForm) return;
  const QString path = DrawForm->Caption();
  // A SavePath setting with text in it writes straight to the caption's path; an empty one asks
  // for a name.
  if (!platform::GetSetting("Settings", "SavePath").isEmpty()) {
    Cad::Modified = -1;
    SaveDrawingTo(path);
  } else {
    FileSaveAs();
  }
}

void FileSaveAs() {
  if (DrawForm) SaveDrawingAsDialog();
}

void ConnectFileCommands(frmMain* m) {
  QObject::connect(m->mnuFileNew, &QAction::triggered, m, [] { FileNew(); });
  QObject::connect(m->mnuFileOpen, &QAction::triggered, m, [] { FileOpen(); });
  QObject::connect(m->mnuFileClose, &QAction::triggered, m, [] { FileClose(); });
  QObject::connect(m->mnuFileSave, &QAction::triggered, m, [] { FileSave(); });
  QObject::connect(m->mnuFileSaveAs, &QAction::triggered, m, [] { FileSaveAs(); });
  m->onOpenCommandLineDrawing = [](const QString& path) { OpenDrawingFile(path); };
  OpenChosenDrawing = [](const QString& path) { OpenDrawingFile(path); };
  ShowConvertedDrawing = [](const QString& caption) { ShowDrawWindow(caption); };

  // The drawing file reads and writes the main window's lists and the drawing window.
  Cad::DrawingFileUi ui;
  // These callbacks read the lists when called, not now, so they may be installed while the lists
  // are still empty.
  ui.paperIndex = [m] { return m->cmbPaperSize->ListIndex(); };
  ui.scaleIndex = [m] { return m->cmbScale->ListIndex(); };
  ui.paperCount = [m] { return m->cmbPaperSize->ListCount(); };
  ui.scaleCount = [m] { return m->cmbScale->ListCount(); };
  ui.setPaperIndex = [m](int i) { m->cmbPaperSize->SetListIndex(i); };
  ui.setScaleIndex = [m](int i) { m->cmbScale->SetListIndex(i); };
  ui.windowState = []() -> i16 {
    if (!DrawForm || !DrawForm->subWindow()) return Cad::DrawWindowState;
    return DrawForm->subWindow()->isMaximized() ? 2 : DrawForm->subWindow()->isMinimized() ? 1 : 0;
  };
  ui.userScale = []() -> ViewRect {
    if (!DrawForm) {
      const ViewRect& v = Cad::ViewRects[5];  // left, bottom, right, top as the user scale
      // Here the ViewRect carries left, top, width and height, not corners. Corners 0, 0, 420, 297
      // become 0, 297, 420, -297: the height is negative because Y grows upwards.
      return {v.X1, v.Y2, v.X2 - v.X1, v.Y1 - v.Y2};
    }
    const platform::Surface& s = DrawForm->surface();
    return {static_cast<float>(s.ScaleLeft), static_cast<float>(s.ScaleTop), static_cast<float>(s.ScaleWidth),
            static_cast<float>(s.ScaleHeight)};
  };
  ui.placement = []() -> ViewRect {
    // Entry 6 holds left, top, width and height in twips, the form Form_Load reads back.
    if (!DrawForm) return Cad::ViewRects[6];
    const QRect g = DrawForm->subWindow() ? DrawForm->subWindow()->geometry() : DrawForm->geometry();
    return {static_cast<float>(platform::PxToTwips(g.x())), static_cast<float>(platform::PxToTwips(g.y())),
            static_cast<float>(platform::PxToTwips(g.width())), static_cast<float>(platform::PxToTwips(g.height()))};
  };
  ui.caption = [] { return DrawForm ? DrawForm->Caption() : QString("Draw1.kzc"); };
  ui.setCaption = [](const QString& c) {
    if (DrawForm) DrawForm->SetCaption(c);
  };
  Cad::FileUi = ui;
  // True lets the main window close, which is also the answer when no drawing is open.
  m->onQueryClose = [] { return !DrawForm || DrawForm->CloseDrawing(); };
}
}  // namespace Tessaly
