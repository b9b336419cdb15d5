// The sheet window's lifecycle: loading the file and the remembered
// placement, switching tabs, the first paint, saving, Save As, the close
// question and what unloading gives back to the main window.
#include "kaltrin/sheet/frm_calculate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/calsub.h"
#include "kaltrin/shell/figure_render.h"
#include "kaltrin/shell/frm_help.h"
#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "kaltrin/sheet/sheet_controls.h"
#include "platform/app_paths.h"
#include "platform/list_controls.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace Kaltrin {
// Set by the constructor and cleared by the destructor. The hooks below test it for null to learn
// whether a sheet is open.
frmCalculate* SheetForm = nullptr;

namespace {

const char* const TabCaptions[4] = {"数　量　計　算", "名　称　設　定", "計　算　式", "図　面　編　集"};
const std::int16_t HelpTopics[4] = {37, 45, 55, 22};

QString BoolText(bool b) { return b ? "True" : "False"; }

}  // namespace

// The order matters: controls are built first, then connected, then the sheet's notices are hooked
// up, and FormLoad comes last because it fills the controls and can set off both signals and
// notices.
frmCalculate::frmCalculate() {
  setObjectName("frmCalculate");
  setWindowTitle("数量計算書");
  setAttribute(Qt::WA_DeleteOnClose);
  SheetForm = this;

  auto* design = new QWidget;
  SheetScroller = new QScrollArea(this);
  SheetScroller->setObjectName("SheetScroller");
  SheetScroller->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(SheetScroller);
  SSTab1 = new QTabWidget(design);
  SSTab1->setObjectName("SSTab1");
  // Design sizes are in twips, 1440 to the inch, so at 96 dpi the 15120 by 9840 area is 1008 by
  // 656 pixels.
  SSTab1->setGeometry(platform::TwipsRect(0, 0, 15120, 9840));
  QWidget* pages[4];
  for (int t = 0; t < 4; ++t) {
    pages[t] = new QWidget;
    SSTab1->addTab(pages[t], TabCaptions[t]);
  }
  BuildQuantityTab(pages[0]);
  BuildNameSetupTab(pages[1]);
  BuildFormulaTab(pages[2]);
  BuildTextTab(pages[3]);
  PicExcel = new sheet::SheetPicture(platform::TwipsToPx(12585), platform::TwipsToPx(9495), design);
  PicExcel->hide();
  PicExcel->setEnabled(false);
  cmdSave = new QPushButton("保　存", design);
  cmdSaveAs = new QPushButton("上書き保存", design);
  cmdPrint = new QPushButton("印　刷", design);
  cmdZoom = new QPushButton("ズーム", design);
  // These buttons stay hidden but are still live: the main window's toolbar reaches them through
  // PressSheetButton, which calls click() on them.
  for (QPushButton* b : {cmdSave, cmdSaveAs, cmdPrint, cmdZoom}) b->hide();
  // The pages start below the tab strip, so the strip's height is added
  // to keep the bottom row of each page (its Help and Close) inside.
  const int strip = SSTab1->tabBar()->sizeHint().height();
  SSTab1->resize(SSTab1->width(), SSTab1->height() + strip);
  design->resize(platform::TwipsToPx(15240), platform::TwipsToPx(9960) + strip);
  // The scroll area takes ownership of the design widget, which in turn owns the tabs and the
  // hidden buttons.
  SheetScroller->setWidget(design);
  resize(design->size());

  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  connect(cmdSaveAs, &QPushButton::clicked, this, [this] { cmdSaveAs_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdCad, &QPushButton::clicked, this, [this] { cmdCad_Click(); });
  connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
  connect(cmdZoom, &QPushButton::clicked, this, [this] { cmdZoom_Click(); });
  for (int t = 0; t < 4; ++t) {
    connect(cmdCancel[t], &QPushButton::clicked, this, [this, t] { cmdCancel_Click(t); });
    connect(cmdHelp[t], &QPushButton::clicked, this, [this, t] { cmdHelp_Click(t); });
  }
  ConnectNameRows();
  ConnectCombos();
  ConnectBoxes();
  ConnectEditor();
  ConnectPlacement();
  ConnectTexts();
  // Connected only after the pages are added, since adding the first tab already changes the
  // current index and would run SSTab1_Click before its controls exist.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  WatchSheet();
  FormLoad();
}

frmCalculate::~frmCalculate() {
  // Covers a window destroyed without a close event. It has to happen here, while the child
  // controls that Unload reads still exist; after a normal close unloaded_ is already set and the
  // settings are not written twice.
  if (!unloaded_) Unload();
  if (SheetForm == this) SheetForm = nullptr;
}

// The callbacks capture this and draw on Picture4 and the box buttons, so they may be installed
// only once the tabs are built.
void frmCalculate::WatchSheet() {
  Sheet.onChanged = [this] { ShowChangedState(); };
  Sheet.onTextPlaced = [this](int slot) { DrawFigureText(slot, SheetColor::ButtonText); };
  // Drawn again in white, as the sheet erases from its persistent image.
  Sheet.onTextDeleted = [this](int slot) { DrawFigureText(slot, SheetColor::White); };
  Sheet.onBoxChanged = [this](int n) { ShowBoxButton(n); };
}

void frmCalculate::ShowChangedState() { setWindowModified(Sheet.Unsaved()); }

void frmCalculate::ShowBoxButton(int n) {
  PlaceButton(n, Boxes[n].Left, Boxes[n].Top);
  sheet::SetBackColor(cmdTxt[n], BoxColor(Boxes[n].FormulaType));
}

QSize frmCalculate::sizeHint() const { return SheetScroller->widget()->size(); }

// Loads in dependency order: the remembered folder and name first, as SheetPath() is put together
// from them, then the structure file, the pick lists and figure texts, then the decimals, the tab
// and the display of all four tabs.
void frmCalculate::FormLoad() {
  Module1::ActiveFormName = "frmCalculate";
  if (MainForm) MainForm->SetSheetControls(true);

  auto& font = Picture4->surface().Font;
  // An absent or empty setting leaves the surface's own font value in place, so a first run keeps
  // the defaults.
  if (const QString v = platform::GetSetting("Dialog", "FontBold"); !v.isEmpty()) font.bold = platform::TextToBool(v);
  if (const QString v = platform::GetSetting("Dialog", "FontItalic"); !v.isEmpty()) font.italic = platform::TextToBool(v);
  if (const QString v = platform::GetSetting("Dialog", "FontName"); !v.isEmpty()) font.name = v;
  if (const QString v = platform::GetSetting("Dialog", "FontSize"); !v.isEmpty()) font.size = platform::TextToNumber(v);

  DrawingRoot = platform::GetSetting("Settings", "DrawingPath");
  SheetFolder = platform::GetSetting("Dialog", "PathName");
  SheetName = platform::GetSetting("Dialog", "FileName");
  ReadStructureFile();
  LoadNameLists();
  LoadMaterialLists();
  LoadUnitList();
  LoadFigureTexts();

  // The decimals first: the rows' numbers are shown at them, and a save
  // writes back what is shown.
  cmbDigit->clear();
  cmbDigit->addItems({"0", "0.0", "0.00", "0.000"});
  const int digit = platform::GetSettingInt("Dialog", "Digit");
  // A remembered value outside 0 to 3 falls back to no decimals.
  cmbDigit->SetListIndex(digit >= 0 && digit < 4 ? digit : 0);

  // The member starts at 0, and SSTab1_Click stores the box inputs when it leaves tab 0. With -1
  // the first selection cannot write inputs that have not been filled yet back over the values
  // just read.
  CurrentTab = -1;
  bool named = false;
  for (int k = 0; k < 18; ++k) named = named || !NameRows[k].Name.empty();
  // A sheet with no name in its first 18 rows opens on the name setup tab, whatever tab was
  // remembered.
  const int tab = named ? platform::GetSettingInt("Dialog", "Tab") : 1;
  SelectTab(tab >= 0 && tab < 4 ? tab : 0);
  CurrentTab = SSTab1->currentIndex();

  for (QLabel* l : lblNames) l->setText(SheetName);
  ShowQuantityTab();
  ShowNameSetupTab();
  ShowFormulaTab();
  RefreshFormulaEditor();
  ShowTextTab();

  const int alignment = platform::GetSettingInt("Dialog", "Alignment");
  if (alignment >= 0 && alignment <= 2) SetAlignment(alignment);
}

// The tab the window opens on; the first selection of another tab runs the
// switch at once, the current one runs it here too so that its frames open.
void frmCalculate::SelectTab(int tab) {
  // setCurrentIndex emits nothing when the index stays the same, so the handler is called directly
  // in that case.
  if (SSTab1->currentIndex() == tab) SSTab1_Click();
  else SSTab1->setCurrentIndex(tab);
}

// Everything on all tabs is disabled first and each case enables its own controls again. Until a
// case assigns CurrentTab it still holds the tab being left, so the tests against 0 must come
// before the assignment.
void frmCalculate::SSTab1_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           fraName[0], fraCmdPosT0, fraCalculate[0], txtNum[18], txtNum[19], cmdCancel[0], cmdHelp[0], fraName[1],
           fraLeng, cmdCancel[1], cmdHelp[1], fraName[2], fraCmdPos, fraCalculate[2], fraKey, cmdCancel[2],
           cmdHelp[2], fraFont, cmdCancel[3], cmdHelp[3]})
    w->setEnabled(false);
  switch (SSTab1->currentIndex()) {
    case 0:
      CurrentTab = 0;
      for (QWidget* w : std::initializer_list<QWidget*>{fraName[0], fraCmdPosT0, fraCalculate[0], txtNum[18],
                                                         txtNum[19], cmdCancel[0], cmdHelp[0]})
        w->setEnabled(true);
      LoadMaterialLists();
      ShowQuantityTab();
      break;
    case 1:
      // Typed box values are taken into the sheet before the name setup tab is shown.
      if (CurrentTab == 0) StoreBoxValues();
      CurrentTab = 1;
      for (QWidget* w : std::initializer_list<QWidget*>{fraName[1], fraLeng, cmdCancel[1], cmdHelp[1]})
        w->setEnabled(true);
      ShowNameSetupTab();
      break;
    case 2:
      if (CurrentTab == 0) StoreBoxValues();
      txtCal->clear();
      for (QRadioButton* o : optCalType) {
        // Qt will not uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted for a moment to leave neither type chosen.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
      }
      // Box numbers run from 1 to 30; element 0 of these arrays is not used. Dragging starts
      // switched off on each entry to the tab.
      for (int n = 1; n <= 30; ++n) {
        cmdTxt[n]->setEnabled(false);
        cmdTxt[n]->DragAutomatic = false;
      }
      DragBox = 0;
      CurrentTab = 2;
      for (QWidget* w : std::initializer_list<QWidget*>{fraName[2], fraCmdPos, fraCalculate[2], fraKey,
                                                         cmdCancel[2], cmdHelp[2]})
        w->setEnabled(true);
      ShowFormulaTab();
      RefreshFormulaEditor();
      break;
    case 3:
      CurrentTab = 3;
      for (QWidget* w : std::initializer_list<QWidget*>{fraFont, cmdCancel[3], cmdHelp[3]}) w->setEnabled(true);
      ShowTextTab();
      break;
    default: break;
  }
}

