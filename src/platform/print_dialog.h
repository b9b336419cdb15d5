// The printer dialog that sets the program's printer up: Qt's dialog in the
// programs, a script in tests.
#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace platform {

class Printer;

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
