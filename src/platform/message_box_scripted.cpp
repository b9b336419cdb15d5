// The scripted message boxes of the tests: expected texts and answers, never blocking.
#include "platform/message_box.h"

namespace platform {

void ScriptedMessageBoxes::Expect(const QString& text, int answer, const QString& title) {
  expected_.push_back({text, answer, title});
}

int ScriptedMessageBoxes::Show(const QString& text, int style, const QString& title) {
  // Recorded before any check, so the list also holds the boxes that fail.
  shown.push_back({text, style, title});
  const int fallback = (style & 0xF) == mb::OKOnly ? mb::OK : mb::Cancel;
  if (expected_.empty()) {
    failures.push_back("unexpected box: " + text);
    return fallback;
  }
  Expected e = expected_.front();
  // The expectation is used up even on a mismatch, so the next box is compared with the next
  // entry. An expectation without a title accepts any title.
  expected_.pop_front();
  if (e.text != text || (!e.title.isEmpty() && e.title != title)) {
    failures.push_back("expected box \"" + e.text + "\" (" + e.title + ") but got \"" + text + "\" (" +
                       title + ")");
    return fallback;
  }
  return e.answer;
}

}  // namespace platform
