// The as-built window as a whole: its controls, load, first paint, closing
// and the settings it keeps, the title block and the letter shortcuts.
#include "tessaly/dialogs/frm_dekigata.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "common/calsub.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "common/app_path.h"
#include "tessaly/asbuilt/line_text.h"
#include "tessaly/asbuilt/list_files.h"
#include "tessaly/asbuilt/report_driver.h"
#include "tessaly/dialogs/frm_dekigata_parts.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
using deki::Save;
using deki::Setting;

namespace {


QComboBox* Combo(const QString& name, bool editable, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->setEditable(editable);
  // Typed names join a list only by the window's own upkeep.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QGroupBox* Frame(const char* name, const char* caption, QWidget* parent) {
  auto* f = new QGroupBox(QString::fromUtf8(caption), parent);
  f->setObjectName(name);
  return f;
}

QTabBar* SheetTabs(const char* name, QWidget* parent) {
  auto* t = new QTabBar(parent);
  t->setObjectName(name);
  for (int i = 0; i < 8; ++i) t->addTab(QString());
  return t;
}

// The first list file that could not be written is remembered, to be told once.
void WriteTitleList(const std::string& relative, const QComboBox* list, std::string& failed) {
  if (!Dekigata::WriteListFile(relative, deki::Items(list)) && failed.empty()) failed = AppPath + relative;
}

// Each control below the one before, its label on its left.
void LabelledRows(QGridLayout* grid, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
  // The counter moves on only in the second addWidget, so a label and its control share a row: the
  // first pair lands in row 0, the next in row 1.
  int r = 0;
  for (const auto& row : rows) {
    auto* label = new QLabel(QString::fromUtf8(row.first), grid->parentWidget());
    // A label shows its access key underlined only with a control to give the focus to.
    if (label->text().contains('&')) label->setBuddy(row.second);
    grid->addWidget(label, r, 0);
    grid->addWidget(row.second, r++, 1);
  }
}

int Whole(const QString& text) { return dlg::WholeValue(text); }

}  // namespace

frmDekigata::frmDekigata(QWidget* parent) : DialogForm(parent, "frmDekigata", "出来形管理図", false) {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");
  const char* captions[] = {"基本設定", "規格入力", "ﾃﾞｰﾀ入力", " ﾌｧｲﾙ "};
  QWidget* pages[4];
  for (int i = 0; i < 4; ++i) {
    pages[i] = new QWidget(SSTab1);
    SSTab1->addTab(pages[i], QString::fromUtf8(captions[i]));
  }
  // The builders make the controls that the connections below use, so they have to run before the
  // Wire functions. Form_Load comes last, so that the values it sets already reach the connected
  // handlers, such as a title's check box enabling its row.
  BuildBasicTab(pages[0]);
  BuildSpecTab(pages[1]);
  BuildStationTab(pages[2]);
  BuildFileTab(pages[3]);

  cmdExcel = dlg::ToolButton("cmdExcel", "ｴｸｾﾙ出力", this);
  cmdExcel->setToolTip("一覧表のﾃﾞｰﾀをｴｸｾﾙへ出力");
  MakeButtons("OK", "ｷｬﾝｾﾙ");
  // MakeButtons supplies both buttons, but this window uses only the cancel button; OK is hidden
  // and gets no place in the layout.
  OKButton->hide();
  auto* column = new QVBoxLayout(this);
  column->addWidget(SSTab1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdExcel);
  buttons->addWidget(CancelButton);
  column->addLayout(buttons);
  resize(platform::TwipsToPx(13575), platform::TwipsToPx(6975));

  WireTitleBlock();
  WireSheets();
  WireSpecEditor();
  WireStationEditor();
  WireSketch();
  connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
  connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
  connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
  // The index is that of the tab page the button stands on, 1 for the specs and 2 for the
  // stations. Slot 0 gets no button in the builders.
  for (int i : {1, 2}) connect(cmdDel[i], &QPushButton::clicked, this, [this, i] { cmdDel_Click(i); });
  connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
  PassShortcutKeys({CancelButton, cmbLayout, cmdDel[1], cmdDel[2], cmdExcel, cmdRead, cmdSave, MSFlexGrid2, optCal[0],
                    optCal[1], SSTab1->tabBar(), txtMaxNoD, UpDown2});
  Form_Load();
}

// The sketch target was given the surface of picRyakuzu, a child of this window. It is withdrawn
// here because the children are destroyed after this body has run, and the target would then point
// at freed memory.
frmDekigata::~frmDekigata() { Cad::SetTargetSurface(Cad::OutputTarget::Sketch, nullptr); }

