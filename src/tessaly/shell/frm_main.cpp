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

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "common/path_util.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "common/cp932.h"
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

frmMain* MainForm = nullptr;
QString HelpFile;

namespace {

QString AppFile(const QString& relative) {
  return platform::ResolvePath(QString::fromStdString(AppPath) + relative);
}

QIcon SupportIcon(const QString& file) {
  const QString path = AppFile("Support\\" + file);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

QAction* Item(QMenu* menu, const char* name, const QString& caption, bool enabled = true) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  a->setEnabled(enabled);
  return a;
}

const char* const kPaperSizes[] = {"A0", "A1", "A2", "A3", "A4 横", "A4 縦", "A5 横", "A5 縦"};
const char* const kScales[] = {"1/10",  "1/20",  "1/30",  "1/40",  "1/50", "1/100",
                               "1/200", "1/250", "1/300", "1/400", "1/500"};

// A combo on the property bar made as wide as its longest entry needs
// ("1/100" showed as "1/10("), the controls right of it moved along.
void WidenToContents(QComboBox* combo) {
  const int extra = combo->sizeHint().width() - combo->width();
  if (extra <= 0 || !combo->parentWidget()) return;
  for (QWidget* w : combo->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w != combo && w->x() > combo->x()) w->move(w->x() + extra, w->y());
  combo->resize(combo->width() + extra, combo->height());
}

// A stored list position, rounded; out of range gives the first entry.
int StoredListIndex(const QString& section, const QString& key, int count) {
  const double v = platform::GetSettingNumber(section, key);
  const double i = std::nearbyint(v);  // halves to even, as the settings readers round
  return (i >= 0 && i < count) ? static_cast<int>(i) : 0;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmMain");
  InstallShellCanvasUi();
  BuildMenus();
  BuildToolbars();
  BuildPropertyBar();

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  mdiArea = new QMdiArea(central);
  mdiArea->setBackground(QApplication::palette().color(QPalette::Dark));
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
  if (MainForm == this) MainForm = nullptr;
}

void frmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  mnuFile = bar->addMenu("ﾌｧｲﾙ(&F)");
  mnuFileNew = Item(mnuFile, "mnuFileNew", "新規作成(&N)");
  mnuFileNew->setShortcut(QKeySequence("Ctrl+N"));
  mnuFileOpen = Item(mnuFile, "mnuFileOpen", "開く(&O)...");
  mnuFileOpen->setShortcut(QKeySequence("Ctrl+O"));
  mnuFileClose = Item(mnuFile, "mnuFileClose", "閉じる(&C)", false);
  mnuFile->addSeparator();
  mnuFileSave = Item(mnuFile, "mnuFileSave", "上書き保存(&S)", false);
  mnuFileSaveAs = Item(mnuFile, "mnuFileSaveAs", "名前を付けて保存(&A)...", false);
  mnuFile->addSeparator();
  mnuFileSaveOut = Item(mnuFile, "mnuFileSaveOut", "出力(&M)", false);
  mnuFileObjOut = Item(mnuFile, "mnuFileObjOut", "オブジェクトを送る(&T)", false);
  mnuFile->addSeparator();
  mnuFileOpenDxf = Item(mnuFile, "mnuFileOpenDxf", "DXFファイルを開く(&I)...");
  mnuFileSaveDxf = Item(mnuFile, "mnuFileSaveDxf", "DXFファイルを保存(&D)...", false);
  // Never shown and never enabled: the SVG open is reached by no user.
  mnuFileOpenSvg = Item(mnuFile, "mnuFileOpenSvg", "SVGファイルを開く(&G)...", false);
  mnuFileOpenSvg->setVisible(false);
  mnuFile->addSeparator();
  mnuFilePageSetup = Item(mnuFile, "mnuFilePageSetup", "ﾍﾟｰｼﾞ設定(&U)...", false);
  mnuFilePageSetup->setVisible(false);
  mnuFilePrint = Item(mnuFile, "mnuFilePrint", "印刷(&P)...", false);
  mnuFile->addSeparator();
  mnuFileExit = Item(mnuFile, "mnuFileExit", "終了(&X)");

