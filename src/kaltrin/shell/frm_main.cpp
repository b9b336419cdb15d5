// Kaltrin's main window: menus, toolbar, status bar and the link item.
#include "kaltrin/shell/frm_main.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include "common/app_path.h"
#include "kaltrin/shell/frm_select.h"
#include "kaltrin/shell/save_as.h"
#include "kaltrin/shell/splash_window.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/app_paths.h"
#include "platform/help.h"
#include "platform/link.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/toolbar_control.h"

namespace Kaltrin {
// Builds the frame around the sheet and passes menu, toolbar and zoom commands on through three
// hooks that the sheet fills. Commands meant for the sheet do nothing unless
// Module1::ActiveFormName is "frmCalculate", and closeEvent uses the same name to learn whether
// the sheet really closed. Opening starts with the selection window, and the sheet is shown only
// if OpenFlag then reads "OPEN". The hidden text box txtDDE holds the link item's value, and a
// change of its text is what publishes it.
frmMain* MainForm = nullptr;
hooks::Hook<void()> frmMain::ShowSheetWindow{"Kaltrin::frmMain::ShowSheetWindow"};
hooks::Hook<void()> frmMain::CloseSheetWindow{"Kaltrin::frmMain::CloseSheetWindow"};
hooks::Hook<void(const QString&)> frmMain::PressSheetButton{"Kaltrin::frmMain::PressSheetButton"};

namespace {

const QString Caption = "構造物数量計算";

bool SheetActive() { return Module1::ActiveFormName == "frmCalculate"; }

// The picture an image key names in the program folder, as the editor's toolbar has them.
QIcon ToolbarPicture(const QString& image) {
  const QString path = platform::ResolvePath(QString::fromStdString(AppPath) + "Support\\Toolbar\\" + image + ".png");
  // A QIcon made from a missing path does not count as null, so the file is checked first and a
  // missing picture gives a truly empty icon.
  return QFileInfo(path).isFile() ? QIcon(path) : QIcon();
}

void Press(const QString& button) {
  if (SheetActive()) frmMain::PressSheetButton(button);
}

}  // namespace

frmMain::frmMain() {
  setObjectName("frmMain");
  setWindowTitle(Caption);
  mdiArea = new QMdiArea(this);
  // A sheet opened larger than the frame stays reachable.
  mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdiArea);
  BuildMenus();
  BuildToolbar();
  BuildStatusBar();
  // Has to come last, because it fills cmbZoom and reads txtDDE, both created in BuildToolbar.
  Form_Load();
}

frmMain::~frmMain() {
  // Cleared only while it still points here, so destroying one window leaves a pointer to another
  // intact.
  if (MainForm == this) MainForm = nullptr;
}