void frmCalculate::ShowTextTab() {
  // Every entry starts with no canvas mode and no selected texts, which is why copy, move, rotate
  // and delete are disabled while insert and select are available.
  CanvasMode.clear();
  cmdFontIns->setEnabled(true);
  cmdSelect->setEnabled(true);
  for (QPushButton* b : {cmdCopy, cmdSelectMove, cmdRotate, cmdDel}) b->setEnabled(false);
  auto& s = Picture4->surface();
  Picture4->setEnabled(true);
  Picture4->unsetCursor();
  s.AutoRedraw = true;
  s.DrawMode = platform::PenMode::Copy;
  s.ForeColor = SheetColor::ButtonText;
  s.ScalePixels();
  s.Cls();
  WriteBoxValues(4);
  Sheet.ReleaseSelectedTexts();
  // The figure and its texts are drawn with the same factor, 0.9, so both must change together or
  // the texts will drift off the figure.
  CNV::DrawFigure(s, 4, platform::ResolvePath(SheetPath()).toStdString(), 0.9);
  FontTmpDraw(4, 0.9);
}

void frmCalculate::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  FormPaint();
}

// Runs once per load, from InstallSheetWindow or the first paint event, whichever comes first;
// Unload resets Painted. The load changes are cleared after the decimals are applied, so that
// whatever applying them marks is covered too.
void frmCalculate::FormPaint() {
  if (Painted) return;
  cmbDigit_Click();
  Sheet.ClearLoadChanges();
  Painted = true;
}

