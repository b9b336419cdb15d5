// The printer dialog on Qt: the service the programs use unless a test installs another.
#include "platform/print_dialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/printer.h"

namespace platform {
namespace {

// The page numbers of the system's printer dialog flags.
constexpr int kNoPageNumbers = 0x8;

std::shared_ptr<PrintDialogService>& CurrentDialogs() {
  static std::shared_ptr<PrintDialogService> service;
  return service;
}

class QtPrintDialogs : public PrintDialogService {
 public:
  bool Run(const PrintDialogRequest& request, Printer& printer) override {
    QPrintDialog dialog(&printer.Device(), QApplication::activeWindow());
    dialog.setWindowTitle(request.title);
    if (request.flags & kNoPageNumbers) dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
  }
};

}  // namespace

PrintDialogService& PrintDialogs() {
  auto& s = CurrentDialogs();
  if (!s) s = CreateQtPrintDialogService();
  return *s;
}

void SetPrintDialogService(std::shared_ptr<PrintDialogService> service) { CurrentDialogs() = std::move(service); }
std::shared_ptr<PrintDialogService> CreateQtPrintDialogService() { return std::make_shared<QtPrintDialogs>(); }

}  // namespace platform