void frmMain::BuildMenus() {
  // The entries created disabled are the ones SetSheetControls switches on while a sheet is open;
  // a new sheet command belongs in both places.
  auto item = [this](QMenu* menu, const char* name, const QString& text, bool enabled = true) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setEnabled(enabled);
    return a;
  };
  mnuFile = menuBar()->addMenu("ﾌｧｲﾙ(&F)");
  mnuFileOpen = item(mnuFile, "mnuFileOpen", "開く(&O)...");
  mnuFileOpen->setShortcut(QKeySequence("Ctrl+O"));
  mnuFileClose = item(mnuFile, "mnuFileClose", "閉じる(&C)", false);
  mnuFile->addSeparator();
  mnuFileSave = item(mnuFile, "mnuFileSave", "上書き保存(&S)", false);
  mnuFileSaveAs = item(mnuFile, "mnuFileSaveAs", "名前を付けて保存(&A)...", false);
  mnuFile->addSeparator();
  mnuFilePrint = item(mnuFile, "mnuFilePrint", "印刷(&P)...", false);
  mnuFile->addSeparator();
  mnuFileExit = item(mnuFile, "mnuFileExit", "終了(&X)");
  mnuEdit = menuBar()->addMenu("編集(&E)");
  mnuEditCut = item(mnuEdit, "mnuEditCut", "切り取り(&T)", false);
  mnuEditCut->setShortcut(QKeySequence("Ctrl+X"));
  mnuEditCopy = item(mnuEdit, "mnuEditCopy", "ｺﾋﾟｰ(&C)", false);
  mnuEditCopy->setShortcut(QKeySequence("Ctrl+C"));
  mnuEditPaste = item(mnuEdit, "mnuEditPaste", "貼り付け(&P)", false);
  mnuEditPaste->setShortcut(QKeySequence("Ctrl+V"));
  mnuView = menuBar()->addMenu("表示(&V)");
  mnuViewToolbar = item(mnuView, "mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)");
  mnuViewStatusBar = item(mnuView, "mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)");
  for (QAction* a : {mnuViewToolbar, mnuViewStatusBar}) {
    a->setCheckable(true);
    // Checked before the toggled handlers are connected below: tbToolBar does not exist yet at
    // this point, and the handler would use it.
    a->setChecked(true);
  }
  mnuHelp = menuBar()->addMenu("ﾍﾙﾌﾟ(&H)");
  mnuHelpContents = item(mnuHelp, "mnuHelpContents", "目次(&C)");
  mnuHelpSearchForHelpOn = item(mnuHelp, "mnuHelpSearchForHelpOn", "ﾄﾋﾟｯｸの検索(&S)...");
  mnuHelp->addSeparator();
  mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)");

  connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
  connect(mnuFileClose, &QAction::triggered, this, [] {
    if (SheetActive()) CloseSheetWindow();
  });
  connect(mnuFileSave, &QAction::triggered, this, [] { Press("cmdSave"); });
  connect(mnuFileSaveAs, &QAction::triggered, this, [] { mnuFileSaveAs_Click(); });
  connect(mnuFilePrint, &QAction::triggered, this, [] { Press("cmdPrint"); });
  connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
  connect(mnuEditCopy, &QAction::triggered, this, [this] { EditCommand(0); });
  connect(mnuEditCut, &QAction::triggered, this, [this] { EditCommand(1); });
  connect(mnuEditPaste, &QAction::triggered, this, [this] { EditCommand(2); });
  connect(mnuViewToolbar, &QAction::toggled, this, [this](bool on) { tbToolBar->setVisible(on); });
  connect(mnuViewStatusBar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  connect(mnuHelpContents, &QAction::triggered, this, [this] { ShowHelp(); });
  connect(mnuHelpSearchForHelpOn, &QAction::triggered, this, [this] { ShowHelp(true); });
  connect(mnuHelpAbout, &QAction::triggered, this, [] { frmSplash::Run(); });
}

void frmMain::BuildToolbar() {
  using Style = platform::Toolbar::Style;
  tbToolBar = new platform::Toolbar("tbToolBar", this);
  // Separators take up a position too, and positions count from 1: "開く" is 1, the first separator
  // 3, "太字" 10 and "右揃え" 16. Inserting an entry shifts the numbers used below and in
  // SetSheetControls.
  const struct {
    const char* key;
    const char* image;
    Style style;
  } buttons[] = {{"開く", "Open", Style::Plain},         {"上書き保存", "Save", Style::Plain},
                 {nullptr, nullptr, Style::Separator},   {"印刷", "Print", Style::Plain},
                 {nullptr, nullptr, Style::Separator},   {"切り取り", "Cut", Style::Plain},
                 {"ｺﾋﾟｰ", "Copy", Style::Plain},         {"貼り付け", "Paste", Style::Plain},
                 {nullptr, nullptr, Style::Separator},   {"太字", "Bold", Style::Group},
                 {"斜体", "Italic", Style::Group},       {"下線", "Underline", Style::Group},
                 {nullptr, nullptr, Style::Separator},   {"左揃え", "Align Left", Style::Group},
                 {"中央揃え", "Center", Style::Group},   {"右揃え", "Align Right", Style::Group}};
  for (const auto& b : buttons) {
    if (!b.key) tbToolBar->AddSeparator();
    else tbToolBar->AddButton(b.key, b.key, ToolbarPicture(b.image), b.style);
  }
  // These are "太字", "斜体" and "下線". ToolbarClick has no branch for them, so showing them would also
  // need handlers.
  for (int pos : {10, 11, 12}) tbToolBar->Action(pos)->setVisible(false);
  // The same positions appear in SetSheetControls, which enables them with the sheet; keep the two
  // lists equal.
  for (int pos : {2, 4, 6, 7, 8, 14, 15, 16}) tbToolBar->SetButtonEnabled(pos, false);
  // ToolbarClick compares the key strings of the table above, so a key must be changed in both
  // places.
  tbToolBar->onButtonClick = [this](const QString& key, int) { ToolbarClick(key); };

  txtDDE = new QLineEdit("txtDDE", tbToolBar);
  txtDDE->setObjectName("txtDDE");
  txtDDE->hide();
  cmbZoom = new QComboBox(tbToolBar);
  cmbZoom->setObjectName("cmbZoom");
  cmbZoom->setToolTip("ズ－ム");
  cmbZoom->setEnabled(false);
  cmbZoom->hide();
  addToolBar(Qt::TopToolBarArea, tbToolBar);
}

