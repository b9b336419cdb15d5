// Control behaviour the programs rely on that Qt's widgets lack: toolbar
// buttons by key and 1-based position with button groups, list positions
// that raise the Click handler, image combos, labels with captions.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

#include <functional>
#include <vector>

class QAction;

namespace platform {

class VbToolbar : public QToolBar {
  Q_OBJECT
 public:
  enum class Style { Plain, Group, Separator };
  explicit VbToolbar(const QString& name, QWidget* parent = nullptr);

  void AddButton(const QString& key, const QString& tip, const QIcon& icon, Style style);
  void AddSeparator();

  int Count() const { return static_cast<int>(buttons_.size()); }
  // 1-based; 0 when no button has the key.
  int IndexOfKey(const QString& key) const;
  QString Key(int pos) const;
  QString ToolTip(int pos) const;
  Style StyleOf(int pos) const;
  QAction* Action(int pos) const;

  // Pressed state set by code; pressing a group member releases the others.
  // Raises no ButtonClick.
  void SetPressed(int pos, bool pressed);
  bool Pressed(int pos) const;
  void SetButtonEnabled(int pos, bool enabled);
  bool ButtonEnabled(int pos) const;
  // All buttons of the toolbar at once (the toolbar's own Enabled).
  void SetAllEnabled(bool enabled) { setEnabled(enabled); }

  // What a user's click does: a group button stays pressed, then the
  // handler gets the button's key and position.
  void Click(int pos);
  std::function<void(const QString& key, int pos)> onButtonClick;
  std::function<void()> onMouseMove;

 protected:
  bool event(QEvent* e) override;

 private:
  struct Button {
    QString key;
    QString tip;
    Style style;
    QAction* action;
  };
  std::vector<Button> buttons_;
  bool inCode_ = false;
};

// A drop-down list whose ListIndex set by code raises Click, as the system's
// handlers expect; the user's choice raises it too.
class VbComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit VbComboBox(QWidget* parent = nullptr);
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
class VbImageCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit VbImageCombo(QWidget* parent = nullptr);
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

class QKeyEvent;
namespace platform {
// The system's key-down code of a key event: letters as upper-case codes,
// the numeric pad 96 .. 105, F1 .. F12 112 .. 123, Enter 13, Esc 27,
// Delete 46, "," 188, "/" 191; 0 for keys without one.
int VbKeyCode(const QKeyEvent* e);
}  // namespace platform