void frmDekigata::BuildBasicTab(QWidget* page) {
  fraTitle = Frame("fraTitle", "タイトル", page);
  auto* titles = new QGridLayout(fraTitle);
  txtHTitle = dlg::ToolBox("txtHTitle", dlg::Keys::Any, fraTitle);
  titles->addWidget(new QLabel("表題:", fraTitle), 0, 0, 1, 2);
  titles->addWidget(txtHTitle, 0, 2, 1, 2);
  // Title i stands in grid row i + 1, below the heading in row 0. The first title takes a plain
  // text box for its value, so no Combo2[0] is created, and code that walks Combo2 has to start at
  // 1 or test the pointer.
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    chkTitle[i] = new QCheckBox(fraTitle);
    chkTitle[i]->setObjectName(QString("chkTitle%1").arg(i));
    chkTitle[i]->setToolTip("ﾁｪｯｸを外すと出力されません");
    Combo1[i] = Combo(QString("Combo1_%1").arg(i), true, fraTitle);
    titles->addWidget(chkTitle[i], i + 1, 0);
    titles->addWidget(Combo1[i], i + 1, 1, 1, 2);
    if (i == 0) {
      txtConst = dlg::ToolBox("txtConst", dlg::Keys::Any, fraTitle);
      titles->addWidget(txtConst, 1, 3);
    } else {
      Combo2[i] = Combo(QString("Combo2_%1").arg(i), true, fraTitle);
      titles->addWidget(Combo2[i], i + 1, 3);
    }
  }
  cmdDelete = dlg::ToolButton("cmdDelete", "クリア", fraTitle);
  cmdDelete->setEnabled(false);
  titles->addWidget(cmdDelete, Dekigata::TitleRows + 1, 3);

  fraCalType = Frame("fraCalType", "差の計算方法", page);
  auto* cal = new QVBoxLayout(fraCalType);
  // The order of the captions fixes what the index means: optCal[0] is design minus measured,
  // optCal[1] measured minus design. The stored CalType and the report's DesignMinusMeasured
  // depend on this order.
  const char* calCaptions[] = {"設計－実測(&U)", "実測－設計(&P)"};
  for (int i = 0; i < 2; ++i) {
    optCal[i] = new QRadioButton(QString::fromUtf8(calCaptions[i]), fraCalType);
    optCal[i]->setObjectName(QString("optCal%1").arg(i));
    cal->addWidget(optCal[i]);
  }
  fraOut = Frame("fraOut", "出力設定", page);
  auto* out = new QHBoxLayout(fraOut);
  cmbLayout = Combo("cmbLayout", false, fraOut);
  out->addWidget(new QLabel("ﾌｫｰﾑ種類:", fraOut));
  out->addWidget(cmbLayout);
  cmdFopen = dlg::ToolButton("cmdFopen", "略図を開く", page);
  cmdFopen->hide();

  auto* grid = new QGridLayout(page);
  grid->addWidget(fraTitle, 0, 0, 3, 1);
  grid->addWidget(fraCalType, 0, 1);
  grid->addWidget(fraOut, 1, 1);
  grid->addWidget(cmdFopen, 2, 1);
}

