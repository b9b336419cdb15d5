// The sheet window's text box, drag button and wrapping label.
#include "kaltrin/sheet/sheet_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

namespace Kaltrin {
namespace sheet {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

// Enter and Esc stop here even without a handler, so neither the line edit nor a parent sees them.
void TextBox::keyPressEvent(QKeyEvent* e) {
  const int key = e->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    if (onKeyDown) onKeyDown(key == Qt::Key_Escape ? 27 : 13);
    return;
  }
  // Arrows, Delete and control characters carry no printable text and go to the line edit without
  // asking onKeyPress.
  if (key == Qt::Key_Backspace || e->text().isEmpty() || !e->text().at(0).isPrint()) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  QChar c = e->text().at(0);
  if (onKeyPress && !onKeyPress(c)) return;
  // The event still carries the typed character, so a changed one is inserted by hand, replacing
  // any selection.
  if (c != e->text().at(0)) {
    insert(QString(c));
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (onGotFocus) onGotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (onLostFocus) onLostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown();
  QLineEdit::mousePressEvent(e);
}

// The handler runs after the line edit's own work, so a selection it makes is kept.
void TextBox::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (onClick) onClick();
}

DragButton::DragButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

// The base class is not told of a dragging press, so the button neither sinks nor emits clicked.
void DragButton::mousePressEvent(QMouseEvent* e) {
  if (DragAutomatic && e->button() == Qt::LeftButton) {
    dragging_ = true;
    if (onDragStart) onDragStart(e->position().toPoint());
    return;
  }
  QPushButton::mousePressEvent(e);
}

void DragButton::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) return;
  QPushButton::mouseMoveEvent(e);
}

void DragButton::mouseReleaseEvent(QMouseEvent* e) {
  // dragging_ decides here, not DragAutomatic, so a drag ends properly even if the mode changed
  // meanwhile.
  if (dragging_) {
    dragging_ = false;
    if (onDrop) onDrop(e->globalPosition().toPoint());
    return;
  }
  QPushButton::mouseReleaseEvent(e);
}

SheetPicture::SheetPicture(int width, int height, QWidget* parent) : platform::PictureBox(width, height, parent) {
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  surface().onChanged = [this] { update(); };
}

void SheetPicture::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e->position());
}

void SheetPicture::mousePressEvent(QMouseEvent* e) {
  if (onMouseDown) onMouseDown(e->position());
}

void SheetPicture::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(e->globalPosition().toPoint());
}

// The second press of a double click arrives here instead of as a press, so onMouseDown runs once.
void SheetPicture::mouseDoubleClickEvent(QMouseEvent*) {
  if (onDblClick) onDblClick();
}

void SheetPicture::keyPressEvent(QKeyEvent* e) {
  // Only Esc is translated; other keys keep their Qt codes, Enter included, unlike in TextBox.
  if (onKeyDown) onKeyDown(e->key() == Qt::Key_Escape ? 27 : e->key());
}

void SetBackColor(QWidget* w, unsigned rgb) {
  // The value is kept as given, because a system colour cannot be read back from the palette.
  w->setProperty("BackColor", rgb);
  if (rgb & 0x80000000u) {  // a system colour: the style's own
    w->setPalette(QPalette());
    return;
  }
  // Red is in the low byte: 0x000000FF gives red 255, green 0, blue 0.
  const QColor c(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
  QPalette p = w->palette();
  // Buttons, text boxes and labels paint from different palette roles, so all three are set.
  p.setColor(QPalette::Button, c);
  p.setColor(QPalette::Base, c);
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

// Gives 0 for a control whose colour was never set.
unsigned BackColor(const QWidget* w) { return w->property("BackColor").toUInt(); }

void WrappingLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QTextOption option(alignment());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(QRectF(contentsRect()), text(), option);
}

}  // namespace sheet
}  // namespace Kaltrin
