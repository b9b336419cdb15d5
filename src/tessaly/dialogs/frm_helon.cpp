/*
 * Builds a tool window of five tabs for basic settings, planned values, measured values, an Excel
 * file and the area table, and connects it to the drawing routines in Helon. The cell texts live
 * in session.Grids, and the two table widgets only display them. Before a drawing or a pick,
 * TakeKnownPoints copies the boxes and switches into the session; ShowKnownPoints brings the
 * points back afterwards. The constructor restores the settings through Form_Load, the first paint
 * loads the figure list, and Form_Unload stores the window's settings. The row count is edited on
 * the first tab and reaches the measured grid only when ApplyMaxRow runs.
 */
#include "tessaly/dialogs/frm_helon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "common/calsub.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tessaly/development/list_file.h"
#include "tessaly/dialogs/frm_helon_set.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace {

const char* const kSaveTitle = "ﾃﾞｰﾀの保存";

QString Setting(const char* key) { return platform::GetSetting("Helon", key); }
int WholeSetting(const char* key) { return dlg::WholeValue(Setting(key)); }
int Whole(const QString& text) { return dlg::WholeValue(text); }


QCheckBox* Check(const char* name, const char* caption, QWidget* parent) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
  c->setObjectName(name);
  return c;
}

QRadioButton* Option(const char* name, const char* caption, QWidget* parent) {
  auto* o = new QRadioButton(QString::fromUtf8(caption), parent);
  o->setObjectName(name);
  return o;
}

// The table starts without rows; ShowGrids sets their number from the session.
QTableWidget* Grid(const char* name, int columns, QWidget* parent) {
  auto* g = new QTableWidget(0, columns, parent);
  g->setObjectName(name);
  // Row 0 holds the titles as the list has them; the header shows them, so
  // they stay in view while the rows scroll.
  g->horizontalHeader()->setSectionsClickable(false);
  g->horizontalHeader()->setHighlightSections(false);
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  return g;
}

// A table cell has no item until one is set, so a missing one is created here and from then on
// belongs to the table.
QTableWidgetItem* ItemAt(QTableWidget* g, int row, int column) {
  QTableWidgetItem* item = g->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    g->setItem(row, column, item);
  }
  return item;
}

}  // namespace

frmHelon::frmHelon(QWidget* parent) : DialogForm(parent, "frmHelon", "ﾍﾛﾝ作図", true) {
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  // Without tracking, move events come only while a button is held, and mouseMoveEvent could not
  // activate the window on a mere hover.
  setMouseTracking(true);
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  // The pages start without a parent; addTab hands them to the tab widget, which then owns them.
  const std::array<QWidget*, 5> pages = {new QWidget, new QWidget, new QWidget, new QWidget, new QWidget};
  BuildBasicTab(pages[0]);
  BuildPlannedTab(pages[1]);
  BuildMeasuredTab(pages[2]);
  BuildOtherTabs(pages[3], pages[4]);
  const char* const captions[5] = {"基本設定", "計画値", "実測値", "ﾌｧｲﾙ", "求積表"};
  for (int t = 0; t < 5; ++t) SSTab1->addTab(pages[t], QString::fromUtf8(captions[t]));
  SSTab1->setCurrentIndex(1);

  MakeButtons("", "ｷｬﾝｾﾙ");
  OKButton->hide();
  Message = new QLabel(this);
  Message->setObjectName("Message");
  auto* column = new QVBoxLayout(this);
  column->addWidget(SSTab1);
  auto* foot = new QHBoxLayout;
  foot->addWidget(Message, 1);
  foot->addWidget(CancelButton);
  column->addLayout(foot);

  WirePlannedBoxes();
  WireMeasuredBoxes();
  WireWorkbookButtons();
  // Connected after the index was set above, so that call does not run TabChanged. The tab
  // restored in Form_Load does run it when it differs from 1.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { TabChanged(); });
  session.ShowWindow = [this](bool shown) { shown ? show() : hide(); };
  // The window must listen before Form_Load, because SetUp there gives the grids their first size.
  session.Grids.AddListener(this);
  Form_Load();
}

// Both the grids and the known point source hold pointers into this window, so they are cut here
// too, in case the window is destroyed without having been unloaded.
frmHelon::~frmHelon() {
  session.Grids.RemoveListener(this);
  Helon::InstallKnownPointSource(nullptr);
}