void frmDekigata::BuildSpecTab(QWidget* page) {
  fraKName = Frame("fraKName", "規格名:", page);
  auto* names = new QGridLayout(fraKName);
  cmbSymbol = Combo("cmbSymbol", true, fraKName);
  cmbSpecName = Combo("cmbSpecName", true, fraKName);
  names->addWidget(new QLabel("記号:", fraKName), 0, 0);
  names->addWidget(cmbSymbol, 0, 1);
  names->addWidget(new QLabel("規格名:", fraKName), 1, 0);
  names->addWidget(cmbSpecName, 1, 1);

  fraDatain1 = Frame("fraDatain1", "規格値入力", page);
  auto* editor = new QGridLayout(fraDatain1);
  lblRowS = new QLabel("0", fraDatain1);
  lblRowS->setObjectName("lblRowS");
  txtName = dlg::ToolBox("txtName", dlg::Keys::Any, fraDatain1);
  txtUp = dlg::ToolBox("txtUp", dlg::Keys::Any, fraDatain1);
  txtDn = dlg::ToolBox("txtDn", dlg::Keys::Any, fraDatain1);
  for (dlg::TextBox* b : {txtUp, txtDn}) b->setMaxLength(12);
  cmbUnit = Combo("cmbUnit", true, fraDatain1);
  LabelledRows(editor, {{"番号:", lblRowS}, {"規格名+記号:", txtName}, {"上限値:", txtUp}, {"下限値:", txtDn}, {"単位:", cmbUnit}});

  MSFlexGrid1 = new platform::TextGrid("MSFlexGrid1", page);
  // Room for the five designed columns without a scroll bar.
  int specWidth = 2 * MSFlexGrid1->frameWidth();
  for (int twips : deki::SpecDesignWidths) specWidth += platform::TwipsToPx(twips);
  MSFlexGrid1->setMinimumWidth(specWidth);
  MSFlexGrid1->AllowColumnResizing();
  SSTab2 = SheetTabs("SSTab2", page);
  cmdDel[1] = dlg::ToolButton("cmdDel1", "クリア", page);

  fraPic = Frame("fraPic", "略図ﾃﾞｰﾀ", page);
  auto* pic = new QGridLayout(fraPic);
  picRyakuzu = new platform::PictureBox(platform::TwipsToPx(4215), platform::TwipsToPx(2535), fraPic);
  picRyakuzu->setObjectName("picRyakuzu");
  pic->addWidget(picRyakuzu, 0, 0, 1, 3);
  const char* picCaptions[] = {"略図を出力しない", "現在の図面", "ﾌｧｲﾙを指定"};
  for (int i = 0; i < 3; ++i) {
    optPic[i] = new QRadioButton(QString::fromUtf8(picCaptions[i]), fraPic);
    optPic[i]->setObjectName(QString("optPic%1").arg(i));
    pic->addWidget(optPic[i], 1, i);
  }
  lblPicFileName = new QLabel("ﾌｧｲﾙ名:", fraPic);
  txtPicFileName = dlg::ToolBox("txtPicFileName", dlg::Keys::Any, fraPic);
  cmdFileBib = dlg::ToolButton("cmdFileBib", "参照(&B)...", fraPic);
  // The file name has a row of its own, as wide as the picture, for a whole path.
  pic->addWidget(lblPicFileName, 2, 0);
  pic->addWidget(cmdFileBib, 2, 2);
  pic->addWidget(txtPicFileName, 3, 0, 1, 3);
  fraPic->hide();
  // The target receives a pointer to the surface, so it must be withdrawn before the picture box
  // goes; the destructor does that.
  Cad::SetTargetSurface(Cad::OutputTarget::Sketch, &picRyakuzu->surface());

  auto* grid = new QGridLayout(page);
  grid->addWidget(fraKName, 0, 0);
  grid->addWidget(fraDatain1, 1, 0);
  grid->addWidget(MSFlexGrid1, 0, 1, 2, 1);
  grid->addWidget(SSTab2, 2, 1);
  grid->addWidget(cmdDel[1], 2, 0);
  grid->addWidget(fraPic, 0, 2, 3, 1);
  grid->setColumnStretch(1, 1);
}

