/*
 * Relays combo box events to plain callbacks, each of which may be left unset. Both boxes listen
 * to activated, which Qt emits for the user's choice but not for setCurrentIndex, so a selection
 * made by code is silent unless the callback is called explicitly, as SetListIndex does.
 */
#include "platform/list_controls.h"

#include <QKeyEvent>

namespace platform {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (onClick) onClick();
  });
}

void ComboBox::SetListIndex(int index) {
  // -1 is accepted and clears the selection; any other index outside the list changes nothing and
  // raises no Click.
  if (index < -1 || index >= count()) return;
  setCurrentIndex(index);
  if (onClick) onClick();
}

void ComboBox::focusInEvent(QFocusEvent* e) {
  QComboBox::focusInEvent(e);
  if (onGotFocus) onGotFocus();
}

ImageCombo::ImageCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
    if (onClick) onClick();
  });
}

void ImageCombo::AddItem(const QString& text, const QIcon& icon) { addItem(icon, text); }

void ImageCombo::SelectItem(int item) {
  // count() itself is valid, as items start at 1; 0 becomes index -1 and clears the selection.
  if (item < 0 || item > count()) return;
  setCurrentIndex(item - 1);
}

void ImageCombo::keyPressEvent(QKeyEvent* e) {
  if (onKeyDown) onKeyDown(e->key());
  QComboBox::keyPressEvent(e);
}

}  // namespace platform