void frmHelon::BuildBasicTab(QWidget* page) {
  auto* grid = new QGridLayout(page);
  fraKititen = new QGroupBox("既知点", page);
  auto* kp = new QGridLayout(fraKititen);
  txtX1 = dlg::ToolBox("txtX1", dlg::Keys::Coordinate, fraKititen);
  txtY1 = dlg::ToolBox("txtY1", dlg::Keys::Coordinate, fraKititen);
  txtX2 = dlg::ToolBox("txtX2", dlg::Keys::Coordinate, fraKititen);
  txtY2 = dlg::ToolBox("txtY2", dlg::Keys::Coordinate, fraKititen);
  txtAngle = dlg::ToolBox("txtAngle", dlg::Keys::Coordinate, fraKititen);
  txtLeng = dlg::ToolBox("txtLeng", dlg::Keys::Decimal, fraKititen);
  auto label = [this](const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), fraKititen);
    l->setObjectName(name);
    return l;
  };
  lblKititen1 = label("lblKititen1", "１点:");
  lblKx1 = label("lblKx1", "X:");
  lblKy1 = label("lblKy1", "Y:");
  lblKititen2 = label("lblKititen2", "２点:");
  Label6 = label("Label6", "X:");
  Label7 = label("Label7", "Y:");
  lblAngle = label("lblAngle", "角度:");
  lblLeng = label("lblLeng", "距離:");
  lblUnit = label("lblUnit", "/mm");
  txtX1->setToolTip("既知点の１点目のX座標を入力");
  txtY1->setToolTip("既知点の１点目のY座標を入力");
  txtX2->setToolTip("既知点の２点目のX座標を入力");
  txtY2->setToolTip("既知点の２点目のY座標を入力");
  txtAngle->setToolTip("既知点の２点目の座標を角度で入力(１点から左の方向が０度゜)");
  txtLeng->setToolTip("既知点の１点目と２点目の距離をを入力");
  // Display fields: only the pick and the bearing write them.
  for (dlg::TextBox* box : {txtX1, txtY1, txtX2, txtY2, txtAngle, txtLeng}) box->setEnabled(false);
  kp->addWidget(lblKititen1, 0, 0);
  kp->addWidget(lblKx1, 0, 1);
  kp->addWidget(txtX1, 0, 2);
  kp->addWidget(lblKy1, 0, 3);
  kp->addWidget(txtY1, 0, 4);
  kp->addWidget(lblKititen2, 1, 0);
  kp->addWidget(Label6, 1, 1);
  kp->addWidget(txtX2, 1, 2);
  kp->addWidget(Label7, 1, 3);
  kp->addWidget(txtY2, 1, 4);
  kp->addWidget(lblAngle, 2, 0);
  kp->addWidget(txtAngle, 2, 2);
  kp->addWidget(lblLeng, 3, 0);
  kp->addWidget(txtLeng, 3, 2);
  kp->addWidget(lblUnit, 3, 3);
  // The distance stays hidden but is not dead: its text is loaded, passed to the session with the
  // other boxes and saved again.
  for (QWidget* hidden : {static_cast<QWidget*>(lblLeng), static_cast<QWidget*>(txtLeng), static_cast<QWidget*>(lblUnit)})
    hidden->hide();
  cmdLine = dlg::ToolButton("cmdLine", "既知点", fraKititen);
  cmdLine->setToolTip("既知点の位置をを指定");
  kp->addWidget(cmdLine, 4, 2);
  chkAL = Check("chkAL", "角度、距離で入力(&A)", fraKititen);
  chkAL->setToolTip("ﾁｪｯｸを入れると２点目の座標が角度と距離で計算されます");
  // Hidden, yet its state is still restored and saved, handed to the pick below and toggled by the
  // A key.
  chkAL->hide();

  fraShow = new QGroupBox("表示", page);
  auto* show = new QVBoxLayout(fraShow);
  chkDim = Check("chkDim", "寸法(&M)", fraShow);
  chkDim->setToolTip("ﾁｪｯｸを入れると寸法が表示されます");
  chkMenNo = Check("chkMenNo", "面番号(&N)", fraShow);
  chkMenNo->setToolTip("ﾁｪｯｸを入れると面番号が表示されます");
  chkKititen = Check("chkKititen", "既知点(&K)", fraShow);
  chkKititen->setToolTip("ﾁｪｯｸを入れると既知点が表示されます");
  // Left out of the layout and hidden, but its setting is still loaded and saved, and the K key
  // toggles it.
  chkKititen->hide();
  show->addWidget(chkDim);
  show->addWidget(chkMenNo);

  fraRows = new QGroupBox("最大行番号", page);
  auto* rows = new QHBoxLayout(fraRows);
  txtMaxNo = dlg::ToolBox("txtMaxNo", dlg::Keys::Digits, fraRows);
  txtMaxNo->escClears = false;
  txtMaxNo->setMaxLength(4);
  txtMaxNo->setAlignment(Qt::AlignRight);
  UpDown1 = new QSpinBox(fraRows);
  UpDown1->setObjectName("UpDown1");
  // The arrows cannot leave the range that ApplyMaxRow enforces on typed numbers.
  UpDown1->setRange(1, Helon::MaxFigures);
  rows->addWidget(txtMaxNo);
  rows->addWidget(UpDown1);

  fraSupport = new QGroupBox("作図補助", page);
  auto* support = new QVBoxLayout(fraSupport);
  cmdLayer = dlg::ToolButton("cmdLayer", "レイヤ(&L)...", fraSupport);
  cmdChr = dlg::ToolButton("cmdChr", "文字表記(&C)...", fraSupport);
  support->addWidget(cmdLayer);
  support->addWidget(cmdChr);
  chkExplode = Check("chkExplode", "ｵﾌﾞｼﾞｪｸﾄを分解(&D)", page);
  chkExplode->hide();

  grid->addWidget(fraKititen, 0, 0, 2, 1);
  grid->addWidget(fraShow, 0, 1);
  grid->addWidget(fraRows, 1, 1);
  grid->addWidget(fraSupport, 0, 2, 2, 1);

  for (QAbstractButton* c : {static_cast<QAbstractButton*>(chkDim), static_cast<QAbstractButton*>(chkMenNo)})
    connect(c, &QAbstractButton::clicked, this, [this] { Message->clear(); });
  connect(cmdLine, &QPushButton::clicked, this, [this] {
    // The pick starts from what the boxes show now, so they go into the session first; the result
    // comes back through ShowKnownPoints.
    TakeKnownPoints();
    bool waited = false;
    const bool picked = Helon::PickKnownPointsFor(session, chkAL->isChecked(), &waited);
    ShowKnownPoints();
    Message->setText(QString::fromStdString(session.Message));
    // A pick goes on to the planned tab; so does a cancelled one while a row
    // waits for the points, which then takes the boxes as they are.
    if (waited && (picked || KnownPointRow != 0)) {
      // This must be cleared before the tab changes, since setCurrentIndex runs TabChanged at once
      // and that would otherwise ask before storing the points.
      ConfirmKnownPoints = false;
      SSTab1->setCurrentIndex(1);
    }
  });
  connect(cmdLayer, &QPushButton::clicked, this, [this] { OpenSettings("0"); });
  connect(cmdChr, &QPushButton::clicked, this, [this] { OpenSettings("1"); });
  txtMaxNo->onGotFocus = [this] {
    Message->clear();
    // Remembered so that ApplyMaxRow can tell whether this visit to the box changed the number.
    ValueAtFocus = txtMaxNo->Value();
  };
  // Enter only moves the focus; losing it is what applies the number, through onLostFocus.
  txtMaxNo->onEnter = [this] { chkDim->setFocus(); };
  txtMaxNo->onLostFocus = [this](Qt::FocusReason) { ApplyMaxRow(); };
  connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) {
    // Changes made while the window is still being set up do not count as edits of the list.
    if (FirstPaintDone) ListModified = true;
    txtMaxNo->setText(QString::number(v));
    // Only the planned grid follows at once; the measured one when the number is applied.
    session.Grids.ResizePlanned(v);
  });
}