  mnuEdit = bar->addMenu("編集(&E)");
  mnuEditCopy = Item(mnuEdit, "mnuEditCopy", "ｺﾋﾟｰ(&C)", false);

  mnuView = bar->addMenu("表示(&V)");
  mnuViewZoom = Item(mnuView, "mnuViewZoom", "範囲拡大(&Z)", false);
  mnuViewExpand = Item(mnuView, "mnuViewExpand", "拡大(&E)", false);
  mnuViewReduction = Item(mnuView, "mnuViewReduction", "縮小(&R)", false);
  mnuViewCenter = Item(mnuView, "mnuViewCenter", "中心点(&C)", false);
  mnuView->addSeparator();
  mnuViewMove = Item(mnuView, "mnuViewMove", "画面移動(&M)", false);
  mnuView->addSeparator();
  mnuViewRetryDraw = Item(mnuView, "mnuViewRetryDraw", "再表示(&R)", false);
  mnuViewZumenDraw = Item(mnuView, "mnuViewZumenDraw", "図面全体表示(&M)", false);
  mnuViewZukeiDraw = Item(mnuView, "mnuViewZukeiDraw", "図形全体表示(&F)", false);
  mnuViewBefore = Item(mnuView, "mnuViewBefore", "前画面表示(&B)", false);
  mnuView->addSeparator();
  mnuViewLyrOn = Item(mnuView, "mnuViewLyrOn", "すべてのﾚｲﾔを表示(&A)", false);
  mnuViewLyrOff = Item(mnuView, "mnuViewLyrOff", "現在のﾚｲﾔ以外を非表示(&N)", false);
  mnuViewLyrOff1 = Item(mnuView, "mnuViewLyrOff1", "選択したﾚｲﾔ以外を非表示(&S)", false);
  mnuViewLyrOff2 = Item(mnuView, "mnuViewLyrOff2", "選択したﾚｲﾔを非表示(&O)", false);
  for (QAction* a : {mnuViewZoom, mnuViewCenter, mnuViewMove, mnuViewLyrOff1, mnuViewLyrOff2}) a->setCheckable(true);
  mnuView->addSeparator();
  mnuViewToolbar = Item(mnuView, "mnuViewToolbar", "ﾂｰﾙ ﾊﾞｰ(&T)");
  mnuViewToolbar->setCheckable(true);
  mnuViewToolbar->setChecked(true);
  mnuViewStatusBar = Item(mnuView, "mnuViewStatusBar", "ｽﾃｰﾀｽ ﾊﾞｰ(&B)");
  mnuViewStatusBar->setCheckable(true);
  mnuViewStatusBar->setChecked(true);
  mnuView->addSeparator();
  mnuViewOptions = Item(mnuView, "mnuViewOptions", "ｵﾌﾟｼｮﾝ(&O)...");

  mnuIns = bar->addMenu("挿入(&I)　");
  mnuInsFile = Item(mnuIns, "mnuInsFile", "ﾌｧｲﾙ(&F)", false);

  mnuTool = bar->addMenu("ツール(&T)");
  mnuToolHelon = Item(mnuTool, "mnuToolHelon", "展開図(&H)", false);
  mnuToolDekigata = Item(mnuTool, "mnuToolDekigata", "出来形管理図(&D)", false);
  mnuToolKozou = Item(mnuTool, "mnuToolKozou", "構造物数量計算(&S)", false);

