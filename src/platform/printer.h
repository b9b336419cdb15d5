// The printer service: the program's one printer (paper size, orientation
// and a page drawn through the Surface on QPrinter, a real printer or a PDF
// file when the user chooses one) and the printer dialog that sets it up:
// Qt's dialog in the programs, a script in tests.
#pragma once

#include <QRectF>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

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

struct PrintDialogRequest {
  QString title;
  int flags = 0;  // the system's flags; 264 asks for no page numbers
};

class PrintDialogService {
 public:
  virtual ~PrintDialogService() = default;
  // Sets the printer up as the user chose; false when the user cancelled.
  virtual bool Run(const PrintDialogRequest& request, Printer& printer) = 0;
};

PrintDialogService& PrintDialogs();
void SetPrintDialogService(std::shared_ptr<PrintDialogService> service);
std::shared_ptr<PrintDialogService> CreateQtPrintDialogService();

// Answers in order: print to a PDF file, or cancel. A dialog with no answer
// left is recorded as a failure and cancelled; it never blocks.
class ScriptedPrintDialogs : public PrintDialogService {
 public:
  void AnswerPrintToFile(const QString& pdfPath) { answers_.push_back(pdfPath); }
  void AnswerCancel() { answers_.push_back(QString()); }
  bool Run(const PrintDialogRequest& request, Printer& printer) override;

  std::vector<PrintDialogRequest> requests;
  std::vector<QString> failures;
  bool AllSeen() const { return answers_.empty(); }

 private:
  std::deque<QString> answers_;  // empty text: cancel
};

}  // namespace platform