void frmHelon::BuildPlannedTab(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  fraDatain = new QGroupBox("入力", page);
  auto* entry = new QGridLayout(fraDatain);
  lblRow = new QLabel(fraDatain);
  lblRow->setObjectName("lblRow");
  lblRow->setFrameShape(QFrame::Box);
  lblRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtCon = dlg::ToolBox("txtCon", dlg::Keys::Digits, fraDatain);
  txtCon->setToolTip("接続する番号を入力");
  txtSide = dlg::ToolBox("txtSide", dlg::Keys::Digits, fraDatain);
  txtSide->setToolTip("接続する辺を入力（1～4)");
  txtMove = dlg::ToolBox("txtMove", dlg::Keys::Coordinate, fraDatain);
  txtL1 = dlg::ToolBox("txtL1", dlg::Keys::Decimal, fraDatain);
  txtL2 = dlg::ToolBox("txtL2", dlg::Keys::Decimal, fraDatain);
  txtL3 = dlg::ToolBox("txtL3", dlg::Keys::Decimal, fraDatain);
  txtL4 = dlg::ToolBox("txtL4", dlg::Keys::Decimal, fraDatain);
  // Captions and boxes are paired by position; each pair shares a column of the entry row.
  const char* const captions[8] = {"番号:", "接続番号:", "接続辺:", "移動距離:", "辺１:", "辺２:", "辺３:", "辺４:"};
  QWidget* const boxes[8] = {lblRow, txtCon, txtSide, txtMove, txtL1, txtL2, txtL3, txtL4};
  for (int i = 0; i < 8; ++i) {
    entry->addWidget(new QLabel(QString::fromUtf8(captions[i]), fraDatain), 0, i);
    entry->addWidget(boxes[i], 1, i);
  }
  optFig3 = Option("optFig3", "三斜", fraDatain);
  optFig4 = Option("optFig4", "台形", fraDatain);
  // The choice is made before the toggled signals are connected, so KindChosen does not run while
  // the tab is half built.
  optFig3->setChecked(true);
  // Done by hand to match the three-sided kind chosen above, which has no use for a fourth side.
  EnableBox(txtL4, false);
  entry->addWidget(optFig3, 0, 8);
  entry->addWidget(optFig4, 1, 8);

  // The frame, option buttons and push buttons are created inside this call and returned through
  // the references, so they can be used only after it.
  BuildListButtons(page, "", "cmdDrawTab2", fraDrawtype, optSingle, optAll,
                   {&cmdDrawTab2, &cmdUndo, &cmdKyuseku, &cmdExcel, &cmdSave, &cmdClr});
  // Of the 13 columns, 4 to 7 hold the four sides, as CopyPlannedSides reads them, and 9 to 12 the
  // two known points as x, y, x, y, as TabChanged compares them.
  MSFlexGrid1 = Grid("MSFlexGrid1", 13, page);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fraDrawtype);
  for (QPushButton* b : {cmdDrawTab2, cmdUndo, cmdKyuseku, cmdExcel, cmdSave, cmdClr}) buttons->addWidget(b);
  column->addWidget(MSFlexGrid1, 1);
  column->addWidget(fraDatain);
  column->addLayout(buttons);

  connect(MSFlexGrid1, &QTableWidget::cellPressed, this, [this](int r, int c) {
    Message->clear();
    SelectPlannedRow(r, c);
  });
  // Changing the kind toggles both option buttons; acting only on the one switched on runs
  // KindChosen once per change.
  connect(optFig3, &QRadioButton::toggled, this, [this](bool on) {
    if (on) KindChosen();
  });
  connect(optFig4, &QRadioButton::toggled, this, [this](bool on) {
    if (on) KindChosen();
  });
  for (QRadioButton* o : {optSingle, optAll}) connect(o, &QRadioButton::clicked, this, [this] { Message->clear(); });
  connect(cmdDrawTab2, &QPushButton::clicked, this, [this] {
    TakeKnownPoints();
    const bool single = optSingle->isChecked();
    // The result tells whether this run can be undone, and the undo button follows it.
    const bool undo = Helon::DrawButton(session, single, CurrentRow());
    cmdUndo->setEnabled(undo);
    // Only a single drawing remembers its row; after a batch the value is 0 and an undo leaves the
    // selection alone.
    LastDrawnRow = undo && single ? CurrentRow() : 0;
    Message->setText(QString::fromStdString(session.Message));
  });
  connect(cmdUndo, &QPushButton::clicked, this, [this] {
    Helon::UndoLastRun(session);
    // One run can be taken back, once; the button waits for the next drawing.
    cmdUndo->setEnabled(false);
    Message->setText(QString::fromStdString(session.Message));
    // The selection goes back to the row whose figure was just removed, so it can be corrected and
    // drawn again.
    if (LastDrawnRow > 0) SelectPlannedRow(LastDrawnRow, 1);
  });
  connect(cmdKyuseku, &QPushButton::clicked, this, [this] {
    TakeKnownPoints();
    // The flag picks the list: false for the planned values here, true for the measured ones on
    // the next tab.
    Helon::PlaceAreaTable(session, false);
    Message->setText(QString::fromStdString(session.Message));
  });
  connect(cmdSave, &QPushButton::clicked, this, [this] { SaveList(); });
  connect(cmdClr, &QPushButton::clicked, this, [this] { ClearList(false); });
}

// Both list tabs get the same frame and six buttons from here, told apart by the suffix of their
// object names. The order of the button array is fixed: draw, undo, area table, Excel, save,
// clear. The draw button's name comes in whole, because cmdDrawTab2 and cmdDrawS do not follow the
// suffix pattern.
void frmHelon::BuildListButtons(QWidget* page, const QString& suffix, const char* drawName, QGroupBox*& frame,
                                QRadioButton*& single, QRadioButton*& all, std::array<QPushButton**, 6> buttons) {
  frame = new QGroupBox("作図方法", page);
  frame->setObjectName("fraDrawtype" + suffix);
  auto* mode = new QHBoxLayout(frame);
  single = Option(("optSingle" + suffix).toUtf8().constData(), "単体", frame);
  all = Option(("optAll" + suffix).toUtf8().constData(), "一括", frame);
  mode->addWidget(single);
  mode->addWidget(all);
  const char* const names[6] = {drawName, "cmdUndo", "cmdKyuseku", "cmdExcel", "cmdSave", "cmdClr"};
  const char* const captions[6] = {"作　図", "元に戻す", "求 積 表", "ｴｸｾﾙ出力", "保　存", "クリア"};
  for (int i = 0; i < 6; ++i)
    *buttons[i] = dlg::ToolButton((i == 0 ? QString(drawName) : names[i] + suffix).toUtf8().constData(), captions[i], page);
  // The undo waits for a run that can be undone.
  (*buttons[1])->setEnabled(false);
  (*buttons[4])->setToolTip("一覧表のﾃﾞｰﾀを保存します");
  (*buttons[5])->setToolTip("一覧表のﾃﾞｰﾀをすべて削除します");
}