void frmDekigata::BuildStationTab(QWidget* page) {
  fraDatain2 = Frame("fraDatain2", "ﾃﾞｰﾀ入力", page);
  auto* editor = new QGridLayout(fraDatain2);
  lblRowD = new QLabel("0", fraDatain2);
  lblRowD->setObjectName("lblRowD");
  txtSokuten = dlg::ToolBox("txtSokuten", dlg::Keys::Any, fraDatain2);
  txtPlan = dlg::ToolBox("txtPlan", dlg::Keys::Any, fraDatain2);
  txtSurvey = dlg::ToolBox("txtSurvey", dlg::Keys::Any, fraDatain2);
  lblGap = new QLabel(fraDatain2);
  lblGap->setObjectName("lblGap");
  lblGap->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cmdNumDigit = Combo("cmdNumDigit", false, fraDatain2);
  LabelledRows(editor, {{"番号:", lblRowD},
                        {"測点(&P):", txtSokuten},
                        {"設計値(&D):", txtPlan},
                        {"実測値:(&S)", txtSurvey},
                        {"差:", lblGap},
                        {"小数点桁数", cmdNumDigit}});
  fraDRow = Frame("fraDRow", "最大行番号", page);
  auto* rowBox = new QHBoxLayout(fraDRow);
  txtMaxNoD = dlg::ToolBox("txtMaxNoD", dlg::Keys::Digits, fraDRow);
  txtMaxNoD->setAlignment(Qt::AlignRight);
  UpDown2 = new QSpinBox(fraDRow);
  UpDown2->setObjectName("UpDown2");
  UpDown2->setRange(0, 20);
  UpDown2->setValue(1);
  rowBox->addWidget(txtMaxNoD);
  rowBox->addWidget(UpDown2);
  cmdDel[2] = dlg::ToolButton("cmdDel2", "クリア", page);
  MSFlexGrid3 = new platform::TextGrid("MSFlexGrid3", page);
  MSFlexGrid2 = new platform::TextGrid("MSFlexGrid2", page);
  SSTab3 = SheetTabs("SSTab3", page);
  // The header row stands over the station grid and scrolls with it.
  MSFlexGrid3->setFixedHeight(MSFlexGrid3->verticalHeader()->defaultSectionSize() + 2 * MSFlexGrid3->frameWidth());
  MSFlexGrid3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (platform::TextGrid* g : {MSFlexGrid3, MSFlexGrid2}) g->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The header row's own bar is switched off, so the link runs one way, from the station grid to
  // the header. Both grids scroll by the pixel, which makes the same value mean the same distance
  // in each.
  connect(MSFlexGrid2->horizontalScrollBar(), &QScrollBar::valueChanged, MSFlexGrid3->horizontalScrollBar(),
          &QScrollBar::setValue);
  // The caption row, the row numbers and the station names are fixed cells,
  // and so is the caption over the last two.
  MSFlexGrid2->SetFixedRowsCols(1, 2);
  MSFlexGrid3->SetFixedRowsCols(0, 1);
  // Each spec name follows its columns.
  MSFlexGrid2->AllowColumnResizing();
  connect(MSFlexGrid2->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { FitHeaderToStations(); });

  // The header row leaves the room of the station grid's vertical scroll bar,
  // so both scroll as far and each spec name stays over its three columns.
  MSFlexGrid2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* header = new QHBoxLayout;
  header->setSpacing(0);
  header->addWidget(MSFlexGrid3);
  header->addSpacing(MSFlexGrid2->verticalScrollBar()->sizeHint().width());
  auto* stations = new QVBoxLayout;
  stations->setSpacing(0);
  stations->addLayout(header);
  stations->addWidget(MSFlexGrid2, 1);
  stations->addWidget(SSTab3);
  auto* grid = new QGridLayout(page);
  grid->addWidget(fraDatain2, 0, 0);
  grid->addWidget(fraDRow, 1, 0);
  grid->addWidget(cmdDel[2], 2, 0);
  grid->addLayout(stations, 0, 1, 3, 1);
  grid->setColumnStretch(1, 1);
}

void frmDekigata::BuildFileTab(QWidget* page) {
  fraTemplate = Frame("fraTemplate", "出来形管理ﾌｧｲﾙ", page);
  auto* files = new QGridLayout(fraTemplate);
  txtFname = dlg::ToolBox("txtFname", dlg::Keys::Any, fraTemplate);
  txtFname->setEnabled(false);
  cmdRead = dlg::ToolButton("cmdRead", "読み込み(&R)...", fraTemplate);
  cmdSave = dlg::ToolButton("cmdSave", "保　存(&S)...", fraTemplate);
  files->addWidget(new QLabel("ﾌｧｲﾙ名:", fraTemplate), 0, 0);
  files->addWidget(txtFname, 0, 1, 1, 2);
  files->addWidget(cmdRead, 1, 1);
  files->addWidget(cmdSave, 1, 2);
  auto* column = new QVBoxLayout(page);
  column->addWidget(fraTemplate);
  column->addStretch();
}

void frmDekigata::PassShortcutKeys(std::initializer_list<QWidget*> controls) {
  // As their event filter the window sees the events of these controls before they do. Text boxes
  // in which letters are typed must stay out of this list, or a shortcut could take the letter
  // away from the text.
  for (QWidget* c : controls) c->installEventFilter(this);
}

bool frmDekigata::DrawingOpen() const { return Cad::Ui().DrawingOpen(); }