  mnuToolS = bar->addMenu("設定(&S)");
  mnuToolsFontStyle = Item(mnuToolS, "mnuToolsFontStyle", "文字ｽﾀｲﾙ管理(&S)");
  mnuToolsDimStyle = Item(mnuToolS, "mnuToolsDimStyle", "寸法ｽﾀｲﾙ管理(&D)");
  mnuToolsArrow = Item(mnuToolS, "mnuToolsArrow", "矢印ｽﾀｲﾙ管理(&A)");
  mnuToolS->addSeparator();
  mnuToolsGrid = Item(mnuToolS, "mnuToolsGrid", "グリッド設定(&G)");
  mnuToolS->addSeparator();
  mnuToolsOptions = Item(mnuToolS, "mnuToolsOptions", "ｵﾌﾟｼｮﾝ(&O)...", false);

  mnuDraw = bar->addMenu("作成(&D)");
  mnuDrawLine = Item(mnuDraw, "mnuDrawLine", "直線(&L)", false);
  mnuDrawRectangle = Item(mnuDraw, "mnuDrawRectangle", "矩形(&R)", false);
  mnuDrawPolyline = Item(mnuDraw, "mnuDrawPolyline", "連続線(&P)", false);
  mnuDraw->addSeparator();
  mnuDrawCircle = Item(mnuDraw, "mnuDrawCircle", "円（&C)", false);
  mnuDrawArc = Item(mnuDraw, "mnuDrawArc", "円弧(&A)", false);
  mnuDrawEllipse = Item(mnuDraw, "mnuDrawEllipse", "楕円(&E)", false);
  mnuDraw->addSeparator();
  mnuDrawDimLine = Item(mnuDraw, "mnuDrawDimLine", "寸法線(&S)", false);
  mnuDrawDim = Item(mnuDraw, "mnuDrawDim", "寸法(&D)", false);
  mnuDrawArrow = Item(mnuDraw, "mnuDrawArrow", "矢印(&Y)", false);
  mnuDrawdrawer = Item(mnuDraw, "mnuDrawdrawer", "引出線(&H)", false);
  mnuDraw->addSeparator();
  mnuDrawString = Item(mnuDraw, "mnuDrawString", "文字(&X)", false);
  for (QAction* a : mnuDraw->actions()) a->setCheckable(!a->isSeparator());

  mnuModifi = bar->addMenu("修正(&M)");
  mnuMmodiDelete = Item(mnuModifi, "mnuMmodiDelete", "削除(&D)", false);
  mnuMmodiCopy = Item(mnuModifi, "mnuMmodiCopy", "複写(&C)", false);
  mnuModifiMove = Item(mnuModifi, "mnuModifiMove", "移動(&M)", false);
  mnuModifiRectangle = Item(mnuModifi, "mnuModifiRectangle", "回転(&R)", false);
  mnuModifi->addSeparator();
  mnuModifiTrim = Item(mnuModifi, "mnuModifiTrim", "切り取り(&T)", false);
  mnuModifiExtend = Item(mnuModifi, "mnuModifiExtend", "延長(&E)", false);
  mnuModifi->addSeparator();
  mnuModifiFchange = Item(mnuModifi, "mnuModifiFchange", "文字変更(&S)", false);
  mnuModifiPropChange = Item(mnuModifi, "mnuModifiPropChange", "プロパティ変更(&P)", false);
  for (QAction* a : mnuModifi->actions()) a->setCheckable(!a->isSeparator());

  mnuHelp = bar->addMenu("ﾍﾙﾌﾟ(&H)");
  mnuHelpContents = Item(mnuHelp, "mnuHelpContents", "目次(&C)");
  mnuHelp->addSeparator();
  mnuHelpVazaraance = Item(mnuHelp, "mnuHelpVazaraance", "操作説明(&A)...");
  mnuHelp->addSeparator();
  mnuHelpAbout = Item(mnuHelp, "mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)");

