/*
 * Opens the text bar in two ways: without blocking when texts are to be changed, and as a modal
 * wait, reached through the hook that ConnectDialogs fills, when new text is placed. Both paths
 * return at once while FontForm is set.
 */
#include "tessaly/dialogs/connect_dialogs.h"

#include <QPointer>

#include "tessaly/store/cad_state.h"
#include "platform/clock.h"
#include "tessaly/dialogs/frm_font.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/dialogs/text_bar.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
hooks::Hook<void()> ShowNewTextBar{"Cad::ShowNewTextBar"};
}  // namespace Cad

void ShowTextBarForChange() {
  if (FontForm) return;  // one bar at a time
  Cad::Cmd.ActiveToolName = "frmFont";
  auto* bar = new frmFont(Cad::Ui().MainWindow());
  if (!bar->Form_Load(frmFont::Use::TextChange)) {
    delete bar;
    Cad::Cmd.ActiveToolName.clear();
    return;
  }
  bar->show();
}

void CloseTextBarForChange() {
  if (FontForm && FontForm->CurrentUse() == frmFont::Use::TextChange) FontForm->CloseBox();
}

namespace {

void ShowTextBarForNewText(QWidget* m) {
  if (FontForm) return;
  // The pointer turns null if the bar is destroyed during the modal wait; the check and the delete
  // below then do nothing.
  QPointer<frmFont> bar = new frmFont(m);
  bar->Form_Load(frmFont::Use::NewText);
  platform::ShowModal(bar);
  // A wait cut short (the program closing) counts as the close box.
  if (bar && FontForm == bar) bar->CloseBox();
  delete bar.data();
}

}  // namespace

void ConnectDialogs(QWidget* m) {
  Cad::ShowNewTextBar = [m] { ShowTextBarForNewText(m); };
}
}  // namespace Tessaly
