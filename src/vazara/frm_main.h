// The launcher's window: a still copy of the editor's main window whose
// every menu item, toolbar button, combo and panel button starts the
// tutorial player of that command and waits for it, hidden meanwhile.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include <array>
#include <map>

#include "platform/list_controls.h"
#include "platform/process.h"
#include "platform/toolbar_control.h"
#include "vazara/mirror_tutorials.h"

namespace Vazara {
class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);

  // Fills the lists and pictures from the program folder and the settings,
  // and disables the panel buttons whose player is not installed.
  void Form_Load();
  // Starts the player of the code and number and waits until it ends, the
  // window hidden meanwhile; nothing while the window is not ready or the
  // player is not installed.
  void RunGuide(const QString& code, int number);
  void cmdInst_Click();
  bool Ready() const { return ready_; }

  // Menu items by their control names.
  QAction* MenuItem(const QString& name) const;

  platform::Toolbar* tbToolBar;
  platform::Toolbar* ToolbarLeft;
  platform::Toolbar* ToolbarRight;
  QToolBar* ToolbarTop;

  platform::ComboBox* cmbPaperSize;
  platform::ComboBox* cmbScale;
  QToolButton* cmdLyrShow;
  platform::ComboBox* cmbLayer;
  platform::ImageCombo* ImgCmbColor;
  platform::ImageCombo* ImgCmbLtype;
  platform::ImageCombo* ImgCmbLwith;
  QPushButton* cmdGrid;
  QPushButton* cmdSnap;
  QPushButton* cmdCross;

  QLabel *lblMsg, *Label3, *lblX, *Label4, *lblY, *lblNumTitle1, *lblNum1, *lblNumTitle2, *lblNum2;
  QStatusBar* sbStatusBar;

  QLabel *lblTitle, *Image1, *Image2;
  std::array<QPushButton*, 7> cmdBtn;
  QPushButton* cmdInst;
  QPushButton* cmdExit;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void BuildToolbars();
  void BuildPropertyBar();
  void BuildMessageBar();
  QWidget* BuildPanel();
  void FillImageCombos();
  void LoadLayerList();
  // Hides the window, runs the program and shows the window again.
  void RunHidden(const QString& program, platform::WindowShow show);

  bool ready_ = false;
  std::map<QString, QAction*> menuItems_;
  // The tutorial a control starts when it gets the focus.
  std::map<QObject*, Vazara::Tutorial> focusTutorials_;
};
}  // namespace Vazara