  // The canvas's right-button menu; never in the menu bar.
  mnuPic = new QMenu("画像", this);
  mnuPic->setObjectName("mnuPic");
  mnuPicCancel = Item(mnuPic, "mnuPicCancel", "ｷｬﾝｾﾙ(&E)");
  mnuPic->addSeparator();
  mnuPicMove = Item(mnuPic, "mnuPicMove", "画面移動(&P)");
  mnuPicZoom = Item(mnuPic, "mnuPicZoom", "画面拡大(&Z)");
  mnuPic->addSeparator();
  mnuPicClose = Item(mnuPic, "mnuPicClose", "閉じる(&C)", false);
  mnuPicStop = Item(mnuPic, "mnuPicStop", "中断（&D)", false);
  mnuPicUndo = Item(mnuPic, "mnuPicUndo", "元に戻す(&U)", false);
  mnuPic->addSeparator();
  mnuPicNum = Item(mnuPic, "mnuPicNum", "数値入力(&N)", false);
}

void frmMain::BuildToolbars() {
  struct B {
    const char* key;
    const char* tip;  // nullptr: same as the key
    const char* picture;
    Style style;
  };
  auto fill = [](Toolbar* bar, std::initializer_list<B> buttons) {
    for (const B& b : buttons) {
      if (b.style == Style::Separator) {
        bar->AddSeparator();
        continue;
      }
      const QString key = QString::fromUtf8(b.key);
      bar->AddButton(key, b.tip ? QString::fromUtf8(b.tip) : key,
                     b.picture ? ToolbarIcon(QString::fromUtf8(b.picture)) : QIcon(), b.style);
    }
  };
  const B sep{"", nullptr, nullptr, Style::Separator};

  tbToolBar = new Toolbar("tbToolBar", this);
  fill(tbToolBar, {{"新規作成", nullptr, "New", Style::Plain},
                   {"開く", nullptr, "Open", Style::Plain},
                   {"上書き保存", nullptr, "Save", Style::Plain},
                   sep,
                   {"ｵﾌﾞｼﾞｪｸﾄを送る", nullptr, "Objout", Style::Plain},
                   {"印刷", nullptr, "Print", Style::Plain},
                   sep,
                   {"切り取り", nullptr, "Cut", Style::Plain},
                   {"ｺﾋﾟｰ", nullptr, "Copy", Style::Plain},
                   {"貼り付け", nullptr, "Paste", Style::Plain},
                   {"削除", nullptr, "Delete", Style::Plain},
                   sep,
                   {"ヘロン展開図", nullptr, "Ｈｅｌｏｎ", Style::Plain},
                   {"出来形管理図", nullptr, "Dekigata", Style::Plain},
                   {"構造物数量計算", nullptr, "Suryou", Style::Plain},
                   sep,
                   sep,
                   {"左揃え", nullptr, "Align Left", Style::Group},
                   {"中央揃え", nullptr, "Center", Style::Group},
                   {"右揃え", nullptr, "Align Right", Style::Group},
                   sep,
                   {"画面移動", nullptr, "HandMove", Style::Plain},
                   {"範囲拡大", nullptr, "Zoom1", Style::Plain},
                   {"拡大", nullptr, "Zoom2", Style::Plain},
                   {"縮小", nullptr, "Zoom3", Style::Plain},
                   {"中心点", nullptr, "ZoomCenter", Style::Plain},
                   {"図面全体表示", nullptr, "Zoom4", Style::Plain},
                   {"図形全体表示", nullptr, "Zoom5", Style::Plain},
                   {"前画面表示", nullptr, "Zoom6", Style::Plain},
                   {"図形描画", nullptr, "Drawing", Style::Plain},
                   sep,
                   {"すべてのﾚｲﾔを表示", nullptr, "LayerOn", Style::Plain},
                   {"現在のﾚｲﾔ以外を非表示", nullptr, "LayerOff", Style::Plain},
                   {"選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔ以外を非表示", "LayerSel1", Style::Plain},
                   {"選択したﾃﾞｰﾀのﾚｲﾔを非表示", "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔを非表示", "LayerSel2", Style::Plain},
                   {"小型英大文字", nullptr, "Small Caps", Style::Plain},
                   sep,
                   {"操作説明", nullptr, "Vazara", Style::Plain},
                   {"ﾍﾙﾌﾟ", nullptr, "Help", Style::Plain},
                   sep,
                   {"読み込み", nullptr, nullptr, Style::Plain}});
  // The buttons that need an open drawing start disabled; the load enables
  // the two tools that work without one.
  for (int pos : {3, 5, 6, 9, 13, 14, 15, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35})
    tbToolBar->SetButtonEnabled(pos, false);
  addToolBar(Qt::TopToolBarArea, tbToolBar);
  addToolBarBreak(Qt::TopToolBarArea);

  ToolbarLeft = new Toolbar("ToolbarLeft", this);
  ToolbarLeft->setOrientation(Qt::Vertical);
  fill(ToolbarLeft, {{"直線", nullptr, "Line", Style::Group},
                     {"矩形", nullptr, "Rectangle", Style::Group},
                     {"連続線", nullptr, "Polyline", Style::Group},
                     {"円", nullptr, "Circle", Style::Group},
                     {"円弧", nullptr, "Arc", Style::Group},
                     {"楕円", nullptr, "Ellipse", Style::Group},
                     {"寸法線", nullptr, "Dim1", Style::Group},
                     {"寸法", nullptr, "Dim3", Style::Group},
                     {"矢印", nullptr, "Dim2", Style::Group},
                     {"引出線", nullptr, "Hikidasi", Style::Group},
                     {"文字", nullptr, "String", Style::Group},
                     {"下線", nullptr, "Underline", Style::Plain},
                     sep,
                     {"左揃え", nullptr, "Align Left", Style::Group},
                     {"中央揃え", nullptr, "Center", Style::Group},
                     {"右揃え", nullptr, "Align Right", Style::Group},
                     sep,
                     {"画面移動", nullptr, "Move", Style::Plain},
                     {"範囲拡大", nullptr, "Zoom1", Style::Plain},
                     {"拡大", nullptr, "Zoom2", Style::Plain},
                     {"縮小", nullptr, "Zoom3", Style::Plain},
                     {"図面全体表示", nullptr, "Zoom4", Style::Plain},
                     {"図形全体表示", nullptr, "Zoom5", Style::Plain},
                     {"前画面表示", nullptr, "Zoom6", Style::Plain},
                     {"図形描画", nullptr, "Drawing", Style::Plain},
                     {"小型英大文字", nullptr, "Small Caps", Style::Plain},
                     sep,
                     {"ﾍﾙﾌﾟ", nullptr, "Help", Style::Plain}});
  // Only the eleven drawing commands are shown; the rest are kept for their positions.
  for (int pos = 12; pos <= ToolbarLeft->Count(); ++pos) ToolbarLeft->Action(pos)->setVisible(false);
  // The commands need an open drawing.
  for (int pos = 1; pos <= 11; ++pos) ToolbarLeft->SetButtonEnabled(pos, false);
  ToolbarLeft->setEnabled(false);
  addToolBar(Qt::LeftToolBarArea, ToolbarLeft);

  ToolbarRight = new Toolbar("ToolbarRight", this);
  ToolbarRight->setOrientation(Qt::Vertical);
  fill(ToolbarRight, {{"削除", nullptr, "Delete", Style::Group},
                      {"複写", "複写 ", "DataCopy", Style::Group},
                      {"移動", nullptr, "DataMove", Style::Group},
                      {"回転", nullptr, "Rotate", Style::Group},
                      {"切り取り", nullptr, "Trim", Style::Group},
                      {"延長", nullptr, "Extend", Style::Group},
                      {"文字変更", nullptr, "Fchange", Style::Group},
                      {"プロパティ変更", nullptr, "Prop", Style::Group},
                      {"", "", nullptr, Style::Plain},
                      {"", "", nullptr, Style::Plain}});
  for (int pos : {9, 10}) ToolbarRight->Action(pos)->setVisible(false);
  for (int pos = 1; pos <= 10; ++pos) ToolbarRight->SetButtonEnabled(pos, false);
  ToolbarRight->setEnabled(false);
  addToolBar(Qt::RightToolBarArea, ToolbarRight);
}

