// The printer service: the program's one printer (paper size, orientation
// and a page drawn through the Surface on QPrinter, a real printer or a PDF
// file when the user chooses one).
#pragma once

#include <QRectF>
#include <QString>

#include <memory>

class QPrinter;

namespace platform {

class Surface;

// Paper codes and orientations as the printer interface numbers them.
namespace PaperCode {
constexpr int A3 = 8, A4 = 9, A5 = 11;
}
namespace PrinterOrientation {
constexpr int Portrait = 1, Landscape = 2;
}

class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The device the dialog sets up and the page is drawn on.
  QPrinter& Device();

  // False when the printer refuses the code (an unknown code included).
  bool SetPaperSize(int code);
  bool SetOrientation(int code);

  // The page's drawing model; the first call begins the document. Null when
  // the printer cannot begin it.
  Surface* Page();
  // The part of the paper the page draws on, in millimetres from the paper's
  // top-left corner, exactly as the page's pixels span it.
  QRectF PrintableMillimetres() const;
  // Ends the document: the page goes to the printer or the file. False when
  // no document was begun or the printer reported an error.
  bool EndDoc();

 private:
  std::unique_ptr<QPrinter> device_;
  std::unique_ptr<Surface> page_;
};

// The program's printer; it keeps the dialog's choices from one use to the next.
Printer& ThePrinter();
// A fresh printer (tests).
void ResetPrinter();

}  // namespace platform
