// The message boxes on Qt: the service the programs install at start.
#include <QApplication>
#include <QMessageBox>

#include "platform/message_box.h"

namespace platform {
namespace {

// Show uses this mapping both to add the buttons and to find the clicked answer again, so no two
// answers of one box may share a Qt button.
QMessageBox::StandardButton StandardButton(int answer) {
  switch (answer) {
    case mb::Cancel: return QMessageBox::Cancel;
    case mb::Abort: return QMessageBox::Abort;
    case mb::Retry: return QMessageBox::Retry;
    case mb::Ignore: return QMessageBox::Ignore;
    case mb::Yes: return QMessageBox::Yes;
    case mb::No: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

class QtMessageBoxes : public MessageBoxService {
 public:
  int Show(const QString& text, int style, const QString& title) override {
    // The active window becomes the parent, which keeps the box in front of it; with none active
    // the box stands alone.
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    const QString shown = title.isEmpty() ? DefaultMessageTitle() : title;
    box.setWindowTitle(shown.isEmpty() ? QApplication::applicationName() : shown);
    // The icon is compared as a whole value, not bit by bit, because 48 contains the bits of 16
    // and 32: style 4 + 48 + 256 = 308 leaves 48, the warning sign.
    switch (style & 0x70) {
      case mb::Critical: box.setIcon(QMessageBox::Critical); break;
      case mb::Question: box.setIcon(QMessageBox::Question); break;
      case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case mb::Information: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    const std::vector<int> answers = ButtonAnswers(style);
    for (int a : answers) box.addButton(StandardButton(a));
    box.setDefaultButton(StandardButton(DefaultAnswer(style)));
    // Has to precede exec, since changing window flags hides a window that is already shown.
    if (style & mb::SetForeground) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (int a : answers)
      if (StandardButton(a) == clicked) return a;
    // The close box answers like Cancel where there is one, else like OK.
    return answers.size() > 1 ? mb::Cancel : mb::OK;
  }
};

}  // namespace

std::shared_ptr<MessageBoxService> CreateQtMessageBoxService() { return std::make_shared<QtMessageBoxes>(); }

}  // namespace platform
