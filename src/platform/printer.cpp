#include "platform/printer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/surface.h"

namespace platform {
namespace {

// The page numbers of the system's printer dialog flags.
constexpr int kNoPageNumbers = 0x8;

std::unique_ptr<Printer>& CurrentPrinter() {
  static std::unique_ptr<Printer> printer;
  return printer;
}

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

// Printer pixels, as the drawings' pen widths count them.
Printer::Printer() : device_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

Printer::~Printer() {
  page_.reset();
  device_.reset();
}

QPrinter& Printer::Device() { return *device_; }

bool Printer::SetPaperSize(int code) {
  QPageSize::PageSizeId id;
  switch (code) {
    case PaperCode::A3: id = QPageSize::A3; break;
    case PaperCode::A4: id = QPageSize::A4; break;
    case PaperCode::A5: id = QPageSize::A5; break;
    default: return false;
  }
  return device_->setPageSize(QPageSize(id));
}

bool Printer::SetOrientation(int code) {
  if (code != PrinterOrientation::Portrait && code != PrinterOrientation::Landscape) return false;
  return device_->setPageOrientation(code == PrinterOrientation::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
}

Surface* Printer::Page() {
  if (page_) return page_.get();
  page_ = std::make_unique<Surface>(device_.get());
  // The surface begins its painter on the device: that is the document.
  if (!device_->paintingActive()) page_.reset();
  return page_.get();
}

QRectF Printer::PrintableMillimetres() const {
  // The page's pixels, not the layout's rounded millimetres, decide where a
  // drawn figure lands.
  const double mmPerPixelX = 25.4 / device_->logicalDpiX(), mmPerPixelY = 25.4 / device_->logicalDpiY();
  const QRectF area = device_->pageRect(QPrinter::DevicePixel);
  return QRectF(area.left() * mmPerPixelX, area.top() * mmPerPixelY, device_->width() * mmPerPixelX,
                device_->height() * mmPerPixelY);
}

bool Printer::EndDoc() {
  if (!page_) return false;
  page_.reset();
  return device_->printerState() != QPrinter::Error;
}

Printer& ThePrinter() {
  auto& p = CurrentPrinter();
  if (!p) {
    // The printer's plug-in goes with the application: the printer must go first.
    static const bool cleanedUp = (qAddPostRoutine(ResetPrinter), true);
    (void)cleanedUp;
    p = std::make_unique<Printer>();
  }
  return *p;
}

void ResetPrinter() { CurrentPrinter().reset(); }

PrintDialogService& PrintDialogs() {
  auto& s = CurrentDialogs();
  if (!s) s = CreateQtPrintDialogService();
  return *s;
}

void SetPrintDialogService(std::shared_ptr<PrintDialogService> service) { CurrentDialogs() = std::move(service); }
std::shared_ptr<PrintDialogService> CreateQtPrintDialogService() { return std::make_shared<QtPrintDialogs>(); }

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
