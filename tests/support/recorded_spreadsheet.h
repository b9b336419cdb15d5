// The spreadsheet program recorded in place of a real one: workbooks are
// saved under a folder of the test's own and their hand-over recorded.
#pragma once

#include <QTemporaryDir>

#include <memory>

#include "platform/process.h"
#include "spreadsheet/application.h"
#include "spreadsheet/print_out.h"

struct RecordedSpreadsheet {
  RecordedSpreadsheet() {
    spreadsheet::SetOutputFolder(dir.path().toStdString());
    platform::SetProcessService(processes);
    spreadsheet::SetSpreadsheetProgram("/opt/office/soffice");
  }
  ~RecordedSpreadsheet() {
    spreadsheet::SetSpreadsheetProgram(std::nullopt);
    platform::SetProcessService(nullptr);
    spreadsheet::SetOutputFolder("");
  }
  QTemporaryDir dir;
  std::shared_ptr<platform::RecordingProcesses> processes = std::make_shared<platform::RecordingProcesses>();
};