// The four results are kept in variables rather than chained with &&, which would skip the
// remaining lists after a failure. The result is true only if all four succeed, and QueryUnload
// relies on that to keep the window open.
bool frmCalculate::RunSaveSequence() {
  const bool written = WriteStructureFile();
  // Each list is tried even when another failed; one that failed stays changed.
  const bool names = SaveNameLists();
  const bool materials = SaveMaterialLists();
  const bool units = SaveUnitList();
  if (!written)
    platform::MsgBox("ﾌｧｲﾙ[" + SheetPath() + "]を保存できませんでした。", platform::mb::Exclamation, "データの保存");
  return written && names && materials && units;
}

void frmCalculate::cmdSave_Click() { RunSaveSequence(); }

void frmCalculate::cmdSaveAs_Click() {
  // The target is whatever folder and name the settings hold at this moment, so they must be
  // stored before the button is pressed.
  SheetFolder = platform::GetSetting("Dialog", "PathName");
  SheetName = platform::GetSetting("Dialog", "FileName");
  for (QLabel* l : lblNames) l->setText(SheetName);
  // Saving writes what is flagged as changed, so an untouched sheet is marked first to have its
  // section written under the new name as well.
  Sheet.MarkSheetChanged();
  RunSaveSequence();
}

// True means the window may go: nothing was unsaved, the user chose No and drops the changes, or
// Yes and every part was saved.
bool frmCalculate::QueryUnload() {
  if (!Sheet.Unsaved()) return true;
  const int answer = platform::MsgBox("データの変更を保存しますか.", platform::mb::YesNoCancel | platform::mb::Question,
                                      "データの保存");
  if (answer == platform::mb::Cancel) return false;
  // A sheet that could not be saved stays open and changed.
  if (answer == platform::mb::Yes) return RunSaveSequence();
  return true;
}

