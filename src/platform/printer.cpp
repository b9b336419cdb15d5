#include "platform/printer.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrinter>

#include "platform/surface.h"

namespace platform {
namespace {

std::unique_ptr<Printer>& CurrentPrinter() {
  static std::unique_ptr<Printer> printer;
  return printer;
}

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

}  // namespace platform
