// Worksheet.PrintOut: the workbook is written with only that sheet shown
// and handed to the spreadsheet program's print or PDF command.
#include "platform/spreadsheet/print_out.h"

#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <filesystem>

#include "common/path_util.h"
#include "platform/process.h"
#include "platform/spreadsheet/application.h"
#include "platform/spreadsheet/workbook.h"

namespace spreadsheet {

namespace {
// An engaged but empty override still counts: SpreadsheetProgram returns it without searching the
// path, and PrintOut then fails with kNoSpreadsheetProgram. Only nullopt brings the search back.
std::optional<std::string>& ProgramOverride() {
  static std::optional<std::string> program;
  return program;
}
}  // namespace

const char* const kNoSpreadsheetProgram =
    "印刷には表計算ソフト (LibreOffice) が必要ですが、インストールされていません。";

std::string SpreadsheetProgram() {
  if (ProgramOverride()) return *ProgramOverride();
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found.toStdString();
  }
  return {};
}

void SetSpreadsheetProgram(std::optional<std::string> path) { ProgramOverride() = std::move(path); }

Outcome Worksheet::PrintOut(const PrintTarget& target) {
  const std::string program = SpreadsheetProgram();
  if (program.empty()) return {false, kNoSpreadsheetProgram};
  namespace fs = std::filesystem;
  const fs::path out(pathutil::Resolve(OutputFolder().empty() ? fs::temp_directory_path().string() : OutputFolder()));
  const fs::path folder = out / "print";
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The PDF is named after the workbook the program converts.
  std::string stem = target.pdfFile.empty() ? "print" : fs::path(target.pdfFile).stem().string();
  fs::path file = folder / (stem + ".xlsx");
  // Without a PDF name, the first free name is taken: print.xlsx, then print2.xlsx, print3.xlsx.
  // An earlier job runs detached and may still be reading its workbook.
  for (int n = 2; target.pdfFile.empty() && fs::exists(file, ec); ++n) file = folder / (stem + std::to_string(n) + ".xlsx");

  // Only this sheet prints: the others are hidden in the copy written.
  std::vector<std::string> states;
  for (auto& s : book_.sheets_) states.push_back(s->state_);
  Worksheet* active = book_.active_;
  // The printed sheet's own state is cleared too, so a hidden sheet can be printed.
  for (auto& s : book_.sheets_) s->state_ = s.get() == this ? "" : "hidden";
  book_.active_ = this;
  std::string error;
  const bool saved = book_.Save(file.string(), error);
  // States go back by position, before the result of Save is checked, so a failed save also leaves
  // the open workbook as it was.
  for (size_t i = 0; i < states.size(); ++i) book_.sheets_[i]->state_ = states[i];
  book_.active_ = active;
  if (!saved) return {false, error};

  // A profile of its own keeps this run apart from a LibreOffice the user already has open, which
  // would otherwise be handed the command.
  QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(QString::fromStdString((out / "print-profile").string())).toString(),
                   "--headless", "--norestore", "--nologo"};
  if (!target.pdfFile.empty()) {
    const fs::path pdf(pathutil::Resolve(target.pdfFile));
    // Only the folder is passed: for /a/report.pdf the input is report.xlsx and the converter
    // writes report.pdf into /a.
    args << "--convert-to" << "pdf" << "--outdir" << QString::fromStdString(pdf.parent_path().string());
  } else if (!target.printer.empty()) {
    args << "--pt" << QString::fromStdString(target.printer);
  } else {
    args << "-p";
  }
  args << QString::fromStdString(file.string());
  // Success means only that the program started. The workbook stays on disk because it is read
  // after this returns.
  if (!platform::Processes().StartDetached(QString::fromStdString(program), args, QString::fromStdString(folder.string())))
    return {false, "cannot start " + program};
  return {};
}

}  // namespace spreadsheet
