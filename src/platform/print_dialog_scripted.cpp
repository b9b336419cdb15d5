// The scripted printer dialogs of the tests: print to a PDF file or cancel, never blocking.
#include "platform/print_dialog.h"

#include <QPrinter>

#include "platform/printer.h"

namespace platform {

bool ScriptedPrintDialogs::Run(const PrintDialogRequest& request, Printer& printer) {
  requests.push_back(request);
  if (answers_.empty()) {
    failures.push_back("unexpected printer dialog: " + request.title);
    return false;
  }
  const QString file = answers_.front();
  answers_.pop_front();
  if (file.isEmpty()) return false;
  printer.Device().setOutputFormat(QPrinter::PdfFormat);
  printer.Device().setOutputFileName(file);
  return true;
}

}  // namespace platform