void frmMain::BuildStatusBar() {
  lblStatus = new QLabel("ｽﾃｰﾀｽ");
  lblDate = new QLabel(QDate::currentDate().toString("yyyy/MM/dd"));
  lblTime = new QLabel(QTime::currentTime().toString("H:mm"));
  statusBar()->addWidget(lblStatus, 1);
  statusBar()->addPermanentWidget(lblDate);
  statusBar()->addPermanentWidget(lblTime);
  auto* clock = new QTimer(this);
  connect(clock, &QTimer::timeout, this, [this] {
    lblDate->setText(QDate::currentDate().toString("yyyy/MM/dd"));
    lblTime->setText(QTime::currentTime().toString("H:mm"));
  });
  // The labels show minutes and the date, so a tick each second lets a change appear about a
  // second late at worst.
  clock->start(1000);
}

void frmMain::Form_Load() {
  // Paired with closeEvent, which empties this setting again.
  platform::SaveSetting("Dialog", "AppCaption", windowTitle());
  cmbZoom->addItems({"200%", "150%", "125%", "100%", " 90%", " 80%", " 70%", " 60%", " 50%"});
  connect(cmbZoom, &QComboBox::currentIndexChanged, this, [this] { cmbZoom_Click(); });
  // addItems has already made index 0 current, so moving to index 3, "100%", is a change and runs
  // cmbZoom_Click. With no sheet active that leaves ZoomFactor at 0.9.
  cmbZoom->setCurrentIndex(3);

  // The item the editor links to; a second copy asks this one to come forward.
  link_ = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  if (link_) {
    // textChanged reports later changes only, so the starting text is published by hand. link_ may
    // be null, and the window then works without a link.
    link_->SetItem("txtDDE", txtDDE->text());
    link_->onExecute = [this](const QString& caption) { Activate(caption); };
  }
  connect(txtDDE, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (link_) link_->SetItem("txtDDE", text);
  });
}

// Opening and the sheet's commands exclude each other: while a sheet is open the open command is
// off, so a second sheet cannot be started from the menu or toolbar.
void frmMain::SetSheetControls(bool open) {
  mnuFileOpen->setEnabled(!open);
  tbToolBar->SetButtonEnabled(1, !open);
  for (QAction* a : {mnuFileClose, mnuFileSave, mnuFileSaveAs, mnuFilePrint, mnuEditCut, mnuEditCopy, mnuEditPaste})
    a->setEnabled(open);
  for (int pos : {2, 4, 6, 7, 8, 14, 15, 16}) tbToolBar->SetButtonEnabled(pos, open);
  cmbZoom->setEnabled(open);
}

void frmMain::cmbZoom_Click() {
  Module1::ZoomFactor = 0.9;
  if (!SheetActive()) return;
  const QString text = cmbZoom->currentText();
  // Takes the text before the percent sign: "150%" gives "150" and a factor of 1.5. The factor is
  // set before the press so that the sheet's button handler can read it. Without an active sheet
  // the 0.9 from above stays.
  Module1::ZoomFactor = platform::TextToNumber(text.left(text.indexOf('%'))) / 100;
  Press("cmdZoom");
}

