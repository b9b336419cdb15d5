// The sheet window's small controls: a text box and a button with the key,
// focus and mouse events the sheet's handlers are written against.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "platform/picture_box.h"

class QMouseEvent;

namespace Kaltrin {
namespace sheet {

// A text box: KeyPress sees each typed character and may drop it (false)
// or change it; KeyDown sees Enter (13) and Esc (27) first and swallows them.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);
  std::function<bool(QChar& c)> onKeyPress;
  std::function<void(int key)> onKeyDown;
  std::function<void()> onGotFocus, onLostFocus, onClick, onMouseDown;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A button that can be dragged while its drag mode is automatic: the press
// starts the drag, the release ends it where the pointer is (global pixels).
class DragButton : public QPushButton {
  Q_OBJECT
 public:
  explicit DragButton(const QString& caption, QWidget* parent = nullptr);
  bool DragAutomatic = false;
  std::function<void(QPoint grab)> onDragStart;  // grab point inside the button, pixels
  std::function<void(QPoint global)> onDrop;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  bool dragging_ = false;
};

// A picture box that reports the pointer in pixels of its own.
class SheetPicture : public platform::PictureBox {
 public:
  SheetPicture(int width, int height, QWidget* parent = nullptr);
  std::function<void(QPointF px)> onMouseMove, onMouseDown;
  std::function<void(QPoint global)> onMouseUp;
  std::function<void()> onDblClick;
  std::function<void(int key)> onKeyDown;

 protected:
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
};

// A label whose text breaks anywhere it must to stay inside its width:
// formulas hold no blanks to break at.
class WrappingLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Background colour of a button or box, RGB with red in the low byte.
void SetBackColor(QWidget* w, unsigned rgb);
unsigned BackColor(const QWidget* w);
// The control's own Enabled and Visible, whatever its frame's.
inline bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
inline bool OwnVisible(const QWidget* w) { return !w->isHidden(); }

}  // namespace sheet
}  // namespace Kaltrin
