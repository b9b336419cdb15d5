/*
 * Builds the main window and runs it from load to close. The constructor makes menus and toolbars
 * from the EditorWindow tables, then the property and message bars, and connects the commands last
 * because they reach into those widgets. MDIForm_Load comes after construction: it fills the
 * lists, restores the stored settings and then opens a drawing named on the command line. On
 * closing, closeEvent asks through onQueryClose, and MDIForm_Unload stores the settings that the
 * load reads back and ends the program.
 */
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/layer_combo.h"

#include <QApplication>
#include <QComboBox>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <map>
#include <span>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "common/path_util.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "common/cp932.h"
#include "common/editor_window_tables.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/command_menus.h"
#include "tessaly/dialogs/connect_dialogs.h"
#include "tessaly/shell/exchange_commands.h"
#include "tessaly/shell/quantity_link.h"
#include "tessaly/shell/output_commands.h"
#include "tessaly/shell/menu_commands.h"
#include "tessaly/shell/view_commands.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/engine/view.h"
#include "tessaly/shell/frm_splash.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/property_bar.h"
#include "tessaly/shell/readout_label.h"
#include "tessaly/shell/shell_canvas_ui.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "tessaly/shell/toolbar_icons.h"
#include "platform/twips.h"

namespace Tessaly {
using platform::TwipsRect;
using platform::TwipsToPx;
using platform::Toolbar;
using Style = platform::Toolbar::Style;

// The constructor does not set this, so code that runs during construction should use the window
// it is passed. The destructor clears it.
frmMain* MainForm = nullptr;
QString HelpFile;

namespace {

// AppPath must end in a separator, since the relative part is joined on directly.
QString AppFile(const QString& relative) {
  return platform::ResolvePath(QString::fromStdString(AppPath) + relative);
}

QIcon SupportIcon(const QString& file) {
  const QString path = AppFile("Support\\" + file);
  // A missing file gives an empty icon, so a list entry appears as text alone and nothing fails.
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

// A menu filled from its table, each item kept by its name.
QMenu* FillMenu(QMenu* menu, const EditorWindow::Menu& m, std::map<QString, QAction*>& items) {
  menu->setObjectName(m.name);
  for (const EditorWindow::MenuItem& i : m.items) {
    if (i.Separator()) {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString::fromUtf8(i.caption));
    a->setObjectName(i.name);
    a->setEnabled(i.Enabled());
    if (i.shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(i.shortcut)));
    a->setCheckable(i.flags & EditorWindow::Checkable);
    a->setChecked(i.flags & EditorWindow::Checked);
    a->setVisible(i.Shown());
    // Separators never get here, so they have no entry. If two items share a name, the later one
    // replaces the earlier in the map, though both stay in the menu.
    items[i.name] = a;
  }
  return menu;
}

void FillToolbar(Toolbar* bar, std::span<const EditorWindow::Button> buttons) {
  for (const EditorWindow::Button& b : buttons) {
    if (b.Separator()) {
      bar->AddSeparator();
    } else {
      bar->AddButton(QString::fromUtf8(b.key), QString::fromUtf8(b.Tip()),
                     b.picture ? ToolbarIcon(QString::fromUtf8(b.picture)) : QIcon(),
                     b.style == EditorWindow::ButtonStyle::Group ? Style::Group : Style::Plain);
    }
    // Right after adding, Count() is the new button's position, counted from 1. A hidden button
    // keeps its place, so the fixed positions used in EnableDrawingUI still fit.
    if (!b.Shown()) bar->Action(bar->Count())->setVisible(false);
    if (!b.Enabled()) bar->SetButtonEnabled(bar->Count(), false);
  }
}

// A combo on the property bar made as wide as its longest entry needs
// ("1/100" showed as "1/10("), the controls right of it moved along.
void WidenToContents(QComboBox* combo) {
  // With a needed width of 80 pixels and a present width of 57, extra is 23: the combo grows by 23
  // and the controls to its right move by 23. A combo that is already wide enough is left alone.
  const int extra = combo->sizeHint().width() - combo->width();
  if (extra <= 0 || !combo->parentWidget()) return;
  // The bar has no layout, so its controls have to be moved by hand. Only direct children are
  // taken, because the inner parts of a combo move with it.
  for (QWidget* w : combo->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != combo && w->x() > combo->x()) w->move(w->x() + extra, w->y());
  combo->resize(combo->width() + extra, combo->height());
}

// A stored list position, rounded; out of range gives the first entry.
int StoredListIndex(const QString& section, const QString& key, int count) {
  // A stored 2.5 gives 2 and 3.5 gives 4. With five entries, 5 and -1 both give 0, so a list that
  // has become shorter still gets a valid position.
  const double v = platform::GetSettingNumber(section, key);
  const double i = std::nearbyint(v);  // halves to even, as the settings readers round
  return (i >= 0 && i < count) ? static_cast<int>(i) : 0;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  // ShowDrawWindow calls this as well, so it has to bear being called more than once.
  InstallShellCanvasUi();
  // The three build steps create the widgets and actions that the connect calls at the end use
  // without testing for null.
  BuildMenus();
  BuildToolbars();
  BuildPropertyBar();

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  mdiArea = new QMdiArea(central);
  mdiArea->setBackground(QApplication::palette().color(QPalette::Dark));
  // The stretch of 1 gives the drawing area all spare height; the message bar below keeps its
  // fixed height.
  column->addWidget(mdiArea, 1);
  BuildMessageBar();
  column->addWidget(picMsg);
  setCentralWidget(central);

  sbStatusBar = new QStatusBar(this);
  sbStatusBar->setObjectName("sbStatusBar");
  sbStatusBar->addWidget(new QLabel("ｽﾃｰﾀｽ", sbStatusBar), 1);
  sbStatusBar->addWidget(new QLabel(sbStatusBar));
  sbStatusBar->addWidget(new QLabel(sbStatusBar));
  setStatusBar(sbStatusBar);

  // Runs after the bars, the MDI area and the status bar exist, as the handlers refer to them.
  ConnectCommands();
  ConnectViewCommands(this);
  ConnectMenuCommands(this);
  ConnectExchangeCommands(this);
  ConnectQuantityLink(this);
  ConnectOutputCommands(this);
  ConnectPropertyBar(this);
  ConnectDialogs(this);
}

frmMain::~frmMain() {
  // Compares first, so destroying another window would leave the global pointer alone.
  if (MainForm == this) MainForm = nullptr;
}

void frmMain::BuildMenus() {
  std::map<QString, QMenu*> menus;
  std::map<QString, QAction*> items;
  for (const EditorWindow::Menu& m : EditorWindow::MenuBar())
    menus[m.name] = FillMenu(menuBar()->addMenu(QString::fromUtf8(m.caption)), m, items);
  // The canvas's right-button menu; never in the menu bar.
  const EditorWindow::Menu& pic = EditorWindow::CanvasMenu();
  // No menu bar owns this menu, so the window is made its parent and deletes it.
  menus[pic.name] = FillMenu(new QMenu(QString::fromUtf8(pic.caption), this), pic, items);

  // The members the window's code reaches its menus and items by.
#define TESSALY_MEMBER(m) {#m, &frmMain::m}
  // The macro turns a member's name into both the lookup text and the pointer to the member. The
  // name in the menu table must therefore match the C++ member letter for letter, and renaming one
  // means renaming the other.
  static const std::pair<const char*, QMenu* frmMain::*> menuMembers[] = {
      TESSALY_MEMBER(mnuFile), TESSALY_MEMBER(mnuEdit),  TESSALY_MEMBER(mnuView),
      TESSALY_MEMBER(mnuIns),  TESSALY_MEMBER(mnuTool),  TESSALY_MEMBER(mnuToolS),
      TESSALY_MEMBER(mnuDraw), TESSALY_MEMBER(mnuModifi), TESSALY_MEMBER(mnuHelp),
      TESSALY_MEMBER(mnuPic)};
  // An item that code reaches by member needs a row here as well as in the menu table; without the
  // row its pointer is never set from the map.
  static const std::pair<const char*, QAction* frmMain::*> itemMembers[] = {
      TESSALY_MEMBER(mnuFileNew),        TESSALY_MEMBER(mnuFileOpen),       TESSALY_MEMBER(mnuFileClose),
      TESSALY_MEMBER(mnuFileSave),       TESSALY_MEMBER(mnuFileSaveAs),     TESSALY_MEMBER(mnuFileSaveOut),
      TESSALY_MEMBER(mnuFileObjOut),     TESSALY_MEMBER(mnuFileOpenDxf),    TESSALY_MEMBER(mnuFileSaveDxf),
      TESSALY_MEMBER(mnuFileOpenSvg),    TESSALY_MEMBER(mnuFilePageSetup),  TESSALY_MEMBER(mnuFilePrint),
      TESSALY_MEMBER(mnuFileExit),       TESSALY_MEMBER(mnuEditCopy),       TESSALY_MEMBER(mnuViewZoom),
      TESSALY_MEMBER(mnuViewExpand),     TESSALY_MEMBER(mnuViewReduction),  TESSALY_MEMBER(mnuViewCenter),
      TESSALY_MEMBER(mnuViewMove),       TESSALY_MEMBER(mnuViewRetryDraw),  TESSALY_MEMBER(mnuViewZumenDraw),
      TESSALY_MEMBER(mnuViewZukeiDraw),  TESSALY_MEMBER(mnuViewBefore),     TESSALY_MEMBER(mnuViewLyrOn),
      TESSALY_MEMBER(mnuViewLyrOff),     TESSALY_MEMBER(mnuViewLyrOff1),    TESSALY_MEMBER(mnuViewLyrOff2),
      TESSALY_MEMBER(mnuViewToolbar),    TESSALY_MEMBER(mnuViewStatusBar),  TESSALY_MEMBER(mnuViewOptions),
      TESSALY_MEMBER(mnuInsFile),        TESSALY_MEMBER(mnuToolHelon),      TESSALY_MEMBER(mnuToolDekigata),
      TESSALY_MEMBER(mnuToolKozou),      TESSALY_MEMBER(mnuToolsFontStyle), TESSALY_MEMBER(mnuToolsDimStyle),
      TESSALY_MEMBER(mnuToolsArrow),     TESSALY_MEMBER(mnuToolsGrid),      TESSALY_MEMBER(mnuToolsOptions),
      TESSALY_MEMBER(mnuDrawLine),       TESSALY_MEMBER(mnuDrawRectangle),  TESSALY_MEMBER(mnuDrawPolyline),
      TESSALY_MEMBER(mnuDrawCircle),     TESSALY_MEMBER(mnuDrawArc),        TESSALY_MEMBER(mnuDrawEllipse),
      TESSALY_MEMBER(mnuDrawDimLine),    TESSALY_MEMBER(mnuDrawDim),        TESSALY_MEMBER(mnuDrawArrow),
      TESSALY_MEMBER(mnuDrawdrawer),     TESSALY_MEMBER(mnuDrawString),     TESSALY_MEMBER(mnuMmodiDelete),
      TESSALY_MEMBER(mnuMmodiCopy),      TESSALY_MEMBER(mnuModifiMove),     TESSALY_MEMBER(mnuModifiRectangle),
      TESSALY_MEMBER(mnuModifiTrim),     TESSALY_MEMBER(mnuModifiExtend),   TESSALY_MEMBER(mnuModifiFchange),
      TESSALY_MEMBER(mnuModifiPropChange), TESSALY_MEMBER(mnuHelpContents), TESSALY_MEMBER(mnuHelpVazaraance),
      TESSALY_MEMBER(mnuHelpAbout),      TESSALY_MEMBER(mnuPicCancel),      TESSALY_MEMBER(mnuPicMove),
      TESSALY_MEMBER(mnuPicZoom),        TESSALY_MEMBER(mnuPicClose),       TESSALY_MEMBER(mnuPicStop),
      TESSALY_MEMBER(mnuPicUndo),        TESSALY_MEMBER(mnuPicNum)};
#undef TESSALY_MEMBER
  // A name the table does not hold leaves its member null, and the first
  // test that starts the editor fails on it.
  for (const auto& [name, member] : menuMembers) this->*member = menus[name];
  for (const auto& [name, member] : itemMembers) this->*member = items[name];
}

void frmMain::BuildToolbars() {
  tbToolBar = new Toolbar("tbToolBar", this);
  FillToolbar(tbToolBar, EditorWindow::TopToolbar());
  addToolBar(Qt::TopToolBarArea, tbToolBar);
  // Starts a new row, so the property bar added later to the same area sits below the main
  // toolbar.
  addToolBarBreak(Qt::TopToolBarArea);

  ToolbarLeft = new Toolbar("ToolbarLeft", this);
  ToolbarLeft->setOrientation(Qt::Vertical);
  FillToolbar(ToolbarLeft, EditorWindow::LeftToolbar());
  // Both side toolbars start disabled, since their commands need a drawing; EnableDrawingUI(true)
  // switches them on when one is loaded.
  ToolbarLeft->setEnabled(false);
  addToolBar(Qt::LeftToolBarArea, ToolbarLeft);

  ToolbarRight = new Toolbar("ToolbarRight", this);
  ToolbarRight->setOrientation(Qt::Vertical);
  FillToolbar(ToolbarRight, EditorWindow::RightToolbar());
  ToolbarRight->setEnabled(false);
  addToolBar(Qt::RightToolBarArea, ToolbarRight);
}

void frmMain::BuildPropertyBar() {
  ToolbarTop = new QToolBar("ToolbarTop", this);
  ToolbarTop->setObjectName("ToolbarTop");
  ToolbarTop->setMovable(false);
  ToolbarTop->setFloatable(false);
  // The controls sit at fixed places on a plain widget, given in twips. A twip is 1/1440 inch, so
  // at 96 dots an inch 15 twips make a pixel and a width of 855 is 57 pixels.
  auto* bar = new QWidget(ToolbarTop);
  bar->setFixedSize(TwipsToPx(12700), TwipsToPx(390));

  cmbPaperSize = new platform::ComboBox(bar);
  cmbPaperSize->setObjectName("cmbPaperSize");
  cmbPaperSize->setGeometry(TwipsRect(120, 30, 855, 300));
  cmbPaperSize->setToolTip("用紙サイズ");
  cmbScale = new platform::ComboBox(bar);
  cmbScale->setObjectName("cmbScale");
  cmbScale->setGeometry(TwipsRect(1080, 30, 855, 300));
  cmbScale->setToolTip("尺度");
  cmdLyrShow = new QToolButton(bar);
  cmdLyrShow->setObjectName("cmdLyrShow");
  cmdLyrShow->setGeometry(TwipsRect(2040, 30, 300, 300));
  cmdLyrShow->setToolTip("ﾚｲﾔの表示/非表示");
  cmdLyrShow->setAutoRaise(true);
  cmbLayer = new platform::ComboBox(bar);
  cmbLayer->setObjectName("cmbLayer");
  cmbLayer->setGeometry(TwipsRect(2400, 30, 1815, 300));
  cmbLayer->setToolTip("レイヤ ");
  cmbLayer->setEnabled(false);
  // Works on the combo just made, so it has to be created after it. The window owns it through the
  // unique_ptr.
  cmbLayerView = std::make_unique<LayerCombo>(cmbLayer);
  ImgCmbColor = new platform::ImageCombo(bar);
  ImgCmbColor->setObjectName("ImgCmbColor");
  ImgCmbColor->setGeometry(TwipsRect(4320, 30, 1455, 315));
  ImgCmbColor->setToolTip("色");
  ImgCmbLtype = new platform::ImageCombo(bar);
  ImgCmbLtype->setObjectName("ImgCmbLtype");
  ImgCmbLtype->setGeometry(TwipsRect(5880, 30, 1935, 315));
  ImgCmbLtype->setToolTip("線種");
  ImgCmbLwith = new platform::ImageCombo(bar);
  ImgCmbLwith->setObjectName("ImgCmbLwith");
  ImgCmbLwith->setGeometry(TwipsRect(7920, 30, 1335, 315));
  ImgCmbLwith->setToolTip("線の太さ");
  for (auto* combo : {ImgCmbColor, ImgCmbLtype, ImgCmbLwith}) combo->setIconSize(QSize(TwipsToPx(480), TwipsToPx(210)));

  // Makes the three mode buttons, which differ in name, caption, place and tip. They start
  // disabled until a drawing opens; whether they look pressed is set in MDIForm_Load.
  auto modeButton = [bar](const char* name, const QString& caption, double x, const QString& tip) {
    auto* b = new QPushButton(caption, bar);
    b->setObjectName(name);
    b->setGeometry(TwipsRect(x, 30, 975, 330));
    b->setToolTip(tip);
    b->setEnabled(false);
    b->setAutoFillBackground(true);
    return b;
  };
  cmdGrid = modeButton("cmdGrid", "グリッド", 9720, "グリッドモード ");
  cmdSnap = modeButton("cmdSnap", "スナップ", 10680, "スナップモード ");
  cmdCross = modeButton("cmdCross", "直交モード", 11640, "直交モード ");

  ToolbarTop->addWidget(bar);
  addToolBar(Qt::TopToolBarArea, ToolbarTop);
}

void frmMain::BuildMessageBar() {
  picMsg = new QFrame(this);
  picMsg->setObjectName("picMsg");
  picMsg->setFrameShape(QFrame::StyledPanel);
  picMsg->setFixedHeight(TwipsToPx(330));
  // One row for each label. The first field points at the window's member, which the loop fills,
  // so the table must not be read for labels before that. x and w are in twips, and a hidden label
  // has its place reserved too.
  struct L {
    QLabel** label;
    const char* name;
    const char* caption;
    double x, w;
    bool visible, bordered;
    Qt::Alignment align;
  };
  const L labels[] = {
      {&lblMsg, "lblMsg", "lblMsg", 120, 6975, true, false, Qt::AlignLeft},
      {&lblDDE, "lblDDE", "DDE link", 3840, 1215, false, true, Qt::AlignLeft},
      {&lblSelect, "lblSelect", "選択された数:", 7170, 1095, false, false, Qt::AlignRight},
      {&lblSelectNum, "lblSelectNum", "0", 8280, 495, false, true, Qt::AlignHCenter},
      {&Label3, "Label3", "X:", 8880, 225, true, false, Qt::AlignRight},
      {&lblX, "lblX", "", 9120, 975, true, true, Qt::AlignHCenter},
      {&Label4, "Label4", "Y:", 10080, 225, true, false, Qt::AlignRight},
      {&lblY, "lblY", "", 10320, 975, true, true, Qt::AlignHCenter},
      {&lblNumTitle1, "lblNumTitle1", "角度:", 11400, 585, false, false, Qt::AlignRight},
      {&lblNum1, "lblNum1", "", 12000, 855, false, true, Qt::AlignRight},
      {&lblNumTitle2, "lblNumTitle2", "長さ:", 12960, 705, false, false, Qt::AlignRight},
      {&lblNum2, "lblNum2", "", 13680, 855, false, true, Qt::AlignHCenter},
  };
  // The value read-outs widen to their longest value; the labels after each
  // move along by as much.
  const int readoutWidth = ReadoutLabel::WidthForLongestValue(picMsg->font());
  // Sums the pixels added so far. If the longest value needs 75 and lblX is 65 wide, lblX grows by
  // 10 and Label4 moves by 10; lblY then grows by 10 as well, so the labels after it move by 20.
  int shift = 0;
  for (const L& l : labels) {
    // Compares addresses of the members, not their values, since the labels do not exist yet.
    const bool readout = l.label == &lblX || l.label == &lblY || l.label == &lblNum1 || l.label == &lblNum2;
    QLabel* label = readout ? new ReadoutLabel(QString::fromUtf8(l.caption), picMsg)
                            : new QLabel(QString::fromUtf8(l.caption), picMsg);
    label->setObjectName(l.name);
    QRect at = TwipsRect(l.x, 30, l.w, 255);
    // Moved before it is widened, so a read-out shifts by the growth of those before it and not by
    // its own.
    at.translate(shift, 0);
    if (readout && at.width() < readoutWidth) {
      shift += readoutWidth - at.width();
      at.setWidth(readoutWidth);
    }
    label->setGeometry(at);
    label->setAlignment(l.align | Qt::AlignVCenter);
    if (l.bordered) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setVisible(l.visible);
    *l.label = label;
  }
  lblX->setCursor(Qt::ArrowCursor);
  lblY->setCursor(Qt::ArrowCursor);
}

// Shows a mode as grey or as the application's normal button colour. It changes the look alone;
// the mode itself is kept in Cad::Mode.
void frmMain::SetModeButtonLook(QPushButton* button, bool on) {
  QPalette p = button->palette();
  p.setColor(QPalette::Button, on ? QColor(0xC0, 0xC0, 0xC0) : QApplication::palette().color(QPalette::Button));
  button->setPalette(p);
  // Keeps the state readable from the button without comparing colours.
  button->setProperty("modeOn", on);
}

void frmMain::ConnectCommands() {
  connect(mnuViewStatusBar, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
  connect(mnuViewToolbar, &QAction::triggered, this, [this] { mnuViewToolbar_Click(); });
  connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
  // Goes through close(), so Exit meets the same question about unsaved changes as the window's
  // close box.
  connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
  tbToolBar->onButtonClick = [this](const QString& key, int) { tbToolBar_ButtonClick(key); };
  // Also installs onQueryClose and the command-line open hook, which closeEvent and MDIForm_Load
  // rely on.
  ConnectFileCommands(this);
  ConnectCommandMenus(this);
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  // The key is compared as text with the keys in the toolbar table, so editing a key there without
  // this chain leaves its button without an action. A key not named here does nothing.
  if (key == "新規作成") FileNew();
  else if (key == "開く") FileOpen();
  else if (key == "上書き保存") FileSave();
  else if (key == "削除") platform::MsgBox(" '削除' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。");
}

void frmMain::mnuViewStatusBar_Click() {
  // isHidden, not isVisible: the load runs before the window is shown.
  const bool show = sbStatusBar->isHidden();
  sbStatusBar->setVisible(show);
  // The check mark is set from the same value as the bar, so the two agree even if the action's
  // own toggling had changed it first.
  mnuViewStatusBar->setChecked(show);
}

void frmMain::mnuViewToolbar_Click() {
  const bool show = tbToolBar->isHidden();
  tbToolBar->setVisible(show);
  mnuViewToolbar->setChecked(show);
}

void frmMain::mnuHelpAbout_Click() {
  frmSplash about(this);
  about.ShowModal();
}

// Open is read from the New action, which EnableDrawingUI disables on load and enables on unload.
// No separate flag is kept, so that action must not be switched for another purpose.
bool frmMain::DrawingOpen() const { return !mnuFileNew->isEnabled(); }

// Fills the colour, line type and line width lists from their tables. Each list is cleared first,
// so a repeated call does not double the entries, and ends with its first entry selected, as
// SelectItem counts from 1.
void frmMain::FillImageCombos() {
  auto fill = [](platform::ImageCombo* combo, std::span<const EditorWindow::ListPicture> items) {
    combo->clear();
    for (const auto& i : items) combo->AddItem(QString::fromUtf8(i.text), SupportIcon(QString::fromUtf8(i.file)));
    combo->SelectItem(1);
  };
  fill(ImgCmbColor, EditorWindow::ColourPictures());
  fill(ImgCmbLtype, EditorWindow::LineTypePictures());
  Cad::CurLineWidth = 1;
  fill(ImgCmbLwith, EditorWindow::LineWidthPictures());
}

void frmMain::MDIForm_Load() {
  // Each override needs one restore. The restore comes before the command-line drawing is opened,
  // so anything that shows is used with the normal cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);

  static const struct {
    const char* edition;
    const char* icon;
  } icons[] = {{"Pravik", "Pravik16.ico"}, {"ZU-VIZ", "KZcad32.ico"},      {"Mirrel", "Mirrel32.ico"},
               {"QuendraCAD", "Logo32.ico"}, {"Tessaly", "Tessaly_16.ico"}};
  for (const auto& i : icons)
    if (EditionName == i.edition) setWindowIcon(SupportIcon(i.icon));
  setWindowTitle(QString::fromStdString(EditionName));

  cmbPaperSize->clear();
  for (const char* p : EditorWindow::PaperSizes()) cmbPaperSize->AddItem(QString::fromUtf8(p));
  // The entries must be in place first, because the stored position is checked against their
  // count.
  cmbPaperSize->SetListIndex(StoredListIndex("Scale", "PaperSize", cmbPaperSize->count()));
  cmbScale->clear();
  for (const char* s : EditorWindow::Scales()) cmbScale->AddItem(s);
  cmbScale->SetListIndex(StoredListIndex("Scale", "Scale", cmbScale->count()));
  // Done after the entries are added, as the width needed depends on them.
  WidenToContents(cmbScale);

  LoadLayerList();
  Cad::ShowLayerButtonIcon();

  Cad::ApplyPaletteDefaults();
  FillImageCombos();
  Cad::LoadDimensionSettings();

  // The modes are kept as -1 for on and 0 for off, so tests compare with 0 and not with 1.
  Cad::Mode.GridMode = platform::GetSettingBool("Drawing", "GridMode") ? -1 : 0;
  Cad::Mode.SnapMode = platform::GetSettingBool("Drawing", "SnapMode") ? -1 : 0;
  Cad::Mode.CrossMode = platform::GetSettingBool("Drawing", "CrossMode") ? -1 : 0;
  // The buttons take their look from the modes just read, so the stored state shows before any
  // drawing is open.
  SetModeButtonLook(cmdGrid, Cad::Mode.GridMode != 0);
  SetModeButtonLook(cmdSnap, Cad::Mode.SnapMode != 0);
  SetModeButtonLook(cmdCross, Cad::Mode.CrossMode != 0);

  // Uses the menu's own handler, so the status bar and its check mark start in agreement.
  mnuViewStatusBar_Click();
  lblMsg->setText(QString());
  // Set after the lists, modes and button looks have their starting values.
  FormReady = -1;
  QApplication::restoreOverrideCursor();

  // Comes after the lists are filled, because reading a drawing may set the paper and scale
  // positions through Cad::FileUi. Without the hook the path is ignored.
  if (!CommandLineDrawing.isEmpty() && onOpenCommandLineDrawing) onOpenCommandLineDrawing(CommandLineDrawing);

  // With no drawing opened, EnableDrawingUI has not run, so these two commands and their buttons
  // are enabled here; they do not depend on an open drawing.
  mnuToolDekigata->setEnabled(true);
  tbToolBar->SetButtonEnabled(14, true);
  mnuToolKozou->setEnabled(true);
  tbToolBar->SetButtonEnabled(15, true);
}

void frmMain::LoadLayerList() {
  // Every layer is made visible and nameless first, so a short or missing file leaves no names
  // from before. Layers count from 1.
  for (int i = 1; i <= Cad::MaxLayers; ++i) {
    Cad::Layers[i].Visible = -1;
    Cad::Layers[i].Name = "";
  }
  std::vector<std::string> names;
  if (auto bytes = pathutil::ReadWholeFile(AppPath + "Templates\\Layer.txt")) {
    const QStringList lines = QString::fromStdString(cp932::ToUtf8(*bytes)).split('\n');
    // Stops at MaxLayers, so further lines are ignored and the writes to Cad::Layers stay in
    // range.
    for (int i = 0; i < lines.size() && int(names.size()) < Cad::MaxLayers; ++i) {
      QString line = lines[i];
      // Splitting at the line feed leaves the carriage return of a Windows line end, which would
      // become part of the name.
      if (line.endsWith('\r')) line.chop(1);
      // A final line break ends the last line; it is not a layer of its own.
      if (i == lines.size() - 1 && line.isEmpty()) break;
      names.push_back(line.toStdString());
      // The size after push_back is the layer's number, so the first name goes to layer 1. An
      // empty line in the middle still takes a number: A, an empty line and B make B layer 3.
      Cad::Layers[names.size()].Visible = -1;
      Cad::Layers[names.size()].Name = names.back();
    }
  }
  // Handed over last, because the move empties names. If the file could not be read, the list is
  // empty.
  Cad::DrawingLayers.Reset(std::move(names));
}

void frmMain::MDIForm_Unload() {
  // A second close event must not store the settings and ask to quit again.
  if (unloaded_) return;
  unloaded_ = true;
  // Written while the combos still exist. The sections and keys must match those read in
  // MDIForm_Load; a position of -1, for no selection, is read back as 0.
  platform::SaveSettings({{"Scale", "PaperSize", QString::number(cmbPaperSize->ListIndex())},
                          {"Scale", "Scale", QString::number(cmbScale->ListIndex())},
                          {"Drawing", "GridMode", Cad::Mode.GridMode ? "True" : "False"},
                          {"Drawing", "SnapMode", Cad::Mode.SnapMode ? "True" : "False"},
                          {"Drawing", "CrossMode", Cad::Mode.CrossMode ? "True" : "False"}});
  platform::RequestQuit();
  QCoreApplication::quit();
}

void frmMain::closeEvent(QCloseEvent* e) {
  // A refusal keeps the window open with nothing stored. Agreement means the drawing has already
  // been closed by the hook, so nothing after this may count on it. With no hook set, the window
  // closes without a question.
  if (onQueryClose && !onQueryClose()) {
    e->ignore();
    return;
  }
  MDIForm_Unload();
  e->accept();
}
}  // namespace Tessaly