// The measured tab mirrors the planned one, but only the four side lengths are typed here; the
// kind of figure comes from the planned list.
void frmHelon::BuildMeasuredTab(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  fraSurvey = new QGroupBox("入力", page);
  auto* entry = new QGridLayout(fraSurvey);
  lblSRow = new QLabel(fraSurvey);
  lblSRow->setObjectName("lblSRow");
  lblSRow->setFrameShape(QFrame::Box);
  lblSRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  entry->addWidget(new QLabel("番号:", fraSurvey), 0, 0);
  entry->addWidget(lblSRow, 1, 0);
  const char* const names[4] = {"txtSL1", "txtSL2", "txtSL3", "txtSL4"};
  const char* const captions[4] = {"辺１:", "辺２:", "辺３:", "辺４:"};
  for (int i = 0; i < 4; ++i) {
    txtSL[i] = dlg::ToolBox(names[i], dlg::Keys::Decimal, fraSurvey);
    QPalette p = txtSL[i]->palette();
    p.setColor(QPalette::Text, Qt::red);
    txtSL[i]->setPalette(p);
    entry->addWidget(new QLabel(QString::fromUtf8(captions[i]), fraSurvey), 0, i + 1);
    entry->addWidget(txtSL[i], 1, i + 1);
  }
  optFigS3 = Option("optFigS3", "三斜", fraSurvey);
  optFigS4 = Option("optFigS4", "台形", fraSurvey);
  optFigS3->setChecked(true);
  // These two only show the kind of the planned figure, so they cannot be clicked; the code still
  // sets them.
  optFigS3->setEnabled(false);
  optFigS4->setEnabled(false);
  entry->addWidget(optFigS3, 0, 5);
  entry->addWidget(optFigS4, 1, 5);

  BuildListButtons(page, "S", "cmdDrawS", fraDrawtypeS, optSingleS, optAllS,
                   {&cmdDrawS, &cmdUndoS, &cmdKyusekuS, &cmdExcelS, &cmdSaveS, &cmdClrS});
  // Each figure takes two rows here: figure n has its measured sides in row 2n - 1 and the planned
  // ones in row 2n. Figure 3, for example, uses rows 5 and 6. Row 0 holds the titles.
  MSFlexGrid2 = Grid("MSFlexGrid2", 5, page);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(fraDrawtypeS);
  for (QPushButton* b : {cmdDrawS, cmdUndoS, cmdKyusekuS, cmdExcelS, cmdSaveS, cmdClrS}) buttons->addWidget(b);
  column->addWidget(MSFlexGrid2, 1);
  column->addWidget(fraSurvey);
  column->addLayout(buttons);

  connect(MSFlexGrid2, &QTableWidget::cellPressed, this, [this](int r, int c) {
    Message->clear();
    SelectMeasuredRow(r, c);
  });
  connect(cmdDrawS, &QPushButton::clicked, this, [this] {
    TakeKnownPoints();
    Message->clear();
    // The session's message is emptied as well, or a drawing that reports nothing would show the
    // previous text again.
    session.Message.clear();
    if (optSingleS->isChecked()) Helon::DrawOneFigure(session, true, CurrentFigure());
    else Helon::DrawAllFigures(session, true);
    Message->setText(QString::fromStdString(session.Message));
  });
  connect(cmdKyusekuS, &QPushButton::clicked, this, [this] {
    TakeKnownPoints();
    Helon::PlaceAreaTable(session, true);
    Message->setText(QString::fromStdString(session.Message));
  });
  connect(cmdSaveS, &QPushButton::clicked, this, [this] { SaveList(); });
  connect(cmdClrS, &QPushButton::clicked, this, [this] { ClearList(true); });
}

void frmHelon::BuildOtherTabs(QWidget* file, QWidget* titles) {
  auto* fileColumn = new QVBoxLayout(file);
  fraFilename = new QGroupBox("Excel ﾌｧｲﾙ名", file);
  auto* name = new QHBoxLayout(fraFilename);
  txtFname = dlg::ToolBox("txtFname", dlg::Keys::Any, fraFilename);
  cmdBib1 = dlg::ToolButton("cmdBib1", "参照(&B)...", fraFilename);
  name->addWidget(txtFname, 1);
  name->addWidget(cmdBib1);
  cmdGetXls = dlg::ToolButton("cmdGetXls", "読み込み", file);
  cmdDrawTab3 = dlg::ToolButton("cmdDrawTab3", "作図実行", file);
  // Kept out of the layout and hidden; TabChanged still enables and disables it with its tab.
  cmdDrawTab3->hide();
  fileColumn->addWidget(fraFilename);
  fileColumn->addWidget(cmdGetXls);
  fileColumn->addStretch();

  auto* titleColumn = new QVBoxLayout(titles);
  fraMensekiTxt = new QGroupBox("文字の設定", titles);
  auto* t = new QGridLayout(fraMensekiTxt);
  t->setSpacing(0);
  TxtNo = dlg::ToolBox("TxtNo", dlg::Keys::Any, fraMensekiTxt);
  // The three boxes share one object name, so code has to tell them apart by their place in the
  // array.
  for (int i = 0; i < 3; ++i) txtABC[i] = dlg::ToolBox("txtABC", dlg::Keys::Any, fraMensekiTxt);
  txtCal = dlg::ToolBox("txtCal", dlg::Keys::Any, fraMensekiTxt);
  txtArea = dlg::ToolBox("txtArea", dlg::Keys::Any, fraMensekiTxt);
  txtTotal = dlg::ToolBox("txtTotal", dlg::Keys::Any, fraMensekiTxt);
  QWidget* const row[6] = {TxtNo, txtABC[0], txtABC[1], txtABC[2], txtCal, txtArea};
  for (int i = 0; i < 6; ++i) t->addWidget(row[i], 0, i);
  for (dlg::TextBox* box : {TxtNo, txtABC[0], txtABC[1], txtABC[2], txtCal, txtArea, txtTotal}) {
    box->setAlignment(Qt::AlignCenter);
    box->setToolTip("ｸﾘｯｸして文字の変更ができます");
  }
  // Under the titles, a small picture of the table: three rows and the total.
  auto preview = [this](const QString& name, const QString& text) {
    auto* l = new QLabel(text, fraMensekiTxt);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    return l;
  };
  // The side labels are stored column by column: the label in column c and row r is lblHen[3 * c +
  // r], so column 1, row 2 is number 5.
  for (int r = 0; r < 3; ++r) {
    lblBango[r] = preview("lblBango", QString::number(r + 1));
    t->addWidget(lblBango[r], r + 1, 0);
    for (int c = 0; c < 3; ++c) {
      lblHen[3 * c + r] = preview("lblHen", "");
      t->addWidget(lblHen[3 * c + r], r + 1, c + 1);
    }
    lblSiki[r] = preview("lblSiki", "");
    t->addWidget(lblSiki[r], r + 1, 4);
  }
  // There is one more area label than rows; the fourth stands in the total's line, next to
  // txtTotal.
  for (int r = 0; r < 4; ++r) {
    lblMenseki[r] = preview("lblMenseki", "");
    t->addWidget(lblMenseki[r], r + 1, 5);
  }
  t->addWidget(txtTotal, 4, 0, 1, 5);
  fraMensekiOut = new QGroupBox("出力設定 ", titles);
  auto* out = new QHBoxLayout(fraMensekiOut);
  chkSunpo = Check("chkSunpo", "寸　法", fraMensekiOut);
  chkSunpo->setToolTip("ﾁｪｯｸを入れると寸法が出力されます");
  chkSansiki = Check("chkSansiki", "算 式", fraMensekiOut);
  chkSansiki->setToolTip("ﾁｪｯｸを入れると算式が出力されます");
  out->addWidget(chkSunpo);
  out->addWidget(chkSansiki);
  for (QCheckBox* c : {chkSunpo, chkSansiki}) connect(c, &QCheckBox::clicked, this, [this] { ShowTitleBoxLook(); });
  titleColumn->addWidget(fraMensekiTxt);
  titleColumn->addWidget(fraMensekiOut);
  titleColumn->addStretch();
}

