// The editor's main window: menus, the four toolbars, the property bar, the
// message bar with the prompt and read-outs, and the drawing area.
#pragma once

#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>

#include "common/records.h"
#include "platform/list_controls.h"
#include "platform/toolbar_control.h"

class QMdiArea;
class QMenu;
class QAction;
class QStatusBar;
class QFrame;
namespace Tessaly {
class LayerCombo;

class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmMain(QWidget* parent = nullptr);
  ~frmMain() override;

  // The window's load: fills the lists, reads the settings, opens a drawing
  // named on the command line.
  void MDIForm_Load();
  // The window's unload: writes its settings and ends the program.
  void MDIForm_Unload();
  void LoadLayerList();

  // True while a drawing is open (New and Open are disabled then).
  bool DrawingOpen() const;

  // Form-level state.
  i16 FormReady = 0;
  i16 ComboStartIndex = 0;
  QString Tag;
  // The drawing file named on the command line (empty when none).
  QString CommandLineDrawing;
  // Set by the file commands: opens the command line's drawing at load, and
  // asks the open drawing whether the window may close.
  std::function<void(const QString& path)> onOpenCommandLineDrawing;
  std::function<bool()> onQueryClose;

  // Menus.
  QMenu *mnuFile, *mnuEdit, *mnuView, *mnuIns, *mnuTool, *mnuToolS, *mnuDraw, *mnuModifi, *mnuHelp, *mnuPic;
  QAction *mnuFileNew, *mnuFileOpen, *mnuFileClose, *mnuFileSave, *mnuFileSaveAs, *mnuFileSaveOut,
      *mnuFileObjOut, *mnuFileOpenDxf, *mnuFileSaveDxf, *mnuFilePrint, *mnuFileExit,
      *mnuFilePageSetup, *mnuFileOpenSvg;
  QAction* mnuEditCopy;
  QAction *mnuViewZoom, *mnuViewExpand, *mnuViewReduction, *mnuViewCenter, *mnuViewMove, *mnuViewRetryDraw,
      *mnuViewZumenDraw, *mnuViewZukeiDraw, *mnuViewBefore, *mnuViewLyrOn, *mnuViewLyrOff, *mnuViewLyrOff1,
      *mnuViewLyrOff2, *mnuViewToolbar, *mnuViewStatusBar, *mnuViewOptions;
  QAction* mnuInsFile;
  QAction *mnuToolHelon, *mnuToolDekigata, *mnuToolKozou;
  QAction *mnuToolsFontStyle, *mnuToolsDimStyle, *mnuToolsArrow, *mnuToolsGrid, *mnuToolsOptions;
  QAction *mnuDrawLine, *mnuDrawRectangle, *mnuDrawPolyline, *mnuDrawCircle, *mnuDrawArc, *mnuDrawEllipse,
      *mnuDrawDimLine, *mnuDrawDim, *mnuDrawArrow, *mnuDrawdrawer, *mnuDrawString;
  QAction *mnuMmodiDelete, *mnuMmodiCopy, *mnuModifiMove, *mnuModifiRectangle, *mnuModifiTrim, *mnuModifiExtend,
      *mnuModifiFchange, *mnuModifiPropChange;
  QAction *mnuHelpContents, *mnuHelpVazaraance, *mnuHelpAbout;
  QAction *mnuPicCancel, *mnuPicMove, *mnuPicZoom, *mnuPicClose, *mnuPicStop, *mnuPicUndo, *mnuPicNum;

  // Toolbars.
  platform::Toolbar* tbToolBar;
  platform::Toolbar* ToolbarLeft;
  platform::Toolbar* ToolbarRight;
  QToolBar* ToolbarTop;

  // Property bar.
  platform::ComboBox* cmbPaperSize;
  platform::ComboBox* cmbScale;
  QToolButton* cmdLyrShow;
  platform::ComboBox* cmbLayer;
  // cmbLayer as a view of the layer table.
  std::unique_ptr<LayerCombo> cmbLayerView;
  platform::ImageCombo* ImgCmbColor;
  platform::ImageCombo* ImgCmbLtype;
  platform::ImageCombo* ImgCmbLwith;
  QPushButton* cmdGrid;
  QPushButton* cmdSnap;
  QPushButton* cmdCross;

  // Message bar.
  QFrame* picMsg;
  QLabel *lblMsg, *lblDDE, *lblSelect, *lblSelectNum, *Label3, *lblX, *Label4, *lblY, *lblNumTitle1, *lblNum1,
      *lblNumTitle2, *lblNum2;
  QStatusBar* sbStatusBar;
  QMdiArea* mdiArea;

  // The "on" look of a mode button.
  static void SetModeButtonLook(QPushButton* button, bool on);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void BuildToolbars();
  void BuildPropertyBar();
  void BuildMessageBar();
  void FillImageCombos();
  void ConnectCommands();
  void tbToolBar_ButtonClick(const QString& key);
  void mnuViewStatusBar_Click();
  void mnuViewToolbar_Click();
  void mnuHelpAbout_Click();
  bool unloaded_ = false;
};
}  // namespace Tessaly
