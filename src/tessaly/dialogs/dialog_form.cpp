/*
 * Reads numbers from typed text, filters keys, and runs the focus and closing rules of the input
 * windows. A TextBox reports Enter and focus changes through its callbacks; DialogForm turns these
 * into focus moves and checks, with its event filter doing the same for controls that are not text
 * boxes. The flags checking_, refused_ and unloaded_ and the pointer pending_ decide whether a
 * lost focus starts a check now, later or not at all. MakeButtons has to run before
 * StackWithButtons, which lays out the buttons it creates.
 */
#include "tessaly/dialogs/dialog_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/calsub.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace Tessaly {
namespace dlg {

double Value(const QString& text) { return CalSub::LeadingNumber(text.toStdString()); }

int WholeValue(const QString& text) {
  // Clamped while still a double, because converting an out-of-range double to int is undefined.
  // 2.5 gives 2 and 3.5 gives 4.
  const double v = std::nearbyint(Value(text));
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(v, lo, hi));
}

float ToSingle(double v) {
  constexpr double most = std::numeric_limits<float>::max();
  // NaN passes through clamp unchanged, so it is caught first.
  if (std::isnan(v)) return 0;
  return static_cast<float>(std::clamp(v, -most, most));
}

QString SingleText(float v) { return QString::fromStdString(CalSub::GeneralText(v)); }
QString DoubleText(double v) { return QString::fromStdString(CalSub::GeneralText(v)); }

TextBox::TextBox(const char* name, const QString& text, Keys k, QWidget* parent)
    : QLineEdit(text, parent), keys(k) {
  setObjectName(name);
  // Typed characters pass the filter below; an input method would bypass it.
  if (keys != Keys::Any) setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool TextBox::Accepts(QChar c) const {
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  if (keys == Keys::Any) return true;
  if (keys == Keys::FewDigits) return c >= QLatin1Char('0') && c <= QLatin1Char('4');
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return true;
  const QString t = text();
  if (c == QLatin1Char('.')) return (keys == Keys::Decimal || keys == Keys::Coordinate) && !t.contains('.');
  // The cursor position plays no part: with "12" in the box a "-" is refused even at the front,
  // while an empty box or "0" lets it in.
  if (c == QLatin1Char('-')) return keys == Keys::Coordinate && !t.contains('-') && Value() == 0;
  return false;
}

void TextBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (onGotFocus) onGotFocus();
  // Selecting comes after the callback, so a text the callback puts in is selected too.
  selectAll();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (onLostFocus) onLostFocus(e->reason());
}

void TextBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    if (onEnter) onEnter();
    return;
  }
  // Esc ends here and only empties the box; passed on, it would reach the dialog and cancel the
  // window.
  if (e->key() == Qt::Key_Escape && escClears) {
    e->accept();
    clear();
    return;
  }
  const QString typed = e->text();
  if (!typed.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    for (QChar c : typed) {
      if (!Accepts(c)) {
        e->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(e);
}

DialogForm::DialogForm(QWidget* parent, const char* name, const QString& caption, bool topmost)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          (topmost ? Qt::WindowStaysOnTopHint : Qt::Widget)) {
  setObjectName(name);
  setWindowTitle(caption);
}

DialogForm::~DialogForm() {
  // The boxes go after this part of the window, losing the focus on the way.
  for (auto& [box, handler] : leave_) box->onLostFocus = nullptr;
}

void DialogForm::MakeButtons(const QString& ok, const QString& cancel) {
  OKButton = new QPushButton(ok, this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton(cancel, this);
  CancelButton->setObjectName("CancelButton");
  for (QPushButton* b : {OKButton, CancelButton}) b->setAutoDefault(false);
  CancelButton->installEventFilter(this);
  // On a mouse press OK takes the focus, the box's check refuses and Refuse moves the focus back,
  // and only then does the click arrive: refused_ is set and OK has no focus, so it is dropped.
  // The exchange clears the mark either way, so it can swallow one click at most.
  connect(OKButton, &QPushButton::clicked, this, [this] {
    // The press that took the focus from a refused box only brought the warning.
    if (std::exchange(refused_, false) && !OKButton->hasFocus()) return;
    OKButton_Click();
  });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void DialogForm::StackWithButtons(std::initializer_list<QWidget*> rows) {
  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);
  for (QWidget* row : rows) column->addWidget(row);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  column->addLayout(buttons);
}

void DialogForm::OnEnter(QWidget* from, QWidget* to, std::function<void()> first) {
  // A TextBox swallows Enter itself, so an event filter entry would compete with its own callback;
  // other controls go through enter_.
  if (auto* box = qobject_cast<TextBox*>(from)) {
    box->onEnter = [to, first] {
      if (first) first();
      to->setFocus();
    };
    return;
  }
  enter_[from] = {to, std::move(first)};
  from->installEventFilter(this);
}

void DialogForm::EnterChain(std::initializer_list<QWidget*> order) {
  QWidget* const* w = order.begin();
  // Written as i + 1 < size so that an empty list does not wrap below zero. Controls a, b, c give
  // a to b and b to c; the last gets no Enter target.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) OnEnter(w[i], w[i + 1]);
}

void DialogForm::OnLeave(TextBox* box, std::function<void()> handler) {
  leave_[box] = std::move(handler);
  box->onLostFocus = [this, box](Qt::FocusReason reason) { RunLeave(box, reason); };
}

void DialogForm::RunLeave(TextBox* box, Qt::FocusReason reason) {
  if (checking_ || unloaded_) return;
  // Another window (a warning box, another program) taking the focus is no leaving.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  QWidget* to = QApplication::focusWidget();
  if (to && to != this && !isAncestorOf(to)) return;
  // Moving to Cancel must not raise a warning about a value being abandoned. The box is
  // remembered, and eventFilter runs its check if the focus later goes from Cancel to another
  // control.
  if (to && to == CancelButton) {
    pending_ = box;
    return;
  }
  pending_ = nullptr;
  // Cleared before the handler runs, so afterwards the mark tells the outcome of this check alone.
  refused_ = false;
  auto it = leave_.find(box);
  if (it == leave_.end()) return;
  // Focus changes made by the handler come back into this method and must not start a second
  // check.
  checking_ = true;
  it->second();
  checking_ = false;
}

void DialogForm::Warn(const QString& text, const QString& title) {
  platform::MsgBox(text, platform::mb::Exclamation | platform::mb::SetForeground, title);
}

void DialogForm::Refuse(const QString& text, const QString& title, QWidget* back) {
  // Refuse may run inside a handler, where checking_ is already true, or outside one. Restoring
  // the earlier value keeps checks off until that handler has returned.
  const bool was = checking_;
  checking_ = true;
  Warn(text, title);
  refused_ = true;
  // The closed box hands the keyboard back to this window; without that the
  // boxes typed into next get no focus events, so no checks and no cells.
  if (isVisible() && !isActiveWindow()) activateWindow();
  if (back) back->setFocus();
  checking_ = was;
}

void DialogForm::Form_FirstPaint() {
  if (CancelButton) CancelButton->setFocus();
}

void DialogForm::Unload() {
  if (unloaded_) return;
  // Set before hiding, since hiding moves the focus and would otherwise start a check; it also
  // stops Form_Unload from running twice.
  unloaded_ = true;
  Form_Unload();
  hide();
}

void DialogForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The flag is not reset, so showing the same window object again skips Form_FirstPaint.
  if (firstPaintDone_) return;
  firstPaintDone_ = true;
  Form_FirstPaint();
}

void DialogForm::closeEvent(QCloseEvent* e) {
  Unload();
  e->accept();
}

// QDialog calls this on Esc. Going through the Cancel handler lets Form_Unload run instead of the
// window merely being hidden.
void DialogForm::reject() { CancelButton_Click(); }

void DialogForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool DialogForm::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      auto it = enter_.find(watched);
      if (it != enter_.end()) {
        if (it->second.second) it->second.second();
        it->second.first->setFocus();
        return true;
      }
    }
  }
  if (watched == CancelButton && e->type() == QEvent::FocusOut && pending_) {
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      TextBox* box = pending_;
      // Cleared first, so the postponed check starts once.
      pending_ = nullptr;
      // Back into the box that was left: it is checked when it is left again.
      if (QApplication::focusWidget() != box) RunLeave(box, reason);
    }
  }
  return QDialog::eventFilter(watched, e);
}

void DialogForm::CenterOnScreen() {
  QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Sized first, as the position is worked out from width and height. A 400 by 300 window on a
  // 1920 by 1040 area at 0,0 goes to 759,369.
  adjustSize();
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogForm::PlaceFromSetting(const QString& section, const QString& key) {
  const QString stored = platform::GetSetting(section, key);
  if (stored.isEmpty()) {
    CenterOnScreen();
    return;
  }
  float left = 0, top = 0;
  CalSub::SplitPair(stored.toStdString(), left, top);
  // A damaged value must not wrap round the pixel arithmetic.
  auto px = [](float twips) { return platform::TwipsToPx(std::nearbyint(std::clamp(twips, -1.0e7f, 1.0e7f))); };
  move(px(left), px(top));
}

void DialogForm::StorePosition(const QString& section, const QString& key) {
  platform::SaveSetting(section, key,
                        SingleText(static_cast<float>(platform::PxToTwips(x()))) + "," +
                            SingleText(static_cast<float>(platform::PxToTwips(y()))));
}

void FillFontList(QComboBox* list, const QString& wanted) {
  list->clear();
  const QStringList families = QFontDatabase::families();
  list->addItems(families);
  int found = -1;
  for (int i = 0; i < families.size() && found < 0; ++i)
    if (families[i].compare(wanted, Qt::CaseInsensitive) == 0) found = i;
  // Filling an empty combo box selects its first entry; setting -1 takes that selection away when
  // no font matched.
  list->setCurrentIndex(found);
}

void FillStyleList(QComboBox* list, bool bold, bool italic) {
  list->clear();
  list->addItems({"標準", "太字", "斜体", "太字 斜体"});
  list->setCurrentIndex((bold ? 1 : 0) + (italic ? 2 : 0));
}

// Index 3 is bold and italic, so it counts in both functions; -1, no selection, gives "False" in
// both.
QString StyleBoldText(int index) { return (index == 1 || index == 3) ? "True" : "False"; }
QString StyleItalicText(int index) { return (index == 2 || index == 3) ? "True" : "False"; }

TextBox* ToolBox(const char* name, Keys keys, QWidget* parent) {
  auto* b = new TextBox(name, "", keys, parent);
  b->escClears = true;
  return b;
}

QPushButton* ToolButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace dlg
}  // namespace Tessaly
