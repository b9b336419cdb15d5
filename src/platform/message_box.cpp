// The message box service in use and the buttons of a box's style.
#include <cstdio>

#include "platform/message_box.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

class TextMessageBoxes : public MessageBoxService {
 public:
  int Show(const QString& text, int style, const QString& title) override {
    std::fprintf(stderr, "%s%s%s\n", qUtf8Printable(title), title.isEmpty() ? "" : ": ", qUtf8Printable(text));
    return DefaultAnswer(style);
  }
};

std::shared_ptr<MessageBoxService> CreateTextMessageBoxService() { return std::make_shared<TextMessageBoxes>(); }

}  // namespace

std::vector<int> ButtonAnswers(int style) {
  // The low four bits hold the button set, so icon and default-button bits do not disturb it: 4 +
  // 32 + 256 = 292 leaves 4, Yes and No. An unlisted set gives a lone OK.
  switch (style & 0xF) {
    case mb::OKCancel: return {mb::OK, mb::Cancel};
    case mb::AbortRetryIgnore: return {mb::Abort, mb::Retry, mb::Ignore};
    case mb::YesNoCancel: return {mb::Yes, mb::No, mb::Cancel};
    case mb::YesNo: return {mb::Yes, mb::No};
    case mb::RetryCancel: return {mb::Retry, mb::Cancel};
    default: return {mb::OK};
  }
}

int DefaultAnswer(int style) {
  const std::vector<int> answers = ButtonAnswers(style);
  // The third button wins if both bits are set. Style 292 gives index 1, so the answer is No; an
  // index past the last button, such as the third of a Yes/No box, falls back to the first.
  const std::size_t def = (style & mb::DefaultButton3) ? 2 : (style & mb::DefaultButton2) ? 1 : 0;
  return def < answers.size() ? answers[def] : answers.front();
}

MessageBoxService& MessageBoxes() { return CurrentService<MessageBoxService>(CreateTextMessageBoxService); }

void SetMessageBoxService(std::shared_ptr<MessageBoxService> service) { InstallService(std::move(service)); }

namespace {
QString& MessageTitle() {
  // Built at first use, so the title can be set even while other static objects are still being
  // constructed.
  static QString title;
  return title;
}
}  // namespace

void SetDefaultMessageTitle(const QString& title) { MessageTitle() = title; }
const QString& DefaultMessageTitle() { return MessageTitle(); }

}  // namespace platform