// Sets the controls from the settings before the window is seen. LoadTitleLists has to come before
// RestoreTitles, which selects entries in those lists. The data file is left to Form_FirstPaint,
// and Ready stays false until that has tried to read it.
void frmDekigata::Form_Load() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const QString position = platform::GetSetting("Position", "Dekigata");
  if (!position.isEmpty()) {
    float left = 0, top = 0;
    CalSub::SplitPair(position.toStdString(), left, top);
    // The stored pair is in twips. Clamping it to ten million either way before the cast keeps an
    // absurd number within int, where the conversion would otherwise be undefined. The rounded
    // values are kept because Form_Unload compares the final position with them.
    RestoredLeft = static_cast<int>(std::nearbyint(std::clamp(left, -1.0e7f, 1.0e7f)));
    RestoredTop = static_cast<int>(std::nearbyint(std::clamp(top, -1.0e7f, 1.0e7f)));
    move(platform::TwipsToPx(RestoredLeft), platform::TwipsToPx(RestoredTop));
  } else {
    CenterOnScreen();
  }
  Ready = false;
  EnterCommit = false;
  SpecColumnCount = 4;
  LoadTitleLists();
  RestoreTitles();
  // A number outside the four pages is pulled to the nearest one: 7 opens page 3 and -2 opens page
  // 0.
  SSTab1->setCurrentIndex(std::clamp(Whole(Setting("tab")), 0, 3));
  SSTab2->setCurrentIndex(0);
  SSTab3->setCurrentIndex(0);
  optCal[Whole(Setting("CalType")) != 0 ? 1 : 0]->setChecked(true);
  for (int i = 0; i < Dekigata::FormTypeCount; ++i) cmbLayout->addItem(QString::fromUtf8(Dekigata::FormTypes[i].Item));
  const int layout = Whole(Setting("Layout"));
  // Unlike the tab, an unknown form number is not pulled to the nearest form but falls back to the
  // first.
  cmbLayout->setCurrentIndex(layout >= 0 && layout < Dekigata::FormTypeCount ? layout : 0);
  cmdNumDigit->addItems({"0", "0.0", "0.00", "0.000"});
  fraPic->show();
  cmdFopen->show();
  for (int s = 0; s < Dekigata::UsedSheets; ++s) Data.SketchMode[s] = 1;
  txtFname->setText(Setting("FileName"));
  MainTabChanged();
  QApplication::restoreOverrideCursor();
}

void frmDekigata::Form_FirstPaint() {
  if (firstPaintDone_) return;
  // Set before the work begins, so a further paint that arrives while the files are loading
  // returns at once instead of loading them again.
  firstPaintDone_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DigitFormat = Setting("NumDigit");
  SelectDigitItem();
  LoadNameLists();
  // Ready is set whether or not the autosave file could be read. Only after a failed read do the
  // grids have to be set up here from the chosen form alone.
  const bool read = LoadDataFile(QString::fromStdString(Dekigata::AutosavePath()));
  Ready = true;
  if (!read) SetupGridsForLayout();
  // isEnabledTo asks whether the box is switched off within its frame, whatever the state of the
  // page or window around it. The spin box has its own upper limit: with 25 rows the text shows
  // 25, while a spin box ending at 20 shows 20.
  if (txtMaxNoD->isEnabledTo(fraDRow)) {
    txtMaxNoD->setText(QString::number(StationRows()));
    UpDown2->setValue(std::min(StationRows(), UpDown2->maximum()));
  }
  SetSpecRowLabel("1");
  if (!StartOnSpecOne()) SetStationRowLabel("0");
  if (DrawingOpen()) {
    ScreenDrawSizePicRyakuzu();
    DrawSketchPreview();
  }
  MainTabChanged();
  CancelButton->setFocus();
  QApplication::restoreOverrideCursor();
}

// Goes through closeEvent like the title bar's close box and the report's unload, so all three
// ways out save the same things.
void frmDekigata::CancelButton_Click() { close(); }

void frmDekigata::closeEvent(QCloseEvent* e) {
  // A second close request, even one that arrives while QueryUnload is still saving, skips the
  // saving and goes straight to the base class. The flag is therefore set before the call, not
  // after it.
  if (!closing_) {
    closing_ = true;
    QueryUnload();
  }
  DialogForm::closeEvent(e);
}

// Writes the contents of the window: titles, names, data and the form number that Form_Load reads
// as Layout. Form_Unload writes the rest, such as the position, the open tab and the column
// widths.
void frmDekigata::QueryUnload() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SaveTitles();
  SaveNameLists();
  SaveDataFile(QString());
  Save("Layout", QString::number(FormIndex()));
  QApplication::restoreOverrideCursor();
}

