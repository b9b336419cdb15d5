/*
 * Keeps its own list of buttons and separators beside the tool bar's actions and addresses them by
 * position, counted from 1. A press by the user reaches the handler set in AddButton, which takes
 * back Qt's toggle and calls Click. Click presses a group button through SetPressed and then calls
 * onButtonClick; for other styles the pressed state changes only when SetPressed is called. While
 * SetPressed runs, inCode_ makes the handler ignore triggers.
 */
#include "platform/toolbar_control.h"

#include <QAction>
#include <QEvent>

namespace platform {

Toolbar::Toolbar(const QString& name, QWidget* parent) : QToolBar(name, parent) {
  setObjectName(name);
  setMovable(false);
  setFloatable(false);
}

void Toolbar::AddButton(const QString& key, const QString& tip, const QIcon& icon, Style style) {
  QAction* a = addAction(icon, key);
  a->setToolTip(tip);
  a->setCheckable(true);
  // Taken before push_back, so it is the new button's own position.
  const int pos = Count() + 1;
  buttons_.push_back({key, tip, style, a});
  connect(a, &QAction::triggered, this, [this, pos](bool) {
    if (inCode_) return;
    // Undo Qt's own toggle; Click() decides what a press means.
    QAction* act = Action(pos);
    // Blocked signals keep listeners from seeing the toggle being taken back.
    act->blockSignals(true);
    act->setChecked(!act->isChecked());
    act->blockSignals(false);
    Click(pos);
  });
}

// A separator takes a position too: after two buttons and a separator, the next button is 4.
void Toolbar::AddSeparator() {
  QAction* a = addSeparator();
  buttons_.push_back({QString(), QString(), Style::Separator, a});
}

int Toolbar::IndexOfKey(const QString& key) const {
  for (int i = 0; i < Count(); ++i)
    if (buttons_[i].style != Style::Separator && buttons_[i].key == key) return i + 1;
  // 0 is outside the range, so SetPressed and Click ignore an unknown key.
  return 0;
}

QString Toolbar::Key(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].key : QString(); }
QString Toolbar::ToolTip(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].tip : QString(); }
Toolbar::Style Toolbar::StyleOf(int pos) const {
  return pos >= 1 && pos <= Count() ? buttons_[pos - 1].style : Style::Separator;
}
QAction* Toolbar::Action(int pos) const { return pos >= 1 && pos <= Count() ? buttons_[pos - 1].action : nullptr; }

void Toolbar::SetPressed(int pos, bool pressed) {
  if (pos < 1 || pos > Count() || buttons_[pos - 1].style == Style::Separator) return;
  inCode_ = true;
  if (pressed && buttons_[pos - 1].style == Style::Group) {
    // A group is a run of adjacent group buttons.
    int lo = pos, hi = pos;
    while (lo > 1 && buttons_[lo - 2].style == Style::Group) --lo;
    while (hi < Count() && buttons_[hi].style == Style::Group) ++hi;
    // With group buttons at 3 to 5, pressing 4 releases 3 and 5. Releasing one leaves its
    // neighbours alone, so a group can have none pressed.
    for (int i = lo; i <= hi; ++i)
      if (i != pos) buttons_[i - 1].action->setChecked(false);
  }
  buttons_[pos - 1].action->setChecked(pressed);
  inCode_ = false;
}

bool Toolbar::Pressed(int pos) const {
  return pos >= 1 && pos <= Count() && buttons_[pos - 1].style != Style::Separator &&
         buttons_[pos - 1].action->isChecked();
}

void Toolbar::SetButtonEnabled(int pos, bool enabled) {
  if (QAction* a = Action(pos)) a->setEnabled(enabled);
}

bool Toolbar::ButtonEnabled(int pos) const {
  QAction* a = Action(pos);
  return a && a->isEnabled();
}

void Toolbar::Click(int pos) {
  if (pos < 1 || pos > Count()) return;
  const Button& b = buttons_[pos - 1];
  if (b.style == Style::Separator || !b.action->isEnabled() || !isEnabled()) return;
  // Done before the callback, which therefore finds the group already switched.
  if (b.style == Style::Group) SetPressed(pos, true);
  if (onButtonClick) onButtonClick(b.key, pos);
}

bool Toolbar::event(QEvent* e) {
  if ((e->type() == QEvent::HoverMove || e->type() == QEvent::MouseMove) && onMouseMove) onMouseMove();
  return QToolBar::event(e);
}

}  // namespace platform
