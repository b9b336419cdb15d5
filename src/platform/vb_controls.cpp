/*
 * Gives toolbars addressed by 1-based position, combo boxes that report choices through callbacks,
 * and a translation of Qt keys to system key codes. A press on a toolbar action runs through
 * Click, which settles the pressed state by way of SetPressed and then calls the handler, so code
 * calling Click takes the same path as the mouse. The combos separate the user's choice, which
 * arrives as Qt's activated signal, from a selection set by code.
 */
#include "platform/vb_controls.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>

namespace platform {

VbToolbar::VbToolbar(const QString& name, QWidget* parent) : QToolBar(name, parent) {
  setObjectName(name);
  setMovable(false);
  setFloatable(false);
}

void VbToolbar::AddButton(const QString& key, const QString& tip, const QIcon& icon, Style style) {
  QAction* a = addAction(icon, key);
  a->setToolTip(tip);
  // Plain buttons are checkable too, so SetPressed can show them as pressed; a user's click leaves
  // their state as it was.
  a->setCheckable(true);
  // The position is captured for good, which holds because buttons_ only ever grows at its end.
  const int pos = Count() + 1;
  buttons_.push_back({key, tip, style, a});
  connect(a, &QAction::triggered, this, [this, pos](bool) {
    if (inCode_) return;
    // Undo Qt's own toggle; Click() decides what a press means.
    QAction* act = Action(pos);
    act->blockSignals(true);
    act->setChecked(!act->isChecked());
    act->blockSignals(false);
    Click(pos);
  });
}

void VbToolbar::AddSeparator() {
  QAction* a = addSeparator();
  // A separator takes up a position: after two buttons and a separator, the next button is number
  // 4.
  buttons_.push_back({QString(), QString(), Style::Separator, a});
}

int VbToolbar::IndexOfKey(const QString& key) const {
  // With duplicate keys the first button wins. Separators are passed over, since their empty key
  // would otherwise match a search for an empty one.
  for (int i = 0; i < Count(); ++i)
    if (buttons_[i].style != Style::Separator && buttons_[i].key == key) return i + 1;
  return 0;
}

QString VbToolbar::Key(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].key : QString(); }
QString VbToolbar::ToolTip(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].tip : QString(); }
VbToolbar::Style VbToolbar::StyleOf(int pos) const {
  return pos >= 1 && pos <= Count() ? buttons_[pos - 1].style : Style::Separator;
}
QAction* VbToolbar::Action(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].action : nullptr; }

void VbToolbar::SetPressed(int pos, bool pressed) {
  if (pos < 1 || pos > Count() || buttons_[pos - 1].style == Style::Separator) return;
  inCode_ = true;
  // With Group, Group, Separator, Group, pressing 2 gives lo 1 and hi 2: button 1 is released and
  // button 4 is left alone.
  if (pressed && buttons_[pos - 1].style == Style::Group) {
    // A group is a run of adjacent group buttons.
    int lo = pos, hi = pos;
    while (lo > 1 && buttons_[lo - 2].style == Style::Group) --lo;
    while (hi < Count() && buttons_[hi].style == Style::Group) ++hi;
    for (int i = lo; i <= hi; ++i)
      if (i != pos) buttons_[i - 1].action->setChecked(false);
  }
  buttons_[pos - 1].action->setChecked(pressed);
  inCode_ = false;
}

bool VbToolbar::Pressed(int pos) const {
  return pos >= 1 && pos <= Count() && buttons_[pos - 1].style != Style::Separator &&
         buttons_[pos - 1].action->isChecked();
}

void VbToolbar::SetButtonEnabled(int pos, bool enabled) {
  if (QAction* a = Action(pos)) a->setEnabled(enabled);
}

bool VbToolbar::ButtonEnabled(int pos) const {
  QAction* a = Action(pos);
  return a && a->isEnabled();
}

void VbToolbar::Click(int pos) {
  if (pos < 1 || pos > Count()) return;
  const Button& b = buttons_[pos - 1];
  if (b.style == Style::Separator || !b.action->isEnabled() || !isEnabled()) return;
  // Pressed before the handler runs, so a handler that asks Pressed sees the new state.
  if (b.style == Style::Group) SetPressed(pos, true);
  if (onButtonClick) onButtonClick(b.key, pos);
}

bool VbToolbar::event(QEvent* e) {
  if ((e->type() == QEvent::HoverMove || e->type() == QEvent::MouseMove) && onMouseMove) onMouseMove();
  return QToolBar::event(e);
}

VbComboBox::VbComboBox(QWidget* parent) : QComboBox(parent) {
  // Qt emits activated only for the user's choice, not for setCurrentIndex, so SetListIndex has to
  // call onClick itself and the handler runs once either way.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (onClick) onClick();
  });
}

void VbComboBox::SetListIndex(int index) {
  // With three items -1 to 2 are accepted; -1 clears the selection and still raises onClick.
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
  if (onClick) onClick();
}

void VbComboBox::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (onGotFocus) onGotFocus();
}

VbImageCombo::VbImageCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (onClick) onClick();
  });
}

void VbImageCombo::AddItem(const QString& text, const QIcon& icon) { addItem(icon, text); }

void VbImageCombo::SelectItem(int item) {
  // Item 0 becomes Qt's index -1 and clears the selection; with three items 0 to 3 are accepted.
  if (item < 0 || item > count()) return;
  setCurrentIndex(item - 1);
}

void VbImageCombo::keyPressEvent(QKeyEvent* e) {
  // The handler gets Qt's own key value, not a VbKeyCode, and runs before the combo reacts to the
  // key.
  if (onKeyDown) onKeyDown(e->key());
  QComboBox::keyPressEvent(e);
}

}  // namespace platform

namespace platform {

int VbKeyCode(const QKeyEvent* e) {
  const int k = e->key();
  // Tested before the main digit row because Qt uses the same key values for both: 5 on the pad
  // gives 101, on the main row 53. Other pad keys, such as the arrows, fall through to the cases
  // below.
  if (e->modifiers() & Qt::KeypadModifier) {
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return 96 + (k - Qt::Key_0);
    if (k == Qt::Key_Enter) return 13;
  }
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 65 + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return 48 + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    default: return 0;
  }
}

}  // namespace platform
