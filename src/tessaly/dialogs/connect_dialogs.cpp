#include "connect_dialogs.h"

#include <QPointer>

#include "cad_state.h"
#include "clock.h"
#include "frm_font.h"
#include "frm_main.h"
#include "module1.h"
#include "text_bar.h"

void ShowTextBarForChange() {
  if (FontForm) return;  // one bar at a time
  ActiveToolName = "frmFont";
  auto* bar = new frmFont(MainForm);
  if (!bar->Form_Load(frmFont::Use::TextChange)) {
    delete bar;
    ActiveToolName.clear();
    return;
  }
  bar->show();
}

void CloseTextBarForChange() {
  if (FontForm && FontForm->CurrentUse() == frmFont::Use::TextChange) FontForm->CloseBox();
}

namespace {

void ShowTextBarForNewText(frmMain* m) {
  if (FontForm) return;
  QPointer<frmFont> bar = new frmFont(m);
  bar->Form_Load(frmFont::Use::NewText);
  platform::ShowModal(bar);
  // A wait cut short (the program closing) counts as the close box.
  if (bar && FontForm == bar) bar->CloseBox();
  delete bar.data();
}

}  // namespace

void ConnectDialogs(frmMain* m) {
  Cad::ShowNewTextBar = [m] { ShowTextBarForNewText(m); };
}
