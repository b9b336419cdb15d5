/*
 * Builds the settings dialog, fills it from stored settings and writes them back on OK. The
 * constructor makes the widgets, connects them and ends with Form_Load. Five kinds of item share
 * one layer list and one colour list: ChooseKind shows the selected kind's values from ItemLayers
 * and ItemColors, and CommitLayer and CommitColor copy a choice back. Those arrays are the working
 * copy, and OKButton_Click stores them with the text page's values, while CancelButton_Click
 * stores only the open tab. Form_Unload stores the window position and the selected kind.
 */
#include "tessaly/dialogs/frm_helon_set.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/calsub.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"

namespace Tessaly {
namespace {

// Keys of the five kinds, used in both the "Layer" and the "Color" section. The index is the kind
// number shared with optType, ItemLayers and ItemColors, and it is also what Layer/LayerOpt
// stores, so a new order would change what stored numbers mean.
const char* const kKindKeys[5] = {"Helon", "HelonDim", "HelonNo", "HelonKeisen", "HelonArea"};

int StoredNumber(const char* section, const char* key) {
  return dlg::WholeValue(platform::GetSetting(section, key));
}

}  // namespace

frmHelonSet::frmHelonSet(QWidget* parent) : DialogForm(parent, "frmHelonSet", "設定", true) {
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName("SSTab1");

  auto* layerPage = new QWidget;
  auto* layerColumn = new QVBoxLayout(layerPage);
  fraLayer = new QGroupBox("レイヤ/色の設定", layerPage);
  auto* layerGrid = new QGridLayout(fraLayer);
  // Same order as kKindKeys: caption k labels the option whose layer and colour are stored under
  // key k.
  const char* const captions[5] = {"線　分(&S)", "寸　法(&D)", "番　号(&N)", "求積表-罫線(&K)", "求積表-文字(&A)"};
  for (int k = 0; k < 5; ++k) {
    optType[k] = new QRadioButton(QString::fromUtf8(captions[k]), fraLayer);
    optType[k]->setObjectName(QString("optType%1").arg(k));
    layerGrid->addWidget(optType[k], k, 0, Qt::AlignLeft);
    // clicked comes from the user and not from setChecked, so code that selects an option itself
    // must call ChooseKind as well.
    connect(optType[k], &QRadioButton::clicked, this, [this, k] { ChooseKind(k); });
  }
  auto* choice = new QGroupBox("選択", fraLayer);
  auto* choiceGrid = new QGridLayout(choice);
  cmbLayer = new QComboBox(choice);
  cmbLayer->setObjectName("cmbLayer");
  ImgCmbColor = new platform::ImageCombo(choice);
  ImgCmbColor->setObjectName("ImgCmbColor");
  ImgCmbColor->setToolTip("色");
  // A label shows its access key underlined only with a buddy to take it.
  auto* layerLabel = new QLabel("ﾚｲﾔ名(&L)：", choice);
  layerLabel->setBuddy(cmbLayer);
  auto* colorLabel = new QLabel("色(&C)：", choice);
  colorLabel->setBuddy(ImgCmbColor);
  choiceGrid->addWidget(layerLabel, 0, 0);
  choiceGrid->addWidget(cmbLayer, 0, 1);
  choiceGrid->addWidget(colorLabel, 1, 0);
  choiceGrid->addWidget(ImgCmbColor, 1, 1);
  layerGrid->addWidget(choice, 0, 1, 5, 1);
  layerColumn->addWidget(fraLayer);
  SSTab1->addTab(layerPage, "レイヤ");

  auto* textPage = new QWidget;
  auto* textColumn = new QVBoxLayout(textPage);
  fraDecimal = new QGroupBox("小数点以下桁数", textPage);
  auto* decimalGrid = new QGridLayout(fraDecimal);
  // Makes one row of caption, number box and scroll bar. The bar is handed back through a
  // reference because the connections below pair it with its box. Only the area row asks for its
  // caption, which LinkDecimals has to disable.
  auto decimalRow = [&](int row, const char* name, const char* label, const char* tip, QScrollBar*& bar,
                        QLabel** captionOut = nullptr) {
    auto* box = new dlg::TextBox(name, "0", dlg::Keys::FewDigits, fraDecimal);
    box->setMaxLength(1);
    box->setAlignment(Qt::AlignCenter);
    box->escClears = true;
    auto* caption = new QLabel(QString::fromUtf8(label), fraDecimal);
    caption->setToolTip(QString::fromUtf8(tip));
    caption->setBuddy(box);
    bar = new QScrollBar(Qt::Vertical, fraDecimal);
    // This range is what limits the decimals: the box takes its number back from the bar, so a
    // typed 7 ends as 4.
    bar->setRange(0, 4);
    bar->setSingleStep(1);
    decimalGrid->addWidget(caption, row, 0);
    decimalGrid->addWidget(box, row, 1);
    decimalGrid->addWidget(bar, row, 2);
    if (captionOut) *captionOut = caption;
    return box;
  };
  txtDimDecimal = decimalRow(0, "txtDimDecimal", "寸法(&D):", "寸法表示(小数点以下桁数）の設定", FlatScrollBar1);
  txtAreaDecimal =
      decimalRow(1, "txtAreaDecimal", "面積(&A):", "面積表示(小数点以下桁数)の設定", FlatScrollBar2, &lblList);
  lblList->setObjectName("lblList");
  chkColumn = new QCheckBox("桁数を寸法に合わせる(&L)", fraDecimal);
  chkColumn->setObjectName("chkColumn");
  lblFormat = new QLabel("図面寸法の書式(&P):", fraDecimal);
  lblFormat->setObjectName("lblFormat");
  cmbNumPrp = new QComboBox(fraDecimal);
  cmbNumPrp->setObjectName("cmbNumPrp");
  lblFormat->setBuddy(cmbNumPrp);
  decimalGrid->addWidget(chkColumn, 2, 0, 1, 3);
  decimalGrid->addWidget(lblFormat, 3, 0);
  decimalGrid->addWidget(cmbNumPrp, 3, 1, 1, 2);
  for (QWidget* hidden : std::initializer_list<QWidget*>{chkColumn, lblFormat, cmbNumPrp}) hidden->hide();
  connect(chkColumn, &QCheckBox::clicked, this, [this] { LinkDecimals(); });
  FlatScrollBar1->setObjectName("FlatScrollBar1");
  FlatScrollBar2->setObjectName("FlatScrollBar2");
  // Box and bar drive each other. The loop ends by itself, since setting an unchanged value or
  // text sends no further signal.
  for (const auto& pair : {std::pair{txtDimDecimal, FlatScrollBar1}, std::pair{txtAreaDecimal, FlatScrollBar2}}) {
    auto* box = pair.first;
    auto* bar = pair.second;
    connect(bar, &QScrollBar::valueChanged, box, [this, box, bar](int v) {
      box->setText(QString::number(v));
      // The dimension box already holds the new number here, so a linked area box copies the
      // current text and not the previous one.
      if (bar == FlatScrollBar1 && chkColumn->isChecked()) txtAreaDecimal->setText(txtDimDecimal->text());
    });
    connect(box, &QLineEdit::textChanged, bar, [box, bar] { bar->setValue(dlg::WholeValue(box->text())); });
    // Settles text that the bar could not correct. With the bar already at 4, typing 9 leaves it
    // at 4 and sends no valueChanged, so the box shows 9 until the focus leaves and 4 is written
    // back.
    box->onLostFocus = [box, bar](Qt::FocusReason) { box->setText(QString::number(bar->value())); };
  }

  fraFontSize = new QGroupBox("文字ｻｲｽﾞ", textPage);
  auto* sizeGrid = new QGridLayout(fraFontSize);
  auto sizeRow = [&](int row, const char* name, const char* label, const char* tip) {
    auto* box = new dlg::TextBox(name, "0", dlg::Keys::Decimal, fraFontSize);
    box->setMaxLength(8);
    box->setToolTip("TEXTSIZE");
    box->escClears = true;
    auto* caption = new QLabel(QString::fromUtf8(label), fraFontSize);
    caption->setToolTip(QString::fromUtf8(tip));
    caption->setBuddy(box);
    sizeGrid->addWidget(caption, row, 0);
    sizeGrid->addWidget(box, row, 1);
    // A size of 0 would write texts nobody sees.
    box->onLostFocus = [box](Qt::FocusReason) {
      if (box->Value() == 0) box->setText("1");
    };
    return box;
  };
  txtDimSize = sizeRow(0, "txtDimSize", "寸法線(&S):", "寸法の文字ｻｲｽﾞを設定");
  txtAreaSize = sizeRow(1, "txtAreaSize", "求積表(&G):", "求積表の文字ｻｲｽﾞを設定");

  fraUnit = new QGroupBox("長さの表記単位", textPage);
  auto* unitColumn = new QVBoxLayout(fraUnit);
  optMM = new QRadioButton("ﾐﾘﾒｰﾄﾙ(&N)", fraUnit);
  optMM->setObjectName("optMM");
  optMM->setToolTip("長さの単位をﾐﾘﾒｰﾄﾙで表示");
  optM = new QRadioButton("ﾒ-ﾄﾙ(&M)", fraUnit);
  optM->setObjectName("optM");
  optM->setToolTip("長さの単位をﾒｰﾄﾙで表示");
  unitColumn->addWidget(optMM);
  unitColumn->addWidget(optM);
  for (QGroupBox* g : {fraDecimal, fraFontSize, fraUnit}) textColumn->addWidget(g);
  SSTab1->addTab(textPage, "文字表記");

  MakeButtons("OK", "ｷｬﾝｾﾙ");
  cmdHelp = new QPushButton("ﾍﾙﾌﾟ(&H)", this);
  cmdHelp->setObjectName("cmdHelp");
  cmdHelp->setEnabled(false);
  cmdHelp->setAutoDefault(false);
  // The search below finds the button row by looking for the layout that holds CancelButton, so
  // the buttons must be made and laid out before it.
  StackWithButtons({SSTab1});
  // Help sits with OK and Cancel, a button like them.
  for (auto* buttons : findChildren<QHBoxLayout*>())
    if (buttons->indexOf(CancelButton) >= 0) buttons->addWidget(cmdHelp);


  // Enter walks down the text page: dimension decimals, area decimals, dimension size, area size,
  // then OK.
  OnEnter(txtDimDecimal, txtAreaDecimal);
  OnEnter(txtAreaDecimal, txtDimSize);
  OnEnter(txtDimSize, txtAreaSize);
  OnEnter(txtAreaSize, OKButton);

  // Fires only when the index changes. Opening on the first tab changes nothing, which is why
  // Form_Load also calls EnableTabGroups itself.
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { EnableTabGroups(); });
  // A choice in either list is committed when the focus leaves it, which
  // the move to OK does at once.
  connect(cmbLayer, &QComboBox::activated, this, [this] {
    CommitLayer();
    // Painted is false until Form_FirstPaint has given Cancel the focus, so a choice before then
    // does not move it.
    if (Painted) OKButton->setFocus();
  });
  ImgCmbColor->onClick = [this] {
    CommitColor();
    if (Painted) OKButton->setFocus();
  };
  // The filter catches FocusOut, so a list left by keyboard or mouse is committed even when
  // nothing was picked from it.
  cmbLayer->installEventFilter(this);
  ImgCmbColor->installEventFilter(this);
  // The tabs take the design width, wider than either page, so the dialog
  // keeps one width whichever tab is shown.
  SSTab1->setMinimumWidth(platform::TwipsToPx(7410 - 2 * 120));
  // Must stay last: it fills the controls made above, and most of the widget pointers have no
  // value until then.
  Form_Load();
}