void frmDekigata::Form_Unload() {
  // Compared in pixels: twips that fall between two pixels do not count as a move.
  if (!isMinimized() && (x() != platform::TwipsToPx(RestoredLeft) || y() != platform::TwipsToPx(RestoredTop))) {
    // The pair is stored as "left,top" in twips, which Form_Load splits again. A minimized window
    // is passed over, as its coordinates are not a place the user chose. An unmoved window keeps
    // its stored text, so rounding between pixels and twips cannot shift it a little in each
    // session.
    const long left = std::lround(platform::PxToTwips(x())), top = std::lround(platform::PxToTwips(y()));
    platform::SaveSetting("Position", "Dekigata", QString("%1,%2").arg(left).arg(top));
  }
  Save("tab", QString::number(SSTab1->currentIndex()));
  Save("CalType", optCal[0]->isChecked() ? "0" : "1");
  // S marks the spec grid and D the station grid. Of the station grid only columns 0 to 4 are
  // stored here, in twips like the spec widths.
  for (int n = 0; n < 5; ++n) {
    Save(QString("ColWidthS%1").arg(n), QString::number(MSFlexGrid1->ColWidthTwips(n)));
    Save(QString("ColWidthD%1").arg(n), QString::number(MSFlexGrid2->ColWidthTwips(n)));
  }
  Save("NumDigit", cmdNumDigit->currentText());
  Save("FileName", txtFname->text());
  // An empty tool name is one of the conditions that end the wait in ShowDekigataWindow, so it is
  // cleared only after the settings above have been written.
  Cad::Cmd.ActiveToolName.clear();
}

void frmDekigata::keyPressEvent(QKeyEvent* e) {
  // The controls that pass their letters on do so themselves; a letter that
  // another control left reaches the window and counts only without a focus.
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
    // A letter is accepted even when it does nothing here, which keeps it from travelling on to a
    // parent widget.
    e->accept();
    if (!focusWidget() || focusWidget() == this) HandleShortcutKey(e->key());
    return;
  }
  DialogForm::keyPressEvent(e);
}

void frmDekigata::HandleShortcutKey(int key) {
  // The open tab decides what a letter means: P chooses measured minus design on the first tab but
  // goes to the station name on the third, and S goes to the measured value there but saves the
  // file on the fourth. The spec tab has no letters of its own and falls to the default.
  switch (SSTab1->currentIndex()) {
    case 0:
      if (key == Qt::Key_P && !optCal[1]->isChecked()) optCal[1]->setChecked(true);
      if (key == Qt::Key_U && !optCal[0]->isChecked()) optCal[0]->setChecked(true);
      break;
    case 2:
      if (key == Qt::Key_D) txtPlan->setFocus();
      if (key == Qt::Key_P) txtSokuten->setFocus();
      if (key == Qt::Key_S) txtSurvey->setFocus();
      break;
    case 3:
      if (key == Qt::Key_R) cmdRead_Click();
      if (key == Qt::Key_S) cmdSave_Click();
      break;
    default:
      break;
  }
}

// ---- Title block ----

QComboBox* frmDekigata::TitleCombo(int subject) const {
  // One number names a combo: the row itself for a label, the row plus 10 for a value. So 1 is
  // Combo1[1] and 11 is Combo2[1]. The number 10 gives null, as the first row's value is a text
  // box, and so does -1, which stands for no subject.
  if (subject >= 0 && subject < Dekigata::TitleRows) return Combo1[subject];
  if (subject >= 11 && subject < 10 + Dekigata::TitleRows) return Combo2[subject - 10];
  return nullptr;
}

void frmDekigata::WireTitleBlock() {
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    // Unticking a title disables its label and its value. That also takes the value out of the
    // path of the Enter key, because firstValue and TitleComboEnter pass over disabled value
    // combos.
    connect(chkTitle[i], &QCheckBox::stateChanged, this, [this, i] {
      const bool on = chkTitle[i]->isChecked();
      Combo1[i]->setEnabled(on);
      if (i == 0) txtConst->setEnabled(on);
      else Combo2[i]->setEnabled(on);
    });
    for (QComboBox* c : {Combo1[i], Combo2[i]}) {
      if (!c) continue;
      c->installEventFilter(this);
      // One index serves all the title combos and holds the latest change in any of them. Emptying
      // the text of an editable combo leaves its index alone, so TitleComboEnter still knows which
      // entry was selected before the text was wiped. It can be -1 and needs a range test before
      // use.
      connect(c, &QComboBox::currentIndexChanged, this, [this, c] { DeleteListIndex = c->currentIndex(); });
    }
  }
  for (dlg::TextBox* b : {txtConst, txtHTitle})
    b->onGotFocus = [this] {
      // These two boxes have no list behind them, so the subject is cleared and the delete button
      // goes off with it.
      DeleteSubject = -1;
      cmdDelete->setEnabled(false);
    };
  // Looks from the given row downwards for a value combo that is enabled and falls back to the tab
  // bar, so Enter has somewhere to go even with every title unticked. It starts at 1 because
  // Combo2[0] does not exist.
  auto firstValue = [this](int from) -> QWidget* {
    for (int j = from; j < Dekigata::TitleRows; ++j)
      if (Combo2[j]->isEnabled()) return Combo2[j];
    return SSTab1->tabBar();
  };
  txtConst->onEnter = [firstValue] { firstValue(1)->setFocus(); };
  txtHTitle->onEnter = [this, firstValue] {
    if (txtConst->isEnabled()) txtConst->setFocus();
    else firstValue(1)->setFocus();
  };
}