// Runs inside the constructor, before the window is shown, so it restores only settings and the
// grids' size; the figure list waits for Form_FirstPaint.
void frmHelon::Form_Load() {
  const QString stored = platform::GetSetting("Position", "Helon");
  // The stored position is kept as numbers too, so Form_Unload can tell whether the window was
  // moved.
  if (!stored.isEmpty()) CalSub::SplitPair(stored.toStdString(), restoredLeft_, restoredTop_);
  PlaceFromSetting("Position", "Helon");
  // The settings come first because ShowUnit asks the session whether it works in metres.
  session.LoadSettings();
  ShowUnit();
  const int tab = WholeSetting("tab");
  // A stored number outside 0 to 4 opens the first tab.
  SSTab1->setCurrentIndex(tab >= 0 && tab <= 4 ? tab : 0);

  dlg::TextBox* const points[6] = {txtX1, txtY1, txtX2, txtY2, txtAngle, txtLeng};
  const char* const pointKeys[6] = {"x1", "y1", "x2", "y2", "Angle", "Leng"};
  for (int i = 0; i < 6; ++i) points[i]->setText(Setting(pointKeys[i]));
  chkAL->setChecked(WholeSetting("chkAL") == 1);
  chkDim->setChecked(WholeSetting("DimOut") == 1);
  chkMenNo->setChecked(WholeSetting("FaceNoOut") == 1);
  chkKititen->setChecked(WholeSetting("Kititen") == 1);
  chkExplode->setChecked(WholeSetting("Explode") == 1);
  // One setting serves both list tabs: 0 is the single mode, other values the batch mode.
  const bool batch = WholeSetting("Draw") != 0;
  (batch ? optAll : optSingle)->setChecked(true);
  (batch ? optAllS : optSingleS)->setChecked(true);
  txtFname->setText(Setting("xlsFilename"));
  dlg::TextBox* const titles[7] = {TxtNo, txtABC[0], txtABC[1], txtABC[2], txtCal, txtArea, txtTotal};
  const char* const titleKeys[7] = {"TxtNo", "TxtA", "TxtB", "TxtC", "TxtCal", "TxtArea", "TxtTotal"};
  for (int i = 0; i < 7; ++i) titles[i]->setText(Setting(titleKeys[i]));
  chkSunpo->setChecked(WholeSetting("ChkDimOut") == 1);
  chkSansiki->setChecked(WholeSetting("ChkCalOut") == 1);

  int n = WholeSetting("maxRow");
  // A count of 0 means 10 rows; other values are brought into the range from 1 to MaxFigures.
  if (n == 0) n = 10;
  n = std::clamp(n, 1, Helon::MaxFigures);
  session.Grids.SetUp(n);
  txtMaxNo->setText(QString::number(n));
  // The grids already have their size from SetUp, so the spin box is set silently; its handler
  // would resize the planned one again.
  UpDown1->blockSignals(true);
  UpDown1->setValue(n);
  UpDown1->blockSignals(false);
  AppliedMaxRow = n;
  // The session takes the restored boxes before it is offered as the source of the known points.
  TakeKnownPoints();
  Helon::InstallKnownPointSource(&session);
}

// Does its work once, at the first paint. Column widths were stored in twips; a width of 0 or less
// leaves the column as it is.
void frmHelon::Form_FirstPaint() {
  if (FirstPaintDone) return;
  auto widths = [](QTableWidget* g, const char* prefix, int columns) {
    for (int c = 0; c < columns; ++c) {
      const int w = WholeSetting(QString("%1%2").arg(prefix).arg(c).toUtf8().constData());
      if (w > 0) g->setColumnWidth(c, platform::TwipsToPx(w));
    }
  };
  widths(MSFlexGrid1, "ColWidth", 13);
  widths(MSFlexGrid2, "ColWidthS", 5);
  Helon::LoadFigureList(session.Grids);
  SetRowLabel("1");
  SetMeasuredRowLabel("1");
  // The first figure's kind sets the option buttons on both list tabs, so it can be read only
  // after the list has been loaded.
  const bool trapezoid = Helon::PlannedFigureKind(session.Grids, 1) == Helon::Trapezoid;
  (trapezoid ? optFig4 : optFig3)->setChecked(true);
  (trapezoid ? optFigS4 : optFigS3)->setChecked(true);
  CopyPlannedSides();
  ShowTitleBoxLook();
  Cad::DrawKnownPointArrow(1);
  // Set last, so that row count changes during the setup do not mark the list as modified.
  FirstPaintDone = true;
}

