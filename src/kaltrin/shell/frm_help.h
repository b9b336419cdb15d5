// The help chooser: the help file's topic of the caller, or its tutorial
// player, started and waited for while the caller's window is hidden.
#pragma once

#include <QWidget>

#include "common/hook.h"

class QPushButton;

namespace Kaltrin {
class frmHelp : public QWidget {
  Q_OBJECT
 public:
  frmHelp();
  // Shows the chooser modally for Module1::HelpContextId.
  static void Run();

  QPushButton *cmdScm, *cmdHelp, *cmdCancel;
  void cmdScm_Click();
  void cmdHelp_Click();

  // The sheet window, hidden while a tutorial of its help runs (the sheet
  // installs it; null while no sheet is open).
  static hooks::Hook<QWidget*()> SheetWindow;

 protected:
  void showEvent(QShowEvent* e) override;
};

// The tutorial player of a topic ("GU_koz01.exe" ...); empty for none.
QString TutorialPlayer(int helpContextId);
}  // namespace Kaltrin