// Loads the stored state into the controls. The layer and colour lists are filled before
// ChooseKind, which can only select entries that already exist.
void frmHelonSet::Form_Load() {
  const QString stored = platform::GetSetting("Position", "Option");
  // Keeps the stored position so that Form_Unload can tell whether the window was moved. With
  // nothing stored both stay 0.
  if (!stored.isEmpty()) CalSub::SplitPair(stored.toStdString(), restoredLeft_, restoredTop_);
  PlaceFromSetting("Position", "Option");
  Painted = false;
  // A stored 1 opens the text page, and any other value opens the layer page.
  SSTab1->setCurrentIndex(StoredNumber("Dialog", "Option") == 1 ? 1 : 0);

  Cad::CanvasUi& ui = Cad::Ui();
  cmbLayer->clear();
  for (const std::string& name : Cad::DrawingLayers.Names()) cmbLayer->addItem(QString::fromStdString(name));
  // The main window's colour list lends its pictures with its texts.
  const QComboBox* colours = nullptr;
  // The window test matters because findChildren also descends into dialogs owned by the main
  // window, and this dialog has an ImgCmbColor of its own. If several lists match, the last one is
  // used. Without a main window the colours appear as text only.
  if (QWidget* main = ui.MainWindow())
    for (const auto* c : main->findChildren<platform::ImageCombo*>("ImgCmbColor"))
      if (c->window() == main) colours = c;
  if (colours) ImgCmbColor->setIconSize(colours->iconSize());
  ImgCmbColor->clear();
  // The main window's list may be shorter than the property list, so entries past its end get an
  // empty icon.
  for (int i = 0; i < ui.ListCount(Cad::PropertyList::Color); ++i)
    ImgCmbColor->AddItem(ui.ListItem(Cad::PropertyList::Color, i),
                         colours && i < colours->count() ? colours->itemIcon(i) : QIcon());
  for (int k = 0; k < 5; ++k) {
    // The name is kept as stored even when the drawing has no such layer; ChooseKind deals with
    // that when it shows the kind.
    ItemLayers[k] = platform::GetSetting("Layer", kKindKeys[k]);
    const int c = StoredNumber("Color", kKindKeys[k]);
    // Colours outside 1 to 15 become 1: a stored 0 or 16 loads as 1, while 15 stays.
    ItemColors[k] = c < 1 || c > 15 ? 1 : c;
  }
  const int kind = StoredNumber("Layer", "LayerOpt");
  // An unknown kind falls back to the first, so a stored 7 selects option 0 and does not index
  // past the arrays.
  const int shown = kind >= 0 && kind <= 4 ? kind : 0;
  optType[shown]->setChecked(true);
  ChooseKind(shown);

  cmbNumPrp->clear();
  cmbNumPrp->addItems({"0.0000", "0.0###"});
  cmbNumPrp->setCurrentIndex(StoredNumber("Param", "NumProp") == 1 ? 1 : 0);
  txtDimDecimal->setText(platform::GetSetting("Param", "DimDecimal"));
  // Moving the bar also corrects the text: a stored 6 puts the bar at 4, and its handler writes 4
  // into the box.
  FlatScrollBar1->setValue(dlg::WholeValue(txtDimDecimal->text()));
  txtAreaDecimal->setText(platform::GetSetting("Param", "AreaDecimal"));
  FlatScrollBar2->setValue(dlg::WholeValue(txtAreaDecimal->text()));
  chkColumn->setChecked(StoredNumber("Param", "DimLink") == 1);
  // setChecked sends no clicked signal, so the link is applied by hand. It replaces the area
  // decimals just loaded with the dimension decimals.
  if (chkColumn->isChecked()) LinkDecimals();
  txtDimSize->setText(dlg::DoubleText(platform::GetSettingNumber("Dialog", "DimText")));
  txtAreaSize->setText(dlg::DoubleText(platform::GetSettingNumber("Dialog", "AreaText")));
  (StoredNumber("Dialog", "Unit") != 0 ? optM : optMM)->setChecked(true);
  EnableTabGroups();
}