void frmHelon::ShowUnit() {
  const bool metres = session.Metres();
  fraDatain->setTitle(QString::fromUtf8(metres ? "入力 / ﾒｰﾄﾙ" : "入力 / ﾐﾘﾒｰﾄﾙ"));
  lblUnit->setText(metres ? "/M" : "/mm");
}

// The two switches decide which title boxes can be edited and which preview cells look filled.
// Sides follow chkSunpo and the formula follows chkSansiki, while the row numbers and areas are
// always shown as on. Colours come from the application's palette, so they follow the system's
// look.
void frmHelon::ShowTitleBoxLook() {
  const QPalette& app = QApplication::palette();
  auto paint = [&](QWidget* w, QPalette::ColorRole role, QPalette::ColorRole colour) {
    QPalette p = w->palette();
    p.setColor(role, app.color(colour));
    w->setPalette(p);
  };
  auto look = [&](dlg::TextBox* box, bool on) {
    box->setEnabled(on);
    paint(box, QPalette::Base, on ? QPalette::Base : QPalette::Button);
  };
  auto cell = [&](QLabel* l, bool on) {
    paint(l, QPalette::Window, on ? QPalette::ToolTipBase : QPalette::Button);
    paint(l, QPalette::WindowText, QPalette::ToolTipText);
  };
  for (dlg::TextBox* box : txtABC) look(box, chkSunpo->isChecked());
  look(txtCal, chkSansiki->isChecked());
  for (QLabel* l : lblHen) cell(l, chkSunpo->isChecked());
  for (QLabel* l : lblSiki) cell(l, chkSansiki->isChecked());
  for (QLabel* l : lblBango) cell(l, true);
  for (QLabel* l : lblMenseki) cell(l, true);
}

// --- cells ---

QString frmHelon::PlannedCell(int row, int column) const {
  // Row -1 stands for the current row. Row 0 and other negative rows give an empty text, so the
  // titles cannot be read this way.
  if (row == -1) row = CurrentRow();
  if (row <= 0) return {};
  return QString::fromStdString(session.Grids.PlannedCell(row, column));
}

QString frmHelon::MeasuredCell(int row, int column) const {
  if (row <= 0) return {};
  return QString::fromStdString(session.Grids.MeasuredCell(row, column));
}

void frmHelon::SetPlannedCell(int row, int column, const QString& text) {
  if (row == -1) row = CurrentRow();
  // The text goes to the session's grid and not to the table widget, which only shows what the
  // grid holds.
  session.Grids.SetPlannedCell(row, column, text.toStdString());
}

void frmHelon::SetMeasuredCell(int row, int column, const QString& text) {
  session.Grids.SetMeasuredCell(row, column, text.toStdString());
}

void frmHelon::ShowPlannedCell(int row, int column) {
  // A cell outside the widget is ignored, as the widget may still have fewer rows than the grid
  // behind it.
  if (row < 0 || row >= MSFlexGrid1->rowCount() || column < 0 || column >= MSFlexGrid1->columnCount()) return;
  ItemAt(MSFlexGrid1, row, column)->setText(QString::fromStdString(session.Grids.PlannedCell(row, column)));
}

void frmHelon::ShowMeasuredCell(int row, int column) {
  if (row < 0 || row >= MSFlexGrid2->rowCount() || column < 0 || column >= MSFlexGrid2->columnCount()) return;
  QTableWidgetItem* item = ItemAt(MSFlexGrid2, row, column);
  item->setText(QString::fromStdString(session.Grids.MeasuredCell(row, column)));
  // The empty brush takes the red away again when a cell is no longer flagged.
  item->setForeground(session.Grids.MeasuredRed(row, column) ? QBrush(Qt::red) : QBrush());
}

void frmHelon::ShowGrids() {
  // The row count is set before the cells are filled, because ShowPlannedCell skips rows the
  // widget does not have yet.
  MSFlexGrid1->setRowCount(session.Grids.PlannedRowCount());
  for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
    for (int c = 0; c < 13; ++c) ShowPlannedCell(r, c);
  MSFlexGrid2->setRowCount(session.Grids.MeasuredRowCount());
  for (int r = 0; r < MSFlexGrid2->rowCount(); ++r)
    for (int c = 0; c < 5; ++c) ShowMeasuredCell(r, c);
  for (QTableWidget* grid : {MSFlexGrid1, MSFlexGrid2}) {
    if (grid->rowCount() == 0) continue;  // lists never set up
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c) {
      // Row 0 surely has its items here, since the loops above passed through ItemAt for the 13
      // and 5 columns.
      grid->item(0, c)->setTextAlignment(Qt::AlignCenter);
      titles << grid->item(0, c)->text();
    }
    grid->setHorizontalHeaderLabels(titles);
    grid->setRowHidden(0, true);
  }
}

// The count is also kept as text in MaxNoText, whichever grids are resized.
void frmHelon::ResizeGrids(int n, bool measuredToo) {
  auto& g = session.Grids;
  if (measuredToo) g.Resize(n);
  else g.ResizePlanned(n);
  g.MaxNoText = std::to_string(n);
}

// Runs when the number box loses the focus and at a tab change. The number is first brought into
// range, so 0 becomes 1.
void frmHelon::ApplyMaxRow() {
  if (txtMaxNo->Value() < 1) txtMaxNo->setText("1");
  else if (txtMaxNo->Value() > Helon::MaxFigures) txtMaxNo->setText(QString::number(Helon::MaxFigures));
  const int n = Whole(txtMaxNo->text());
  // The arrows resize the planned grid without touching AppliedMaxRow. Going from 10 to 12 leaves
  // the measured grid at 10 figures until this method sees 12 against 10 and resizes both; going
  // back to 10 first leaves nothing to do.
  if (n == AppliedMaxRow) return;
  AppliedMaxRow = n;
  ResizeGrids(n, true);
  // The signals are blocked because the spin box's handler would rewrite the number box and resize
  // the planned grid once more.
  UpDown1->blockSignals(true);
  UpDown1->setValue(n);
  UpDown1->blockSignals(false);
  if (txtMaxNo->Value() != ValueAtFocus) ListModified = true;
}

