// Worksheet.PrintOut: the workbook is written with only that sheet shown
// and handed to the spreadsheet program's print or PDF command, whose end
// tells whether it printed.
#include "spreadsheet/print_out.h"

#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <filesystem>

#include "common/path_util.h"
#include "platform/process.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {
std::optional<std::string>& ProgramOverride() {
  static std::optional<std::string> program;
  return program;
}
}  // namespace

const char* const kNoPrinter = "印刷できるプリンタがありません。";
const char* const kPrintFailed = "表計算ソフトで印刷できませんでした。";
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
  for (int n = 2; target.pdfFile.empty() && fs::exists(file, ec); ++n) file = folder / (stem + std::to_string(n) + ".xlsx");

  if (target.pdfFile.empty() && !platform::Processes().PrinterInstalled(QString::fromStdString(target.printer)))
    return {false, kNoPrinter};

  // Only this sheet prints: the others are hidden in the copy written, and
  // their print areas left out of it, which would make them print all the same.
  std::vector<std::string> states;
  for (auto& s : book_.sheets_) states.push_back(s->state_);
  Worksheet* active = book_.active_;
  for (auto& s : book_.sheets_) s->state_ = s.get() == this ? "" : "hidden";
  book_.active_ = this;
  const auto names = book_.names_;
  std::erase_if(book_.names_, [&](const Workbook::DefinedName& n) { return n.local && n.local != this && n.name == "_xlnm.Print_Area"; });
  std::string error;
  const bool saved = book_.Save(file.string(), error);
  for (size_t i = 0; i < states.size(); ++i) book_.sheets_[i]->state_ = states[i];
  book_.active_ = active;
  book_.names_ = names;
  if (!saved) return {false, error};

  QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(QString::fromStdString((out / "print-profile").string())).toString(),
                   "--headless", "--norestore", "--nologo"};
  fs::path pdf;
  std::optional<fs::file_time_type> pdfBefore;
  if (!target.pdfFile.empty()) {
    pdf = fs::path(pathutil::Resolve(target.pdfFile));
    if (fs::exists(pdf, ec)) pdfBefore = fs::last_write_time(pdf, ec);
    args << "--convert-to" << "pdf" << "--outdir" << QString::fromStdString(pdf.parent_path().string());
  } else if (!target.printer.empty()) {
    args << "--pt" << QString::fromStdString(target.printer);
  } else {
    args << "-p";
  }
  args << QString::fromStdString(file.string());
  const auto run = platform::Processes().RunToEnd(QString::fromStdString(program), args, QString::fromStdString(folder.string()));
  if (!run.started) return {false, "cannot start " + program};
  if (!run.waited) return {};
  if (run.exitCode != 0) return {false, kPrintFailed};
  // The program may end well without having written anything.
  if (!pdf.empty() && (!fs::exists(pdf, ec) || (pdfBefore && fs::last_write_time(pdf, ec) == *pdfBefore)))
    return {false, kPrintFailed};
  return {};
}

}  // namespace spreadsheet