// Copies the dimension decimals once and locks the area row. Later changes follow through the
// first bar's handler. Unlinking only unlocks the row, and the copied number stays.
void frmHelonSet::LinkDecimals() {
  const bool linked = chkColumn->isChecked();
  if (linked) txtAreaDecimal->setText(txtDimDecimal->text());
  for (QWidget* w : std::initializer_list<QWidget*>{lblList, txtAreaDecimal, FlatScrollBar2}) w->setEnabled(!linked);
}

int frmHelonSet::SelectedKind() const {
  for (int k = 4; k >= 0; --k)
    if (optType[k]->isChecked()) return k;
  return 0;
}

// Shows a kind's layer and colour without changing the arrays. A layer missing from the drawing
// shows as the first entry, or as no selection when the list is empty. The stored name survives
// until CommitLayer runs, which then takes the entry on show.
void frmHelonSet::ChooseKind(int kind) {
  const int found = cmbLayer->findText(ItemLayers[kind], Qt::MatchExactly | Qt::MatchCaseSensitive);
  cmbLayer->setCurrentIndex(found >= 0 ? found : (cmbLayer->count() > 0 ? 0 : -1));
  ImgCmbColor->SelectItem(ItemColors[kind]);
}

void frmHelonSet::CommitLayer() { ItemLayers[SelectedKind()] = cmbLayer->currentText(); }