int frmHelon::MaxRowNumber() const { return session.Grids.FigureCount(); }

// Copies the planned sides under the measured ones: columns 4 to 7 of figure r go to columns 1 to
// 4 of measured row 2r, so figure 3 fills row 6. The second bound stops the loop when the measured
// grid is still smaller than the planned one.
void frmHelon::CopyPlannedSides() {
  auto& g = session.Grids;
  for (int r = 1; r <= MaxRowNumber() && 2 * r < g.MeasuredRowCount(); ++r)
    for (int c = 1; c <= 4; ++c) g.SetMeasuredCell(2 * r, c, g.PlannedAt(r, c + 3));
}

// Takes over more than the points: the display switches and the area table's titles go along. Code
// that draws or places a table calls it first, or the session would work with older values.
void frmHelon::TakeKnownPoints() {
  auto& b = session.Boxes;
  // The braces fill the fields by position, so this order must stay that of the session's boxes:
  // x1, y1, x2, y2, angle, distance.
  b = {txtX1->text().toStdString(), txtY1->text().toStdString(),  txtX2->text().toStdString(),
       txtY2->text().toStdString(), txtAngle->text().toStdString(), txtLeng->text().toStdString()};
  session.Dimensions = chkDim->isChecked();
  session.FaceNumbers = chkMenNo->isChecked();
  auto& t = session.Titles;
  t.No = TxtNo->text().toStdString();
  for (int i = 0; i < 3; ++i) t.Sides[i] = txtABC[i]->text().toStdString();
  t.Formula = txtCal->text().toStdString();
  t.Area = txtArea->text().toStdString();
  t.Total = txtTotal->text().toStdString();
  t.ShowSides = chkSunpo->isChecked();
  t.ShowFormula = chkSansiki->isChecked();
}

void frmHelon::ShowKnownPoints() {
  const auto& b = session.Boxes;
  txtX1->setText(QString::fromStdString(b.X1));
  txtY1->setText(QString::fromStdString(b.Y1));
  txtX2->setText(QString::fromStdString(b.X2));
  txtY2->setText(QString::fromStdString(b.Y2));
  txtAngle->setText(QString::fromStdString(b.Angle));
  txtLeng->setText(QString::fromStdString(b.Leng));
}

// --- tabs, keys, buttons ---

void frmHelon::TabChanged() {
  // Only the selected tab's groups take input.
  const std::array<std::vector<QWidget*>, 5> groups = {{
      {fraKititen, fraSupport, fraShow, fraRows},
      {fraDatain, fraDrawtype, MSFlexGrid1, cmdDrawTab2, cmdExcel, cmdSave, cmdClr},
      {fraSurvey, fraDrawtypeS, MSFlexGrid2, cmdDrawS, cmdExcelS, cmdSaveS, cmdClrS},
      {fraFilename, cmdGetXls, cmdDrawTab3},
      {fraMensekiTxt, fraMensekiOut},
  }};
  const int tab = SSTab1->currentIndex();
  for (int t = 0; t < 5; ++t)
    for (QWidget* w : groups[t]) w->setEnabled(t == tab);
  // An undo is offered only until the tab changes; the remembered row goes with it.
  cmdUndo->setEnabled(false);
  cmdUndoS->setEnabled(false);
  LastDrawnRow = 0;
  // A number typed or set by the arrows is applied before the new tab uses the lists. While no
  // count has been applied yet there is nothing to carry over.
  if (AppliedMaxRow > 0) ApplyMaxRow();
  switch (SSTab1->currentIndex()) {
    case 0:
      AppliedMaxRow = Whole(txtMaxNo->text());
      break;
    case 1: {
      // A row number other than 0 means that row is waiting for the known points.
      const int row = KnownPointRow;
      if (row != 0) {
        // The boxes are compared as texts with columns 9 to 12 of the waiting row, in the same
        // order.
        dlg::TextBox* const boxes[4] = {txtX1, txtY1, txtX2, txtY2};
        bool differs = false;
        for (int i = 0; i < 4; ++i) differs = differs || boxes[i]->text() != PlannedCell(row, 9 + i);
        // Equal values ask nothing. After a pick ConfirmKnownPoints is false and the points are
        // stored without a question; otherwise a no leaves the row as it was.
        if (differs && (!ConfirmKnownPoints || Ask("既知点の座標を更新しますか。", "確認"))) {
          TakeKnownPoints();
          Helon::StoreKnownPointsInRow(session.Grids, CurrentRow(), session.Boxes, false);
        }
      }
      // The request is settled either way, so a later visit to this tab does not store the points
      // again.
      KnownPointRow = 0;
      ConfirmKnownPoints = false;
      break;
    }
    case 2:
      // The planned sides may have changed since the last visit, so their copies are renewed each
      // time the measured tab opens.
      CopyPlannedSides();
      break;
    case 3:
      // Going to the file tab drops the waiting row, and its points are not stored.
      KnownPointRow = 0;
      break;
    default:
      break;
  }
}

// Serves the letters marked in the captions, without Alt. Only the first tab and the B of the file
// tab have any; other letters just clear the message. Buttons go through click(), so a disabled
// one does nothing.
void frmHelon::HandleShortcutKey(int key) {
  Message->clear();
  const int tab = SSTab1->currentIndex();
  auto toggle = [](QCheckBox* c) { c->setChecked(!c->isChecked()); };
  if (tab == 0) {
    switch (key) {
      case Qt::Key_A: toggle(chkAL); break;
      case Qt::Key_C: cmdChr->click(); break;
      case Qt::Key_D: toggle(chkExplode); break;
      case Qt::Key_K: toggle(chkKititen); break;
      case Qt::Key_L: cmdLayer->click(); break;
      case Qt::Key_M: toggle(chkDim); break;
      case Qt::Key_N: toggle(chkMenNo); break;
      default: break;
    }
  } else if (tab == 3 && key == Qt::Key_B) {
    cmdBib1->click();
  }
}

void frmHelon::keyPressEvent(QKeyEvent* e) {
  // Letter keys reach here from the buttons, check boxes and the tab strip.
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
    // A letter is taken even if the tab has no use for it, so it does not reach the base class.
    e->accept();
    HandleShortcutKey(e->key());
    return;
  }
  DialogForm::keyPressEvent(e);
}