void frmDekigata::TitleComboEnter(int row, bool value) {
  // Enter in a title combo settles its text and then moves the focus on. value tells the
  // right-hand combo from the left-hand one and must be false for row 0, which has no right-hand
  // combo.
  QComboBox* c = value ? Combo2[row] : Combo1[row];
  const QString t = c->currentText();
  if (t.isEmpty() && c->count() > 0) {
    if (platform::MsgBox("リストから名称を削除しますか。",
                         platform::mb::YesNo | platform::mb::Question | platform::mb::SetForeground,
                         "削除") == platform::mb::Yes) {
      // Yes removes the entry selected last and returns, leaving the focus where it is. No
      // continues below, where an empty text that matches no entry selects the last one in the
      // list.
      if (DeleteListIndex >= 0 && DeleteListIndex < c->count()) c->removeItem(DeleteListIndex);
      if (c->count() > 0) c->setCurrentIndex(0);
      return;
    }
  }
  // The match is exact and minds the case, so "abc" does not find "ABC" but is added as an entry
  // of its own at the end of the list.
  const int found = c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (found >= 0) {
    c->setCurrentIndex(found);
  } else if (!t.isEmpty()) {
    c->addItem(t);
    c->setCurrentIndex(c->count() - 1);
  } else if (c->count() > 0) {
    c->setCurrentIndex(c->count() - 1);
  }
  // A label leads to the value of its own row, and a value to the next enabled value further down.
  // After the last one the focus goes to the tab bar.
  if (!value) {
    if (row == 0) txtConst->setFocus();
    else Combo2[row]->setFocus();
    return;
  }
  for (int j = row + 1; j < Dekigata::TitleRows; ++j)
    if (Combo2[j]->isEnabled()) {
      Combo2[j]->setFocus();
      return;
    }
  SSTab1->tabBar()->setFocus();
}

void frmDekigata::LoadTitleLists() {
  const char* captions[] = {"番号", "規格名 + 記号", "上限値", "下限値", "単位"};
  const char* stationCaptions[] = {"番号", "測点", "設計値", "実測値", "差", "測 定 項 目"};
  // Both sets of captions share one array: the spec grid takes places 1 to 5 and the station grid
  // 11 to 16. "単位" thus lands in 5 and "測点" in 12.
  for (int i = 0; i < 5; ++i) GridCaptions[i + 1] = QString::fromUtf8(captions[i]);
  for (int i = 0; i < 6; ++i) GridCaptions[i + 11] = QString::fromUtf8(stationCaptions[i]);
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    // The list files are numbered from 1 and the rows from 0, so row 0 reads file 1. Value lists
    // start at the second row, as the first has no value combo.
    for (const std::string& item : Dekigata::ReadListFile(Dekigata::TitleLabelListFile(i + 1)))
      Combo1[i]->addItem(deki::Utf(item));
    if (i > 0)
      for (const std::string& item : Dekigata::ReadListFile(Dekigata::TitleValueListFile(i + 1)))
        Combo2[i]->addItem(deki::Utf(item));
  }
}

void frmDekigata::RestoreTitles() {
  txtHTitle->setText(Setting("HTitle"));
  // An index of -1 is allowed and clears the selection. One beyond the end of the list, as after
  // entries were removed from its file, is ignored, and the text restored further down decides.
  auto selectIndex = [](QComboBox* c, const QString& stored) {
    const int k = Whole(stored);
    if (c->count() > 0 && k >= -1 && k < c->count()) c->setCurrentIndex(k);
  };
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    const QString n = QString::number(i + 1);
    const int check = Whole(Setting("chkT" + n));
    // The setting holds 1 for ticked, but in Qt 1 means partially checked and 2 checked. So 1
    // becomes 2, 0 and 2 stay as they are, and other numbers leave the box unchanged.
    if (check >= 0 && check <= 2) chkTitle[i]->setCheckState(static_cast<Qt::CheckState>(check == 1 ? 2 : check));
    selectIndex(Combo1[i], Setting("Lst1Idx" + n));
    if (i == 0) txtConst->setText(Setting("Title2_1"));
    else selectIndex(Combo2[i], Setting("Lst2Idx" + n));
  }
  auto selectText = [](QComboBox* c, const QString& t) {
    const int found = c->findText(t, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
      c->setCurrentIndex(found);
    } else if (!t.isEmpty()) {
      c->addItem(t);
      c->setCurrentIndex(c->count() - 1);
    }
  };
  // The second pass lets the stored text overrule the stored index. If index 2 now points at
  // another name because the list has changed, the right entry is looked up, or added when it is
  // gone. An empty text without a match leaves the choice of the first pass.
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    const QString n = QString::number(i + 1);
    selectText(Combo1[i], Setting("Title1_" + n));
    if (i > 0) selectText(Combo2[i], Setting("Title2_" + n));
  }
}

