// The printer dialog on Qt: the service the programs use unless a test installs another.
#include "platform/print_dialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/printer.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

// The page numbers of the system's printer dialog flags.
constexpr int kNoPageNumbers = 0x8;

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

PrintDialogService& PrintDialogs() { return CurrentService<PrintDialogService>(CreateQtPrintDialogService); }

void SetPrintDialogService(std::shared_ptr<PrintDialogService> service) { InstallService(std::move(service)); }
std::shared_ptr<PrintDialogService> CreateQtPrintDialogService() { return std::make_shared<QtPrintDialogs>(); }

}  // namespace platform
