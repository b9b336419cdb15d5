// Drop-down lists as the programs rely on them: a list position set by code
// that raises Click, and the image combo with its 1-based items.
#pragma once

#include <QComboBox>

#include <functional>

namespace platform {

// A drop-down list whose ListIndex set by code raises Click, as the system's
// handlers expect; the user's choice raises it too.
class ComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit ComboBox(QWidget* parent = nullptr);
  int ListIndex() const { return currentIndex(); }
  void SetListIndex(int index);
  QString Text() const { return currentText(); }
  int ListCount() const { return count(); }
  QString List(int i) const { return itemText(i); }
  void AddItem(const QString& text) { addItem(text); }
  std::function<void()> onClick;
  std::function<void()> onGotFocus;

 protected:
  void focusInEvent(QFocusEvent* e) override;
};

// The image combo: items with a picture and a text, 1-based like its Items
// collection. Selecting by code raises no Click; the user's choice does.
class ImageCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit ImageCombo(QWidget* parent = nullptr);
  void AddItem(const QString& text, const QIcon& icon);
  int ItemCount() const { return count(); }
  QString ItemText(int item) const { return itemText(item - 1); }
  // 0 when nothing is selected.
  int SelectedItem() const { return currentIndex() + 1; }
  void SelectItem(int item);
  QString Text() const { return currentIndex() >= 0 ? currentText() : QString(); }
  std::function<void()> onClick;
  std::function<void(int key)> onKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