// Finds the colour's position by its text, counting from 1; with equal texts the first wins. No
// match gives 0, which Form_Load reads back as 1 after it has been saved.
void frmHelonSet::CommitColor() {
  int position = 0;
  for (int p = 1; p <= ImgCmbColor->ItemCount() && position == 0; ++p)
    if (ImgCmbColor->ItemText(p) == ImgCmbColor->Text()) position = p;
  ItemColors[SelectedKind()] = position;
}

// Only the groups on the open page are enabled, which keeps the controls of the other page from
// taking focus or input.
void frmHelonSet::EnableTabGroups() {
  const bool layers = SSTab1->currentIndex() == 0;
  fraLayer->setEnabled(layers);
  for (QGroupBox* g : {fraDecimal, fraUnit, fraFontSize}) g->setEnabled(!layers);
}

// One letter can mean different things on the two pages: N selects the third kind on the layer
// page and millimetres on the text page. A letter with no use on the open page does nothing.
void frmHelonSet::HandleShortcutKey(int key) {
  const bool layers = SSTab1->currentIndex() == 0;
  // Does what a click on the option would do, since setChecked alone would leave the lists showing
  // the previous kind.
  auto kind = [this](int k) {
    optType[k]->setChecked(true);
    ChooseKind(k);
  };
  switch (key) {
    case Qt::Key_A: layers ? kind(4) : txtAreaDecimal->setFocus(); break;
    case Qt::Key_C: if (layers) ImgCmbColor->setFocus(); break;
    case Qt::Key_D: layers ? kind(1) : txtDimDecimal->setFocus(); break;
    case Qt::Key_G: if (!layers) txtAreaSize->setFocus(); break;
    case Qt::Key_K: if (layers) kind(3); break;
    case Qt::Key_L:
      if (layers) {
        cmbLayer->setFocus();
      } else if (chkColumn->isVisible()) {
        chkColumn->setChecked(!chkColumn->isChecked());
        LinkDecimals();
      }
      break;
    case Qt::Key_M: if (!layers) optM->setChecked(true); break;
    case Qt::Key_N: layers ? kind(2) : optMM->setChecked(true); break;
    case Qt::Key_P: if (!layers && cmbNumPrp->isVisible()) cmbNumPrp->setFocus(); break;
    case Qt::Key_S: layers ? kind(0) : txtDimSize->setFocus(); break;
    default: break;
  }
}