void frmCalculate::closeEvent(QCloseEvent* e) {
  // Once unloaded, a further close event is accepted without repeating the question or writing the
  // settings again.
  if (!unloaded_) {
    if (!QueryUnload()) {
      e->ignore();
      return;
    }
    Unload();
  }
  e->accept();
}

void frmCalculate::Unload() {
  // Set first, so that neither a later close event nor the destructor unloads a second time.
  unloaded_ = true;
  const auto& font = Picture4->surface().Font;
  std::vector<platform::SettingWrite> settings{
      {"Dialog", "Tab", QString::number(SSTab1->currentIndex())},
      {"Dialog", "Digit", QString::number(cmbDigit->currentIndex())},
      {"Dialog", "Alignment", QString::number(Alignment)},
      {"Dialog", "FontBold", BoolText(font.bold)},
      {"Dialog", "FontItalic", BoolText(font.italic)},
      {"Dialog", "FontName", font.name},
      {"Dialog", "FontSize", QString::fromStdString(CalSub::GeneralText(font.size))},
      {"Dialog", "AppCaption", Module1::AppTitle}};
  // Inside the MDI area the position and size belong to the subwindow around this widget; standing
  // alone, the widget is its own frame.
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  if (frame->isMaximized() || frame->isMinimized()) {
    // A minimised window is stored like a maximised one and reopens maximised. The position keys
    // are left alone, so the last normal placement remains in the settings.
    settings.push_back({"Dialog", "WindowState", "2"});
  } else {
    settings.insert(settings.end(), {{"Dialog", "WindowState", "0"},
                                     {"Dialog", "CfrmLeft", QString::number(platform::PxToTwips(frame->x()))},
                                     {"Dialog", "CfrmTop", QString::number(platform::PxToTwips(frame->y()))},
                                     {"Dialog", "CfrmHeight", QString::number(platform::PxToTwips(frame->height()))},
                                     {"Dialog", "CfrmWidth", QString::number(platform::PxToTwips(frame->width()))}});
  }
  platform::SaveSettings(settings);
  if (MainForm) MainForm->SetSheetControls(false);
  Painted = false;
  Module1::ActiveFormName.clear();
}

