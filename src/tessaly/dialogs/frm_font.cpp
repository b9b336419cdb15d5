/*
 * Fills the text bar's boxes, checks what is typed into them and hands the result over in
 * Cad::Texts[0], the working record. Form_Load starts either from the stored font settings or from
 * the picked text; for a picked text it first saves the working record, layer and colour and
 * disables the canvas and the command toolbars. Key filtering and a byte limit guard the input
 * while the bar is open. Closing by the button writes the working record, and for a change also
 * the picked slot, before the unload, because Form_Unload then puts the saved working record,
 * layer and colour back.
 */
#include "tessaly/dialogs/frm_font.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "tessaly/dialogs/dialog_form.h"
#include "tessaly/dialogs/edition.h"
#include "tessaly/dialogs/font_size_file.h"
#include "tessaly/store/canvas_ui.h"
#include "common/module1_routines.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "tessaly/engine/text_change.h"
#include "tessaly/output/text_output.h"
#include "platform/twips.h"

namespace Tessaly {
frmFont* FontForm = nullptr;

namespace {

// These words are the keys of the style buttons; ShowStyleButtons and ToolBarFont_ButtonClick find
// the buttons by the same constants.
const QString kBold = "太字";
const QString kItalic = "斜体";
const QString kUnderline = "下線";
// ConfirmSize asks Module1.FindListIndex for the list under this key, and the source installed
// below answers to it, so both must use the same constant.
const char* const kSizeListKind = "フォントサイズ";

// Buttons 1 to 25 of the bar hold the place of the boxes laid over it.
constexpr int kPlaceholderButtons = 25;

// The letter is drawn in the very style its button switches, on a transparent 16 by 16 picture.
QIcon StyleIcon(const QString& letter, bool bold, bool italic, bool underline) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  QFont f = EditionFont(10, bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  p.setFont(f);
  p.drawText(pm.rect(), Qt::AlignCenter, letter);
  return QIcon(pm);
}

// Module1.FindListIndex reads the size list of the open bar.
void InstallSizeListSource() {
  // The source is shared by the whole program, so it is installed once; a second bar would
  // otherwise wrap the first one's function in another layer.
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto previous = Module1::ListItemsSource;
  // The bar is looked up through FontForm at each call, not captured here, so the one installation
  // serves later bars too. Other kinds go on to the source that was there before, and without a
  // loaded bar the size list is empty.
  Module1::ListItemsSource = [previous](std::string_view kind) -> std::vector<std::string> {
    if (kind != kSizeListKind) return previous ? previous(kind) : std::vector<std::string>{};
    std::vector<std::string> items;
    if (FontForm)
      for (int i = 0; i < FontForm->cmbFontSize->count(); ++i)
        items.push_back(FontForm->cmbFontSize->itemText(i).toStdString());
    return items;
  };
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A widget's own Enabled, not what its parent makes of it.
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

QString WithoutTrailingBlanks(QString s) {
  while (s.endsWith(' ')) s.chop(1);
  return s;
}

// The picked text's layer in the main window's list. A stored name carries
// the field's padding while the list of a new drawing holds the names as
// the layer list file gives them: an entry equal but for trailing blanks
// is the same layer.
void SelectPickedLayer(const std::string& stored) {
  if (!Cad::Ui().MainWindow()) return;
  const int count = Cad::DrawingLayers.Count();
  auto entry = [](int i) { return QString::fromStdString(Cad::DrawingLayers.Name(i)); };
  const QString name = QString::fromStdString(stored);
  // When neither search below finds an entry, the stored name is passed on unchanged.
  std::string chosen = stored;
  bool listed = false;
  // An exact match goes first, so two entries that differ only in trailing blanks are still told
  // apart.
  for (int i = 0; i < count && !listed; ++i) listed = entry(i) == name;
  if (!listed) {
    const QString bare = WithoutTrailingBlanks(name);
    for (int i = 0; i < count; ++i) {
      // A name made only of blanks is not compared, or it would match the first blank entry.
      if (!bare.isEmpty() && WithoutTrailingBlanks(entry(i)) == bare) {
        chosen = entry(i).toStdString();
        break;
      }
    }
  }
  Cad::SelectLayerByName(chosen);
}

// The colour combo's name of a colour index ("" for none).
QString ColorNameOf(i16 color) {
  // The position in the table is the colour index; slot 0 is a filler, and 1 and 8 share one name.
  static const char* const names[] = {"",     "白/黒", "赤", "緑",   "青",   "黄色", "ﾏｼﾞｪﾝﾀ", "ｼｱﾝ", "白/黒",
                                      "牡丹", "茶",    "橙", "薄緑", "明青", "青紫", "明灰",   "暗灰"};
  return color >= 1 && color <= 16 ? QString::fromUtf8(names[color]) : QString();
}

// The part before the first two blanks in a row, without trailing blanks.
std::string CutAtDoubleSpace(const std::string& text) {
  // Without a double blank, find gives npos and the whole text is kept. "A B   " is cut at
  // position 3 to "A B", so single blanks inside a name survive.
  std::string s = text.substr(0, text.find("  "));
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

frmFont::frmFont(QWidget* parent)
    : FormWindow(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmFont");
  setWindowTitle("文字入力");
  setFont(EditionFont(9, false));
  InstallSizeListSource();

  ToolBarFont = new platform::Toolbar("ToolBarFont", this);
  for (int i = 0; i < kPlaceholderButtons; ++i) {
    ToolBarFont->AddSeparator();
    // The bar numbers its items from 1, so Count() is the separator just added.
    ToolBarFont->Action(ToolBarFont->Count())->setVisible(false);
  }
  txtStr = new QLineEdit(this);
  txtStr->setObjectName("txtStr");
  // This counts characters, while the stored field is limited in CP932 bytes. 120 full-width
  // characters would need 240 bytes against the 124 allowed, so LimitText has to cut as well.
  txtStr->setMaxLength(120);
  txtStr->setMinimumWidth(platform::TwipsToPx(4200));
  cmbFontName = new QComboBox(this);
  cmbFontName->setObjectName("cmbFontName");
  cmbFontName->setEditable(false);
  cmbFontName->setMinimumWidth(platform::TwipsToPx(2800));
  cmbFontName->setMaxVisibleItems(20);
  cmbFontSize = new QComboBox(this);
  cmbFontSize->setObjectName("cmbFontSize");
  cmbFontSize->setEditable(true);
  // With NoInsert the combo does not append a typed size by itself; ConfirmSize adds it at its
  // place in the order.
  cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
  cmbFontSize->setMinimumWidth(platform::TwipsToPx(1000));
  // Without an input method the digits arrive as plain key presses, which eventFilter can check.
  cmbFontSize->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
  cmdClose = new QPushButton("閉じる", this);
  cmdClose->setObjectName("cmdClose");
  cmdClose->setAutoDefault(false);

  ToolBarFont->addWidget(txtStr);
  ToolBarFont->addWidget(cmbFontName);
  ToolBarFont->addWidget(cmbFontSize);
  ToolBarFont->AddButton(kBold, kBold, StyleIcon("B", true, false, false), platform::Toolbar::Style::Plain);
  ToolBarFont->AddButton(kItalic, kItalic, StyleIcon("I", false, true, false), platform::Toolbar::Style::Plain);
  ToolBarFont->AddButton(kUnderline, kUnderline, StyleIcon("U", false, false, true),
                         platform::Toolbar::Style::Plain);
  ToolBarFont->addWidget(cmdClose);
  ToolBarFont->onButtonClick = [this](const QString& key, int) { ToolBarFont_ButtonClick(key); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ToolBarFont);
  // The size is fixed after the layout is filled, so sizeHint can widen the bar when its contents
  // need more than 10770 twips.
  setFixedSize(std::max(platform::TwipsToPx(10770), sizeHint().width()), sizeHint().height());

  txtStr->installEventFilter(this);
  cmbFontName->installEventFilter(this);
  // An editable combo gets its key presses in its inner line edit, so the filter sits there and
  // not on the combo itself.
  cmbFontSize->lineEdit()->installEventFilter(this);
  connect(txtStr, &QLineEdit::textChanged, this, [this] { LimitText(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

frmFont::~frmFont() {
  if (FontForm == this) FontForm = nullptr;
  // This covers a bar destroyed without being unloaded. A bar whose Form_Load returned false never
  // had the tool name to give up.
  if (loaded_ && !Unloaded() && Cad::Cmd.ActiveToolName == "frmFont") Cad::Cmd.ActiveToolName.clear();
}

bool frmFont::Form_Load(Use use) {
  use_ = use;
  move(platform::TwipsToPx(platform::GetSettingNumber("Position", "FontLeft")),
       platform::TwipsToPx(platform::GetSettingNumber("Position", "FontTop")));
  FontBold = FontItalic = FontUnderline = 0;

  QString font, size;
  bool bold = false, italic = false;
  if (use == Use::TextChange) {
    // Texts count from 1, as slot 0 is the working record. The first flagged text is taken, and
    // the search stays within both the text count and the flag list.
    for (i16 i = 1; i <= Cad::TextCount && i < static_cast<int>(Cad::TextFlags.size()); ++i) {
      if (Cad::TextFlags[std::size_t(i)] == "1") {
        picked_ = i;
        break;
      }
    }
    // Nothing picked: there is nothing to change, and nothing is touched.
    if (picked_ == 0) return false;
    canvas_ = Cad::Ui().CanvasWindow();
    if (canvas_) {
      // The widget's own state is noted, not isEnabled(), which is also false under a disabled
      // parent; restoring that value would leave the canvas disabled after the parent came back.
      canvasWasEnabled_ = OwnEnabled(canvas_);
      canvas_->setEnabled(false);
    }
    const std::vector<QWidget*> bars = Cad::Ui().CommandToolbars();
    // Only as many bars are disabled as there are slots to remember their state, three at present.
    for (std::size_t k = 0; k < bars.size() && k < std::size(toolbarsWereEnabled_); ++k) {
      toolbarsWereEnabled_[k] = OwnEnabled(bars[k]);
      bars[k]->setEnabled(false);
    }
    // The working record must be saved before the picked text is copied over it; Form_Unload puts
    // it back.
    savedWorkingRecord_ = Cad::Texts[0];
    const TextRecord& t = Cad::Texts[std::size_t(picked_)];
    Cad::Texts[0] = t;
    Cad::DrawTextOnCanvas(picked_, t.Color, 0, 1);
    FontBold = t.Bold;
    FontItalic = t.Italic;
    FontUnderline = t.Underline;
    // Layer and colour are noted before the picked text's own are selected, for Form_Unload to
    // restore.
    if (Cad::Ui().MainWindow()) savedLayerIndex_ = Cad::DrawingLayers.CurrentIndex();
    SelectPickedLayer(t.LayerName.str());
    savedColorName_ = QString::fromStdString(Cad::Palette.ColorName);
    Cad::ChooseColor(ColorNameOf(t.Color));
    // The box shows the text to its end marker, without the field's padding.
    const std::string stored = Cad::StripTextMarker(t.Text.str());
    // For an empty or all-blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // box stays empty.
    txtStr->setText(QString::fromStdString(stored.substr(0, stored.find_last_not_of(' ') + 1)));
    font = QString::fromStdString(CutAtDoubleSpace(Cad::FontNamePart(t.FontName.str())));
    size = QString::fromStdString(CalSub::GeneralText(t.Size));
    bold = t.Bold != 0;
    italic = t.Italic != 0;
  } else {
    // Underline has no stored setting, so a new text starts without it.
    bold = platform::GetSettingBool("Font", "FontBold");
    italic = platform::GetSettingBool("Font", "FontItalic");
    font = platform::GetSetting("Font", "FontName");
    size = QString::fromStdString(CalSub::GeneralText(platform::GetSettingNumber("Font", "FontSize")));
    txtStr->clear();
  }

  dlg::FillFontList(cmbFontName, font);
  // Whatever nonzero value a picked record carries, the flag is brought to -1 here.
  if (bold) FontBold = -1;
  if (italic) FontItalic = -1;
  if (FontUnderline != 0) FontUnderline = -1;
  ShowStyleButtons();
  FillSizes(size);
  loaded_ = true;
  // The bar becomes visible to the size list source only now, when its list is filled.
  FontForm = this;
  return true;
}

// The order is that of text, not of numbers: in 10, 12, 8, 9 a new 11 goes to position 1. An equal
// entry is not detected here; the new one lands behind it, so callers look first where duplicates
// matter.
int frmFont::AddSize(const QString& size) {
  int at = 0;
  while (at < cmbFontSize->count() && cmbFontSize->itemText(at).compare(size, Qt::CaseInsensitive) <= 0) ++at;
  cmbFontSize->insertItem(at, size);
  return at;
}

void frmFont::FillSizes(const QString& wanted) {
  cmbFontSize->clear();
  if (const auto listed = ReadFontSizeFile(FontSizeFilePath())) {
    for (const std::string& s : *listed) AddSize(QString::fromStdString(s));
  } else {
    AddSize(wanted);
  }
  // A wanted size missing from the file is added and selected. Form_Unload writes the list out
  // again, so the size is in the file next time.
  const int found = cmbFontSize->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
  cmbFontSize->setCurrentIndex(found >= 0 ? found : AddSize(wanted));
}

void frmFont::ShowStyleButtons() {
  ToolBarFont->SetPressed(ToolBarFont->IndexOfKey(kBold), FontBold != 0);
  ToolBarFont->SetPressed(ToolBarFont->IndexOfKey(kItalic), FontItalic != 0);
  ToolBarFont->SetPressed(ToolBarFont->IndexOfKey(kUnderline), FontUnderline != 0);
}

void frmFont::ToolBarFont_ButtonClick(const QString& key) {
  if (key == kBold) FontBold = FontBold != 0 ? 0 : -1;
  else if (key == kItalic) FontItalic = FontItalic != 0 ? 0 : -1;
  else if (key == kUnderline) FontUnderline = FontUnderline != 0 ? 0 : -1;
  else return;
  ShowStyleButtons();
}

void frmFont::LimitText() {
  // Whole characters only, as many as the stored field holds with its end marker.
  const QString text = txtStr->text();
  const std::string utf8 = text.toStdString();
  if (cp932::ByteLength(utf8) <= kTextBarMaxBytes) return;
  const int cursor = txtStr->cursorPosition();
  const QString cut = QString::fromStdString(cp932::CutToBytes(utf8, kTextBarMaxBytes));
  // setText fires textChanged and so runs this method again; the cut text is within the limit, and
  // the second call returns at once.
  txtStr->setText(cut);
  // setText moves the cursor to the end, so it is put back, or to the end of the shorter text.
  txtStr->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
}

void frmFont::ConfirmSize() {
  double value = CalSub::RoundDecimal(CalSub::LeadingNumber(cmbFontSize->currentText().toStdString()), 0);
  const QString text = value < 1 ? QString("1") : QString::fromStdString(CalSub::GeneralText(value));
  cmbFontSize->setEditText(text);
  // The size is looked up through the source installed in the constructor, which reads this very
  // combo, so a listed size is not added twice.
  if (Module1::FindListIndex(kSizeListKind, text.toStdString()) < 0) {
    cmbFontSize->setCurrentIndex(AddSize(text));
  }
  cmdClose->setFocus();
}

bool frmFont::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return FormWindow::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  if (watched == txtStr) {
    if (IsEnter(k->key())) {
      cmdClose->setFocus();
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      // Escape empties the box and is swallowed, so it does not travel on to the window.
      txtStr->clear();
      return true;
    }
  } else if (watched == cmbFontName) {
    if (IsEnter(k->key())) {
      cmdClose->setFocus();
      return true;
    }
  } else if (watched == cmbFontSize->lineEdit()) {
    if (IsEnter(k->key())) {
      ConfirmSize();
      return true;
    }
    if (k->key() == Qt::Key_Escape) {
      cmbFontSize->setEditText(QString());
      return true;
    }
    // Digits and Backspace only; keys that type nothing (arrows, Delete, Tab) pass.
    const QString typed = k->text();
    // Delete, Tab and Backtab can carry a control character as their text although they type
    // nothing, so an empty text alone does not identify them.
    const bool typesNothing = typed.isEmpty() || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Tab ||
                              k->key() == Qt::Key_Backtab;
    const bool allowed = k->key() == Qt::Key_Backspace || (typed.size() == 1 && typed[0] >= '0' && typed[0] <= '9');
    if (!typesNothing && !allowed) return true;
  }
  return FormWindow::eventFilter(watched, e);
}

void frmFont::cmdClose_Click() {
  // A bar that did not load, or has already been unloaded, must not write into the working record.
  if (!loaded_ || Unloaded()) return;
  TextRecord& w = Cad::Texts[0];
  w.Bold = FontBold;
  w.Italic = FontItalic;
  w.Underline = FontUnderline;
  w.Size = static_cast<float>(CalSub::LeadingNumber(cmbFontSize->currentText().toStdString()));
  const QString fontName = cmbFontName->currentIndex() >= 0 ? cmbFontName->currentText() : QString();
  // With no font selected the name is empty and the record holds the slash alone.
  w.FontName = (fontName + "/").toStdString();
  w.Text = txtStr->text().toStdString();
  if (use_ == Use::TextChange) {
    // The drawing the text was picked in must still be the open one.
    const bool stillThere = canvas_ && Cad::Ui().CanvasWindow() == canvas_ && picked_ <= Cad::TextCount;
    // An emptied box leaves the picked text as it was.
    if (stillThere && !w.Text.trimmed().empty()) {
      // This draw needs the old record still in its slot, so it comes before the copy; the second
      // draw shows the new one.
      Cad::DrawTextOnCanvas(picked_, Cad::Palette.ColorRoles[0], 0, 1);
      Cad::Texts[std::size_t(picked_)] = w;
      Cad::ApplyTextChange(picked_);
      Cad::DrawTextOnCanvas(picked_, Cad::CurColor, 0, 1);
    }
  } else {
    // Only a new text gets these starting values; a changed one keeps the angle and alignment
    // copied from its record at load.
    w.Angle = 0;
    w.Align = "10";
  }
  if (platform::Surface* canvas = Cad::Ui().Canvas(); canvas && !fontName.isEmpty()) canvas->Font.name = fontName;
  Unload();
}

// A text change closed this way leaves the picked record alone, since only cmdClose_Click copies
// the boxes into it.
void frmFont::CloseBox() {
  // A new text closed this way is not placed: the last text is not repeated.
  if (loaded_ && !Unloaded() && use_ == Use::NewText) Cad::Texts[0].Text = "";
  Unload();
}

void frmFont::Form_Unload() {
  platform::SaveSettings(
      {{"Position", "FontTop", QString::fromStdString(CalSub::GeneralText(platform::PxToTwips(y())))},
       {"Position", "FontLeft", QString::fromStdString(CalSub::GeneralText(platform::PxToTwips(x())))}});
  std::vector<std::string> sizes;
  for (int i = 0; i < cmbFontSize->count(); ++i) sizes.push_back(cmbFontSize->itemText(i).toStdString());
  WriteFontSizeFile(FontSizeFilePath(), sizes);
  // Without the loaded_ test, a bar that found no picked text would overwrite the working record,
  // layer and colour with values it never saved.
  if (loaded_ && use_ == Use::TextChange) {
    // Everything the change took over goes back, however the bar closes.
    if (canvas_) canvas_->setEnabled(canvasWasEnabled_);
    // The bars are fetched again and matched by position, so this relies on CommandToolbars giving
    // the same order as at load.
    const std::vector<QWidget*> bars = Cad::Ui().CommandToolbars();
    for (std::size_t k = 0; k < bars.size() && k < std::size(toolbarsWereEnabled_); ++k)
      bars[k]->setEnabled(toolbarsWereEnabled_[k]);
    if (Cad::Ui().MainWindow()) Cad::DrawingLayers.Activate(savedLayerIndex_);
    Cad::ChooseColor(savedColorName_);
    Cad::Texts[0] = savedWorkingRecord_;
  }
  painted_ = false;
  // Another tool's wait is not ended by this bar.
  if (Cad::Cmd.ActiveToolName == "frmFont") Cad::Cmd.ActiveToolName.clear();
  if (FontForm == this) FontForm = nullptr;
}

void frmFont::Form_Paint() {
  // Only the first paint takes the focus; otherwise each repaint would pull the cursor back into
  // the text box.
  if (painted_) return;
  painted_ = true;
  activateWindow();
  txtStr->setFocus();
}
}  // namespace Tessaly