// Letters act without looking at modifiers, and each one is accepted even if it has no action, so
// it goes no further. Other keys keep the base form's handling.
void frmHelonSet::keyPressEvent(QKeyEvent* e) {
  if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
    e->accept();
    HandleShortcutKey(e->key());
    return;
  }
  DialogForm::keyPressEvent(e);
}

// Only listens: the event still goes on to the base class, so the lists handle their focus change
// as usual.
bool frmHelonSet::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (watched == cmbLayer) CommitLayer();
    else if (watched == ImgCmbColor) CommitColor();
  }
  return DialogForm::eventFilter(watched, e);
}

void frmHelonSet::Form_FirstPaint() {
  // The focus moves before Painted is set, so from here on a choice in either list may send it to
  // OK.
  CancelButton->setFocus();
  Painted = true;
}

// Collects the settings and hands them over in a single SaveSettings call. Layers and colours come
// from the arrays and not from the lists, which show just one of the five kinds.
void frmHelonSet::OKButton_Click() {
  std::vector<platform::SettingWrite> settings;
  for (int k = 0; k < 5; ++k) settings.push_back({"Layer", kKindKeys[k], ItemLayers[k]});
  for (int k = 0; k < 5; ++k) settings.push_back({"Color", kKindKeys[k], QString::number(ItemColors[k])});
  settings.insert(settings.end(), {{"Param", "DimDecimal", txtDimDecimal->text()},
                                   {"Param", "AreaDecimal", txtAreaDecimal->text()},
                                   {"Param", "DimLink", chkColumn->isChecked() ? "1" : "0"},
                                   {"Dialog", "DimText", txtDimSize->text()},
                                   {"Dialog", "AreaText", txtAreaSize->text()},
                                   {"Param", "NumProp", QString::number(cmbNumPrp->currentIndex())},
                                   {"Dialog", "Unit", optMM->isChecked() ? "0" : "1"},
                                   {"Dialog", "Option", QString::number(SSTab1->currentIndex())}});
  platform::SaveSettings(settings);
  Unload();
}

void frmHelonSet::CancelButton_Click() {
  // The open tab is remembered even on Cancel; edits to layers, colours, decimals, sizes and unit
  // are dropped.
  platform::SaveSetting("Dialog", "Option", QString::number(SSTab1->currentIndex()));
  Unload();
}

void frmHelonSet::Form_Unload() {
  const float left = static_cast<float>(platform::PxToTwips(x())), top = static_cast<float>(platform::PxToTwips(y()));
  // The position is stored only if it differs from the one loaded, compared in twips. A minimized
  // window is skipped because its coordinates are not where the user placed it.
  if (!isMinimized() && (left != restoredLeft_ || top != restoredTop_)) StorePosition("Position", "Option");
  platform::SaveSetting("Layer", "LayerOpt", QString::number(SelectedKind()));
  Painted = false;
}
}  // namespace Tessaly