void frmCalculate::cmdCancel_Click(int) {
  QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
  // Closing the frame passes through closeEvent, so the user can still refuse. The caption is
  // stored afterwards either way, replacing the one Unload wrote.
  frame->close();
  if (MainForm) platform::SaveSetting("Dialog", "AppCaption", MainForm->windowTitle());
}

void frmCalculate::cmdHelp_Click(int index) {
  // The index is the tab's number, so HelpTopics must keep the order of the tabs: the formula tab,
  // 2, opens topic 55.
  Module1::HelpContextId = HelpTopics[index];
  frmHelp::Run();
}

void frmCalculate::Beep() {
  ++Beeps;
  QApplication::beep();
}

// The hooks look up MainForm and SheetForm each time they are called, not when installed, which is
// what lets this run before either window exists.
void InstallSheetWindow() {
  frmMain::ShowSheetWindow = [] {
    // Only one sheet window can be open; a second request is ignored.
    if (!MainForm || SheetForm) return;
    auto* form = new frmCalculate;
    // Taken before the form enters the subwindow, while it still has the design size the
    // constructor gave it.
    const QSize own = form->size();
    QMdiSubWindow* frame = MainForm->mdiArea->addSubWindow(form);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    const int state = platform::GetSettingInt("Dialog", "WindowState");
    const double width = platform::GetSettingNumber("Dialog", "CfrmWidth");
    const double height = platform::GetSettingNumber("Dialog", "CfrmHeight");
    // The stored placement is used only when both sizes are positive; missing settings read as 0
    // would otherwise give an empty frame. Any state other than 0 opens maximised.
    if (state == 0 && width > 0 && height > 0) {
      frame->setGeometry(platform::TwipsToPx(platform::GetSettingNumber("Dialog", "CfrmLeft")),
                         platform::TwipsToPx(platform::GetSettingNumber("Dialog", "CfrmTop")),
                         platform::TwipsToPx(width), platform::TwipsToPx(height));
      frame->show();
    } else if (state == 0) {
      // No size remembered yet: the sheet's own, with the frame and title around it.
      frame->show();
      const QMargins m = frame->contentsMargins();
      frame->resize(own.width() + m.left() + m.right(), own.height() + m.top() + m.bottom());
    } else {
      frame->showMaximized();
    }
    // Called directly so that the load is finished before this hook returns, without waiting for a
    // paint event; the Painted flag makes the later call do nothing.
    form->FormPaint();
  };
  frmMain::CloseSheetWindow = [] {
    if (!SheetForm) return;
    QWidget* frame = SheetForm->parentWidget() ? SheetForm->parentWidget() : SheetForm;
    frame->close();
  };
  frmMain::PressSheetButton = [](const QString& button) {
    if (!SheetForm) return;
    if (button == "cmdSave") SheetForm->cmdSave->click();
    else if (button == "cmdSaveAs") SheetForm->cmdSaveAs->click();
    else if (button == "cmdPrint") SheetForm->cmdPrint->click();
    else if (button == "cmdZoom") SheetForm->cmdZoom->click();
  };
  frmHelp::SheetWindow = []() -> QWidget* { return SheetForm; };
  Module1::SheetAlignment = [](int alignment) {
    if (SheetForm) SheetForm->SetAlignment(alignment);
  };
}
}  // namespace Kaltrin
