// The spreadsheet session the programs drive as "Excel.Application": its
// workbooks, the active one, the Visible and DisplayAlerts flags. There is
// no outside program behind it; "visible" means that Release hands the
// workbooks to the user: each is saved under the output folder (the
// program folder's Temp) and opened with the desktop's spreadsheet program.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/workbook.h"

namespace spreadsheet {

// Where handed-over workbooks are written (AppPath & "Temp"); the programs
// set it at start-up, tests point it at a temporary folder.
const std::string& OutputFolder();
void SetOutputFolder(std::string folder);

// The file a program that opened path holds while it has it open:
// LibreOffice's ".~lock.NAME#" or Excel's "~$NAME" beside it, while the
// program that wrote it may still run.
bool IsOpenInSpreadsheetProgram(const std::string& path);

// The new file of folder a workbook is handed over in, created empty so
// that nothing else takes it: STEM.xlsx, else the first free one after it,
// "Book2.xlsx", "Book3.xlsx"... for a new workbook's "Book1", "STEM (2).xlsx",
// "STEM (3).xlsx"... for any other. A file that exists or that a spreadsheet
// program holds is never reused, so an earlier hand-over the user may still
// read is never overwritten. Empty when nothing could be created.
std::string ClaimHandOverPath(const std::string& folder, const std::string& stem, bool newWorkbook);

class Application {
 public:
  Application();
  ~Application();

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool DisplayAlerts() const { return displayAlerts_; }
  void SetDisplayAlerts(bool on) { displayAlerts_ = on; }

  // Workbooks.Add: a new workbook, made active.
  Workbook& WorkbooksAdd();
  // Workbooks.Open: a template gives a new unsaved workbook based on it
  // (named after it with a number), a workbook file a copy in memory.
  // Refused with the reason when the file cannot be read.
  Workbook& WorkbooksOpen(const std::string& path);
  int WorkbookCount() const { return int(books_.size()); }
  Workbook& Workbooks(int position);
  Workbook* ActiveWorkbook() { return active_; }

  // ActiveWorkbook.Close: dropped without saving.
  void CloseWorkbook(Workbook& book);
  // Quit: every workbook dropped without saving.
  void Quit();

  // When visible: each workbook saved under OutputFolder in a new file
  // (ClaimHandOverPath) and opened for the user. The paths written; error
  // names what failed.
  std::vector<std::string> Release(std::string& error);

 private:
  std::vector<std::unique_ptr<Workbook>> books_;
  Workbook* active_ = nullptr;
  bool visible_ = false;
  bool displayAlerts_ = true;
  int newBooks_ = 0;
  std::vector<const Workbook*> added_;
  std::map<std::string, int> templateUses_;
};

}  // namespace spreadsheet
