// The message boxes on Qt: the service the programs use unless a test installs another.
#include <QApplication>
#include <QMessageBox>

#include "platform/message_box.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

class QtMessageBoxes : public MessageBoxService {
 public:
  int Show(const QString& text, int style, const QString& title) override {
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    switch (style & 0x70) {
      case mb::Critical: box.setIcon(QMessageBox::Critical); break;
      case mb::Question: box.setIcon(QMessageBox::Question); break;
      case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case mb::Information: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct B {
      QMessageBox::StandardButton button;
      int answer;
    };
    std::vector<B> buttons;
    switch (style & 0xF) {
      case mb::OKCancel: buttons = {{QMessageBox::Ok, mb::OK}, {QMessageBox::Cancel, mb::Cancel}}; break;
      case mb::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, mb::Abort}, {QMessageBox::Retry, mb::Retry}, {QMessageBox::Ignore, mb::Ignore}};
        break;
      case mb::YesNoCancel:
        buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}, {QMessageBox::Cancel, mb::Cancel}};
        break;
      case mb::YesNo: buttons = {{QMessageBox::Yes, mb::Yes}, {QMessageBox::No, mb::No}}; break;
      case mb::RetryCancel: buttons = {{QMessageBox::Retry, mb::Retry}, {QMessageBox::Cancel, mb::Cancel}}; break;
      default: buttons = {{QMessageBox::Ok, mb::OK}}; break;
    }
    for (const B& b : buttons) box.addButton(b.button);
    int def = (style & mb::DefaultButton3) ? 2 : (style & mb::DefaultButton2) ? 1 : 0;
    if (def < static_cast<int>(buttons.size())) box.setDefaultButton(buttons[def].button);
    if (style & mb::SetForeground) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const B& b : buttons)
      if (b.button == clicked) return b.answer;
    // The close box answers like Cancel where there is one, else like OK.
    return buttons.size() > 1 ? mb::Cancel : mb::OK;
  }
};

}  // namespace

MessageBoxService& MessageBoxes() { return CurrentService<MessageBoxService>(CreateQtMessageBoxService); }

void SetMessageBoxService(std::shared_ptr<MessageBoxService> service) { InstallService(std::move(service)); }
std::shared_ptr<MessageBoxService> CreateQtMessageBoxService() { return std::make_shared<QtMessageBoxes>(); }

}  // namespace platform