void frmMain::mnuFileOpen_Click() {
  // RunSelection returns once the selection window has given up ActiveFormName. With another
  // window active the selection is skipped, and only an OpenFlag already set to "OPEN" leads on to
  // the sheet.
  if (Module1::ActiveFormName.isEmpty()) RunSelection();
  if (Module1::OpenFlag != "OPEN") return;
  // Used up before the sheet is shown, so a later call cannot act on the same answer again.
  Module1::OpenFlag.clear();
  ShowSheetWindow();
}

// The sheet is closed by the main window's close, which stays when it stays.
void frmMain::mnuFileExit_Click() { close(); }

// Save and print trigger the menu actions, so menu and toolbar share one handler each. A key
// without a branch does nothing.
void frmMain::ToolbarClick(const QString& key) {
  if (key == "開く") mnuFileOpen_Click();
  else if (key == "上書き保存") mnuFileSave->trigger();
  else if (key == "印刷") mnuFilePrint->trigger();
  else if (key == "切り取り") EditCommand(1);
  else if (key == "ｺﾋﾟｰ") EditCommand(0);
  else if (key == "貼り付け") EditCommand(2);
  else if (key == "左揃え") Module1::AlignLeft();
  else if (key == "中央揃え") Module1::AlignCenter();
  else if (key == "右揃え") Module1::AlignRight();
}

// 0 copy, 1 cut, 2 paste on the sheet's active text box or combo.
void frmMain::EditCommand(int which) {
  if (!SheetActive()) return;
  QWidget* focused = QApplication::focusWidget();
  // The cast gives null for no focus or for another kind of widget, and the command then ends at
  // the check below unless an editable combo supplies its box.
  auto* box = qobject_cast<QLineEdit*>(focused);
  // A name, material or unit combo edits the text of its own box.
  if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->isEditable()) box = combo->lineEdit();
  if (!box) return;
  if (which == 2) {
    // Inserting replaces the selected text, or adds at the cursor when nothing is selected.
    box->insert(QApplication::clipboard()->text());
    return;
  }
  QApplication::clipboard()->clear();
  QApplication::clipboard()->setText(box->selectedText());
  // Inserting an empty string deletes the selection, so this must follow the copy above.
  if (which == 1) box->insert(QString());
}

// The contents, or for the topic search the page's index.
void frmMain::ShowHelp(bool index) {
  QString error;
  const bool shown = index ? platform::Help().ShowIndex(Module1::HelpFile, &error)
                           : platform::Help().ShowContents(Module1::HelpFile, &error);
  if (!shown) platform::MsgBox(error);
}

void frmMain::Activate(const QString& caption) {
  if (caption.isEmpty()) return;
  QWidget* found = nullptr;
  // An exact title ends the search at once; otherwise the first visible window whose title begins
  // with the caption is kept. "構造物" would find the main window "構造物数量計算" this way, unless a window
  // titled exactly "構造物" is also visible.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (w->windowTitle() == caption) {
      found = w;
      break;
    }
    if (!found && w->windowTitle().startsWith(caption)) found = w;
  }
  if (!found) return;
  // raise() alone does not restore a minimized window.
  if (found->isMinimized()) found->showNormal();
  found->raise();
  found->activateWindow();
}

void frmMain::closeEvent(QCloseEvent* e) {
  // The sheet goes first, and nothing of the main window is changed until it is gone, so a
  // cancelled close leaves the link item and the caption setting as they were.
  if (SheetActive()) CloseSheetWindow();
  if (SheetActive()) {  // the sheet's close question was cancelled
    e->ignore();
    return;
  }
  // "DDE Link" is kept through the close so that the linked program can still read it; EndRun
  // replaces it after the event loop. Any other text becomes "NO Link" here.
  if (txtDDE->text() != "DDE Link") txtDDE->setText("NO Link");
  platform::SaveSetting("Dialog", "AppCaption", QString());
  e->accept();
  // The program ends with its main window: the help window or any other of
  // its own left open would keep it running, and its item with it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible()) w->close();
}

// Works through the textChanged handler, so it has to run while this window and its link_ still
// exist.
void frmMain::EndRun() {
  // A later link must not find the hand-back's value waiting.
  if (txtDDE->text() == "DDE Link") txtDDE->setText("NO Link");
}
}  // namespace Kaltrin
