// Kaltrin's main window: the frame of the sheet window with its menus,
// toolbar and status bar, and the link item txtDDE the editor listens to.
#pragma once

#include <QMainWindow>

#include <memory>

#include "common/hook.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;

namespace platform {
class LinkServer;
class Toolbar;
}  // namespace platform

namespace Kaltrin {
class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  frmMain();
  ~frmMain() override;

  QMdiArea* mdiArea;
  QMenu *mnuFile, *mnuEdit, *mnuView, *mnuHelp;
  QAction *mnuFileOpen, *mnuFileClose, *mnuFileSave, *mnuFileSaveAs, *mnuFilePrint, *mnuFileExit;
  QAction *mnuEditCut, *mnuEditCopy, *mnuEditPaste;
  QAction *mnuViewToolbar, *mnuViewStatusBar;
  QAction *mnuHelpContents, *mnuHelpSearchForHelpOn, *mnuHelpAbout;
  platform::Toolbar* tbToolBar;
  QLineEdit* txtDDE;
  QComboBox* cmbZoom;
  QLabel *lblStatus, *lblDate, *lblTime;

  // The menus and buttons the sheet window switches when it loads (true)
  // and unloads (false).
  void SetSheetControls(bool sheetOpen);
  // Exit: the sheet first, then the main window.
  void mnuFileExit_Click();
  void mnuFileOpen_Click();
  void cmbZoom_Click();
  // The run is over (the event loop has ended): the item reads "NO Link".
  void EndRun();

  // The sheet window's part, filled by the sheet when it comes: open it,
  // close it, press one of its hidden buttons ("cmdSave", "cmdPrint", "cmdZoom").
  static hooks::Hook<void()> ShowSheetWindow;
  static hooks::Hook<void()> CloseSheetWindow;
  static hooks::Hook<void(const QString& button)> PressSheetButton;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Form_Load();
  void BuildMenus();
  void BuildToolbar();
  void BuildStatusBar();
  void ToolbarClick(const QString& key);
  void EditCommand(int which);
  void ShowHelp(bool index = false);
  void Activate(const QString& caption);
  std::unique_ptr<platform::LinkServer> link_;
};

extern frmMain* MainForm;
}  // namespace Kaltrin