void frmDekigata::SaveTitles() {
  std::string failed;
  Save("HTitle", txtHTitle->text());
  auto listIndex = [](QComboBox* c) {
    const int k = c->currentIndex();
    // A text typed over an entry no longer belongs to the index: with entry 3 reading "A" and "AB"
    // in the box, -1 is stored. The text is saved separately, so RestoreTitles can still bring
    // "AB" back.
    return QString::number(k >= 0 && c->itemText(k) == c->currentText() ? k : -1);
  };
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    const QString n = QString::number(i + 1);
    Save("chkT" + n, chkTitle[i]->isChecked() ? "1" : "0");
    Save("Title1_" + n, Combo1[i]->currentText());
    Save("Lst1Idx" + n, listIndex(Combo1[i]));
    if (i == 0) {
      Save("Title2_1", txtConst->text());
    } else {
      Save("Title2_" + n, Combo2[i]->currentText());
      Save("Lst2Idx" + n, listIndex(Combo2[i]));
    }
    WriteTitleList(Dekigata::TitleLabelListFile(i + 1), Combo1[i], failed);
    if (i > 0) WriteTitleList(Dekigata::TitleValueListFile(i + 1), Combo2[i], failed);
  }
  // Told only after every row has been handled, so one file that fails does not keep the other
  // titles from being saved, and the user sees a single message with the first path.
  if (!failed.empty()) Dekigata::TellNotSaved(failed);
}

// ---- The report ----

Dekigata::ReportInput frmDekigata::ReportSnapshot() const {
  // Gathers the data and the state of the controls into one value, so the report receives its
  // input complete before it hides or closes the window. Row 0 takes its value from txtConst, the
  // others from Combo2.
  Dekigata::ReportInput in;
  in.Chart = Data;
  in.DigitFormat = DigitFormat.toStdString();
  in.FormIndex = FormIndex();
  in.FormItem = cmbLayout->currentText().toStdString();
  in.DesignMinusMeasured = optCal[0]->isChecked();
  in.Heading = txtHTitle->text().toStdString();
  for (int i = 0; i < Dekigata::TitleRows; ++i) {
    in.Titles[i].Printed = chkTitle[i]->isChecked();
    in.Titles[i].Label = Combo1[i]->currentText().toStdString();
    in.Titles[i].Value = (i == 0 ? txtConst->text() : Combo2[i]->currentText()).toStdString();
  }
  in.SpecGridRows = MSFlexGrid1->rowCount();
  in.StationGridRows = MSFlexGrid2->rowCount();
  in.DrawingOpen = DrawingOpen();
  return in;
}

void frmDekigata::cmdExcel_Click() {
  // The report steers the window through these three callbacks and may call them after the window
  // has been destroyed. The guarded pointer is then null and the call does nothing, where a
  // captured this would dangle.
  QPointer<frmDekigata> self = this;
  Dekigata::ReportWindow window;
  window.Hide = [self] {
    if (self) self->hide();
  };
  window.ShowModeless = [self] {
    if (self) self->show();
  };
  window.Unload = [self] {
    if (self) self->close();
  };
  Dekigata::ExcelReport(ReportSnapshot(), window);
}

// ---- Opening ----

void ShowDekigataWindow(QWidget* parent) {
  QPointer<frmDekigata> window = new frmDekigata(parent);
  platform::ShowModal(window);
  // The window may be hidden and shown again (the sketch commands, the
  // report): the tool stays until its unload empties the name.
  platform::PumpEventsUntil([&window] { return window.isNull() || window->Unloaded() || Cad::Cmd.ActiveToolName.empty(); });
  // The wait can end with the window still loaded, when something else has emptied the tool name.
  // Closing it here lets closeEvent save the contents before the window is deleted. If it was
  // destroyed earlier, the pointer is null and the delete has no effect.
  if (window && !window->Unloaded()) window->close();
  delete window.data();
}
}  // namespace Tessaly