void frmMain::BuildPropertyBar() {
  ToolbarTop = new QToolBar("ToolbarTop", this);
  ToolbarTop->setObjectName("ToolbarTop");
  ToolbarTop->setMovable(false);
  ToolbarTop->setFloatable(false);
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
  int shift = 0;
  for (const L& l : labels) {
    const bool readout = l.label == &lblX || l.label == &lblY || l.label == &lblNum1 || l.label == &lblNum2;
    QLabel* label = readout ? new ReadoutLabel(QString::fromUtf8(l.caption), picMsg)
                            : new QLabel(QString::fromUtf8(l.caption), picMsg);
    label->setObjectName(l.name);
    QRect at = TwipsRect(l.x, 30, l.w, 255);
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

void frmMain::SetModeButtonLook(QPushButton* button, bool on) {
  QPalette p = button->palette();
  p.setColor(QPalette::Button, on ? QColor(0xC0, 0xC0, 0xC0) : QApplication::palette().color(QPalette::Button));
  button->setPalette(p);
  button->setProperty("modeOn", on);
}

void frmMain::ConnectCommands() {
  connect(mnuViewStatusBar, &QAction::triggered, this, [this] { mnuViewStatusBar_Click(); });
  connect(mnuViewToolbar, &QAction::triggered, this, [this] { mnuViewToolbar_Click(); });
  connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAbout_Click(); });
  connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
  tbToolBar->onButtonClick = [this](const QString& key, int) { tbToolBar_ButtonClick(key); };
  ConnectFileCommands(this);
  ConnectCommandMenus(this);
}

