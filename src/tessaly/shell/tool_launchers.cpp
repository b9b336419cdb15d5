// The launchers of the two tools that live inside the editor, and their
// Tool menu items: the name of the tool waited for, and the wait.
#include <QPointer>

#include "platform/clock.h"
#include "tessaly/dialogs/frm_helon.h"
#include "tessaly/engine/commands.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace Pendrex {

hooks::Hook<void()> ShowAsBuiltWindow{"Pendrex::ShowAsBuiltWindow"};

namespace {

// The tool's unload empties the name; the wait also ends when the main
// window goes or the program quits (the pump returns then).
void WaitForTool(QPointer<QWidget> window) {
  platform::PumpEventsUntil([&window] { return Cad::Cmd.ActiveToolName.empty() || !MainForm || window.isNull(); });
}

}  // namespace

void ShowDevelopmentTool() {
  if (Cad::Cmd.ToolBusy) return;
  Cad::Cmd.ToolBusy = -1;
  Cad::Cmd.ActiveToolName = "frmHelon";
  QPointer<frmHelon> window = new frmHelon(MainForm);
  window->show();
  WaitForTool(window.data());
  // A wait cut short leaves the window: it goes without its questions.
  if (window) {
    window->Unload();
    delete window.data();
  }
  Cad::Cmd.ActiveToolName.clear();
  if (MainForm && Cad::Ui().DrawingOpen()) Cad::RedrawAll();
  Cad::Cmd.ToolBusy = 0;
}

void ShowAsBuiltTool() {
  if (Cad::Cmd.ToolBusy) return;
  Cad::Cmd.ToolBusy = -1;
  Cad::Cmd.ActiveToolName = "frmDekigata";
  // The tool is modal: its own wait has ended when this returns. Without
  // its window nothing opens and the name goes at once.
  if (ShowAsBuiltWindow) ShowAsBuiltWindow();
  else Cad::Cmd.ActiveToolName.clear();
  platform::PumpEventsUntil([] { return Cad::Cmd.ActiveToolName.empty() || !MainForm; });
  Cad::Cmd.ActiveToolName.clear();
  Cad::Cmd.ToolBusy = 0;
}

}  // namespace Pendrex

namespace {

void EndCanvasCommands() {
  Cad::EndDrawCommand();
  Cad::EndEditCommand();
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
}

// The two command toolbars stay off while the tool runs.
void WithToolbarsOff(void (*launch)()) {
  if (MainForm) {
    MainForm->ToolbarLeft->setEnabled(false);
    MainForm->ToolbarRight->setEnabled(false);
  }
  launch();
  if (MainForm) {
    MainForm->ToolbarLeft->setEnabled(true);
    MainForm->ToolbarRight->setEnabled(true);
  }
}

}  // namespace

void mnuToolHelon_Click() {
  EndCanvasCommands();
  WithToolbarsOff(Pendrex::ShowDevelopmentTool);
}

void mnuToolDekigata_Click() {
  if (MainForm && !MainForm->mnuFileOpen->isEnabled()) EndCanvasCommands();
  WithToolbarsOff(Pendrex::ShowAsBuiltTool);
}
}  // namespace Tessaly
