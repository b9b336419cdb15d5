/*
 * Runs the view commands from the menu and from the top toolbar through one table, so both ways
 * reach the same handler. The handlers first clear any pending view mode where they need to, then
 * change the view and redraw; ConnectViewCommands wires them once per main window.
 */
#include "tessaly/shell/view_commands.h"

#include <QAction>

#include <functional>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
void mnuViewExpand_Click() {
  Cad::ResetViewModeUI();
  Cad::ZoomIn("CENTER");
}

void mnuViewReduction_Click() {
  Cad::ResetViewModeUI();
  Cad::ZoomOut("CENTER");
}

void mnuViewZumenDraw_Click() {
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  // View change and redraw both stay between SET and RESET; an early return added here would skip
  // the second call.
  Cad::SaveRestoreMode("SET");
  const ViewRect& paper = Cad::ViewRects[1];
  Cad::SetView(paper.X1, paper.Y1, paper.X2, paper.Y2);
  Cad::RedrawAll();
  Cad::SaveRestoreMode("RESET");
}

void mnuViewZukeiDraw_Click() { Cad::ZoomExtents(); }

void mnuViewBefore_Click() {
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  // A drawing command ends; an editing command goes on with its selection
  // (ending the one would reset the other's state under its pressed button).
  if (Cad::Cmd.EditCmd == Cad::EditCommand::None) Cad::EndDrawCommand();
  // The view is restored before the redraw, which would otherwise paint the old one.
  Cad::PreviousView();
  Cad::RedrawAll();
}

void mnuViewRetryDraw_Click() { Cad::RedrawAll(); }

namespace {

const struct {
  const char* key;  // the top toolbar's button key
  QAction* frmMain::*item;
  void (*handler)();
} kViewCommands[] = {
    {"拡大", &frmMain::mnuViewExpand, mnuViewExpand_Click},
    {"縮小", &frmMain::mnuViewReduction, mnuViewReduction_Click},
    {"図面全体表示", &frmMain::mnuViewZumenDraw, mnuViewZumenDraw_Click},
    {"図形全体表示", &frmMain::mnuViewZukeiDraw, mnuViewZukeiDraw_Click},
    {"前画面表示", &frmMain::mnuViewBefore, mnuViewBefore_Click},
    {"図形描画", &frmMain::mnuViewRetryDraw, mnuViewRetryDraw_Click},
};

}  // namespace

void ConnectViewCommands(frmMain* m) {
  // Connecting twice would run every command twice.
  if (m->property("ViewCommandsConnected").toBool()) return;
  m->setProperty("ViewCommandsConnected", true);
  for (const auto& c : kViewCommands) QObject::connect(m->*c.item, &QAction::triggered, m, c.handler);
  // The earlier handler is kept and gets the keys the table does not know. Assigning onButtonClick
  // later without such chaining would cut off these commands.
  auto before = m->tbToolBar->onButtonClick;
  m->tbToolBar->onButtonClick = [before](const QString& key, int pos) {
    for (const auto& c : kViewCommands) {
      if (key == QString::fromUtf8(c.key)) {
        c.handler();
        return;
      }
    }
    if (before) before(key, pos);
  };
}
}  // namespace Tessaly