void frmMain::tbToolBar_ButtonClick(const QString& key) {
  if (key == "新規作成") FileNew();
  else if (key == "開く") FileOpen();
  else if (key == "上書き保存") FileSave();
  else if (key == "削除") platform::MsgBox(" '削除' ﾎﾞﾀﾝのｺｰﾄﾞを追加します。");
}

void frmMain::mnuViewStatusBar_Click() {
  // isHidden, not isVisible: the load runs before the window is shown.
  const bool show = sbStatusBar->isHidden();
  sbStatusBar->setVisible(show);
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

bool frmMain::DrawingOpen() const { return !mnuFileNew->isEnabled(); }

void frmMain::FillImageCombos() {
  struct Item {
    const char* file;
    const char* text;
  };
  static const Item colours[] = {{"Col00.bmp", "白/黒"}, {"Col02.bmp", "赤"},     {"Col03.bmp", "緑"},
                                 {"Col04.bmp", "青"},    {"Col05.bmp", "黄色"},   {"Col06.bmp", "ﾏｼﾞｪﾝﾀ"},
                                 {"Col07.bmp", "ｼｱﾝ"},   {"Col09.bmp", "牡丹"},   {"Col10.bmp", "茶"},
                                 {"Col11.bmp", "橙"},    {"Col12.bmp", "薄緑"},   {"Col13.bmp", "明青"},
                                 {"Col14.bmp", "青紫"},  {"Col15.bmp", "明灰"},   {"Col16.bmp", "暗灰"}};
  static const Item lines[] = {{"Line1.bmp", "実線"}, {"Line2.bmp", "鎖線"}, {"Line3.bmp", "点線"},
                               {"Line4.bmp", "一点鎖線"}, {"Line5.bmp", "二点鎖線"}};
  static const Item widths[] = {{"Lwith1.bmp", "①"}, {"Lwith2.bmp", "②"}, {"Lwith3.bmp", "③"}};
  auto fill = [](platform::ImageCombo* combo, const auto& items) {
    combo->clear();
    for (const Item& i : items) combo->AddItem(QString::fromUtf8(i.text), SupportIcon(QString::fromUtf8(i.file)));
    combo->SelectItem(1);
  };
  fill(ImgCmbColor, colours);
  fill(ImgCmbLtype, lines);
  Cad::CurLineWidth = 1;
  fill(ImgCmbLwith, widths);
}

void frmMain::MDIForm_Load() {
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
  for (const char* p : kPaperSizes) cmbPaperSize->AddItem(QString::fromUtf8(p));
  cmbPaperSize->SetListIndex(StoredListIndex("Scale", "PaperSize", cmbPaperSize->count()));
  cmbScale->clear();
  for (const char* s : kScales) cmbScale->AddItem(s);
  cmbScale->SetListIndex(StoredListIndex("Scale", "Scale", cmbScale->count()));
  WidenToContents(cmbScale);

  LoadLayerList();
  Cad::ShowLayerButtonIcon();

  Cad::ApplyPaletteDefaults();
  FillImageCombos();
  Cad::LoadDimensionSettings();

  Cad::Mode.GridMode = platform::GetSettingBool("Drawing", "GridMode") ? -1 : 0;
  Cad::Mode.SnapMode = platform::GetSettingBool("Drawing", "SnapMode") ? -1 : 0;
  Cad::Mode.CrossMode = platform::GetSettingBool("Drawing", "CrossMode") ? -1 : 0;
  SetModeButtonLook(cmdGrid, Cad::Mode.GridMode != 0);
  SetModeButtonLook(cmdSnap, Cad::Mode.SnapMode != 0);
  SetModeButtonLook(cmdCross, Cad::Mode.CrossMode != 0);

  mnuViewStatusBar_Click();
  lblMsg->setText(QString());
  FormReady = -1;
  QApplication::restoreOverrideCursor();

  if (!CommandLineDrawing.isEmpty() && onOpenCommandLineDrawing) onOpenCommandLineDrawing(CommandLineDrawing);

  mnuToolDekigata->setEnabled(true);
  tbToolBar->SetButtonEnabled(14, true);
  mnuToolKozou->setEnabled(true);
  tbToolBar->SetButtonEnabled(15, true);
}

void frmMain::LoadLayerList() {
  for (int i = 1; i <= Cad::MaxLayers; ++i) {
    Cad::Layers[i].Visible = -1;
    Cad::Layers[i].Name = "";
  }
  std::vector<std::string> names;
  if (auto bytes = pathutil::ReadWholeFile(AppPath + "Templates\\Layer.txt")) {
    const QStringList lines = QString::fromStdString(cp932::ToUtf8(*bytes)).split('\n');
    for (int i = 0; i < lines.size() && int(names.size()) < Cad::MaxLayers; ++i) {
      QString line = lines[i];
      if (line.endsWith('\r')) line.chop(1);
      // A final line break ends the last line; it is not a layer of its own.
      if (i == lines.size() - 1 && line.isEmpty()) break;
      names.push_back(line.toStdString());
      Cad::Layers[names.size()].Visible = -1;
      Cad::Layers[names.size()].Name = names.back();
    }
  }
  Cad::DrawingLayers.Reset(std::move(names));
}

void frmMain::MDIForm_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  platform::SaveSettings({{"Scale", "PaperSize", QString::number(cmbPaperSize->ListIndex())},
                          {"Scale", "Scale", QString::number(cmbScale->ListIndex())},
                          {"Drawing", "GridMode", Cad::Mode.GridMode ? "True" : "False"},
                          {"Drawing", "SnapMode", Cad::Mode.SnapMode ? "True" : "False"},
                          {"Drawing", "CrossMode", Cad::Mode.CrossMode ? "True" : "False"}});
  platform::RequestQuit();
  QCoreApplication::quit();
}

void frmMain::closeEvent(QCloseEvent* e) {
  if (onQueryClose && !onQueryClose()) {
    e->ignore();
    return;
  }
  MDIForm_Unload();
  e->accept();
}
}  // namespace Tessaly
