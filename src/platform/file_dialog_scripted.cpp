// The scripted file dialogs of the tests: answers in order, never blocking.
#include "platform/file_dialog.h"

namespace platform {

QString ScriptedFileDialogs::Run(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers_.empty()) {
    failures.push_back("unexpected file dialog: " + request.title);
    return QString();
  }
  QString a = answers_.front();
  answers_.pop_front();
  return a;
}

}  // namespace platform
