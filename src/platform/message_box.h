// Message boxes: the Qt dialog in the programs, a script of expected boxes in
// tests, the text on standard error for a tool without windows.
#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace platform {

// Button sets, icons and answers as the system's code names them.
namespace mb {
constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
constexpr int DefaultButton2 = 256, DefaultButton3 = 512, SetForeground = 0x10000;
constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace mb

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  virtual int Show(const QString& text, int style, const QString& title) = 0;
};

// The answers of a style's buttons in their order, and the one its default
// button gives.
std::vector<int> ButtonAnswers(int style);
int DefaultAnswer(int style);

// The service in use; the programs install the Qt one at start, tests a
// script. Until then a box is written to standard error and answered with
// its default button, so that a tool without windows never loads them.
MessageBoxService& MessageBoxes();
void SetMessageBoxService(std::shared_ptr<MessageBoxService> service);
std::shared_ptr<MessageBoxService> CreateQtMessageBoxService();

// The title of a box shown without one (the program's or edition's name).
// Not the application display name: Qt would append that to every caption.
void SetDefaultMessageTitle(const QString& title);
const QString& DefaultMessageTitle();

inline int MsgBox(const QString& text, int style = mb::OKOnly, const QString& title = QString()) {
  return MessageBoxes().Show(text, style, title);
}

// Expected boxes in order; each answers with its given result. A box that
// was not expected (or whose text differs) is recorded as a failure and
// answered with Cancel (or OK for an OK-only box); it never blocks.
class ScriptedMessageBoxes : public MessageBoxService {
 public:
  struct Shown {
    QString text;
    int style;
    QString title;
  };
  void Expect(const QString& text, int answer = mb::OK, const QString& title = QString());
  int Show(const QString& text, int style, const QString& title) override;

  std::vector<Shown> shown;
  std::vector<QString> failures;
  bool AllSeen() const { return expected_.empty(); }

 private:
  struct Expected {
    QString text;
    int answer;
    QString title;
  };
  std::deque<Expected> expected_;
};

}  // namespace platform