void frmHelon::mousePressEvent(QMouseEvent* e) {
  Message->clear();
  DialogForm::mousePressEvent(e);
}

// While the tool is open the keyboard follows the mouse between the canvas and this window.
void frmHelon::mouseMoveEvent(QMouseEvent* e) {
  if (!isActiveWindow()) activateWindow();
  DialogForm::mouseMoveEvent(e);
}

void frmHelon::OpenSettings(const char* tab) {
  // The tab number travels through the settings file instead of a constructor argument, so it is
  // written before the dialog is created.
  platform::SaveSetting("Dialog", "Option", tab);
  {
    // The inner block ends the dialog's life before the settings are read again.
    frmHelonSet dialog(this);
    dialog.exec();
  }
  session.LoadSettings();
  ShowUnit();
  // The unit and decimals may have changed, so the bearing is worked out anew from the points in
  // the boxes. They must be taken into the session before and shown again after.
  TakeKnownPoints();
  Helon::ShowKnownPointBearing(session.Boxes, session.Units.UnitFactor, session.Units.DimDecimals);
  ShowKnownPoints();
}

bool frmHelon::Ask(const QString& text, const QString& title) {
  // Anything but Yes counts as no.
  return platform::MsgBox(text, platform::mb::YesNo | platform::mb::Question | platform::mb::SetForeground, title) ==
         platform::mb::Yes;
}

void frmHelon::ClearList(bool measured) {
  Message->clear();
  if (!Ask("一覧表のデータをすべて削除しますか。", "データのクリア")) return;
  if (!measured) {
    // Column 0 is left alone; the entries in columns 1 to 12 are emptied and lose their highlight.
    for (int r = 1; r <= MaxRowNumber(); ++r)
      for (int c = 1; c <= 12; ++c) {
        SetPlannedCell(r, c, "");
        ItemAt(MSFlexGrid1, r, c)->setBackground(QBrush());
      }
    // The highlight colours were wiped above, so no row counts as highlighted any more.
    HighlightedRow = 0;
    SetRowLabel("");
    SetRowLabel("1");
  } else {
    // Only the odd rows hold measured sides. The step of 2 passes over the even ones, which carry
    // the copies of the planned values.
    for (int r = 1; r < session.Grids.MeasuredRowCount(); r += 2)
      for (int c = 1; c <= 4; ++c) {
        SetMeasuredCell(r, c, "");
        ItemAt(MSFlexGrid2, r, c)->setBackground(QBrush());
      }
    HighlightedMeasuredRow = 0;
    SetMeasuredRowLabel("");
    SetMeasuredRowLabel("1");
  }
}

void frmHelon::SaveList() {
  Message->clear();
  // Both list tabs save through here, and the whole of session.Grids is handed over, whichever tab
  // the button was on.
  if (Ask("一覧表のデータを保存しますか。", kSaveTitle)) SaveFigureList();
}

void frmHelon::SaveFigureList() {
  // The count is the one the box shows, also when the arrows changed it a moment ago.
  session.Grids.MaxNoText = txtMaxNo->text().toStdString();
  // A list that could not be written stays changed, so closing asks again.
  if (Helon::SaveFigureListOrReport(session.Grids)) ListModified = false;
}

// Going through close() brings the question about unsaved changes in closeEvent, the same as the
// window's own close box.
void frmHelon::CancelButton_Click() { close(); }

void frmHelon::closeEvent(QCloseEvent* e) {
  if (!closing_) {
    // Set before the question, because the message box handles events while it waits and a second
    // close must not ask again.
    closing_ = true;
    if (ListModified && Ask("一覧表のデータが変更されています、保存しますか。", kSaveTitle)) SaveFigureList();
  }
  DialogForm::closeEvent(e);
}

void frmHelon::Form_Unload() {
  const float left = static_cast<float>(platform::PxToTwips(x())), top = static_cast<float>(platform::PxToTwips(y()));
  // A minimized window has no useful position, and an unmoved one need not be stored again.
  if (!isMinimized() && (left != restoredLeft_ || top != restoredTop_)) StorePosition("Position", "Helon");
  // The window's keys in one write of the settings file.
  std::vector<platform::SettingWrite> settings;
  auto save = [&](const QString& key, const QString& value) { settings.push_back({"Helon", key, value}); };
  save("tab", QString::number(SSTab1->currentIndex()));
  // Widths are stored as whole twips, the unit Form_FirstPaint expects when it reads them back.
  for (int c = 0; c < 13; ++c)
    save(QString("ColWidth%1").arg(c), QString::number(std::lround(platform::PxToTwips(MSFlexGrid1->columnWidth(c)))));
  for (int c = 0; c < 5; ++c)
    save(QString("ColWidthS%1").arg(c), QString::number(std::lround(platform::PxToTwips(MSFlexGrid2->columnWidth(c)))));
  dlg::TextBox* const points[6] = {txtX1, txtY1, txtX2, txtY2, txtAngle, txtLeng};
  const char* const pointKeys[6] = {"x1", "y1", "x2", "y2", "Angle", "Leng"};
  for (int i = 0; i < 6; ++i) save(pointKeys[i], points[i]->text());
  auto bit = [](QCheckBox* c) { return QString(c->isChecked() ? "1" : "0"); };
  save("chkAL", bit(chkAL));
  save("DimOut", bit(chkDim));
  save("FaceNoOut", bit(chkMenNo));
  save("Kititen", bit(chkKititen));
  save("Explode", bit(chkExplode));
  // The planned tab's choice is the one kept; at the next load it sets the measured tab as well.
  save("Draw", optSingle->isChecked() ? "0" : "1");
  save("ChkDimOut", bit(chkSunpo));
  save("ChkCalOut", bit(chkSansiki));
  dlg::TextBox* const titles[7] = {TxtNo, txtABC[0], txtABC[1], txtABC[2], txtCal, txtArea, txtTotal};
  const char* const titleKeys[7] = {"TxtNo", "TxtA", "TxtB", "TxtC", "TxtCal", "TxtArea", "TxtTotal"};
  for (int i = 0; i < 7; ++i) save(titleKeys[i], titles[i]->text());
  platform::SaveSettings(settings);
  // The source points at this window's session, so it is withdrawn as the window goes.
  Helon::InstallKnownPointSource(nullptr);
  Cad::Cmd.ActiveToolName.clear();
}
}  // namespace Tessaly
