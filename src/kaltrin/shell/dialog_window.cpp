// Kaltrin's dialogs are plain windows, so Enter and the placement that a
// dialog would have are given here.
#include "kaltrin/shell/dialog_window.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace Module1 {
namespace {

class EnterFilter : public QObject {
 public:
  // The window is the filter's parent and deletes it with itself. The guarded pointer turns null
  // if the default button is destroyed earlier.
  EnterFilter(QWidget* window, QPushButton* defaultButton) : QObject(window), default_(defaultButton) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // A focused button wins over the default one. Returning true swallows the key, so one press
    // cannot click twice.
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button) button = default_;
    if (!button || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
  }

 private:
  QPointer<QPushButton> default_;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
  QScreen* screen = window->screen();
  if (!screen) return;
  // The size is settled before it is measured. On an area of 1920 by 1040 a frame of 400 by 300
  // lands at 759, 369.
  window->adjustSize();
  const QRect area = screen->availableGeometry();
  const QSize size = window->frameGeometry().size();
  window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

void EnterPressesButtons(QWidget* window, QPushButton* defaultButton) {
  auto* filter = new EnterFilter(window, defaultButton);
  // Only buttons that exist now are covered, so call this after the window is built.
  for (QPushButton* b : window->findChildren<QPushButton*>()) b->installEventFilter(filter);
  // A key its child widgets leave unhandled travels up to the window and is caught there.
  if (defaultButton) window->installEventFilter(filter);
}

}  // namespace Module1
}  // namespace Kaltrin
