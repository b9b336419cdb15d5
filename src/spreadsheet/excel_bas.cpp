// The Excel helpers.
#include "spreadsheet/excel_bas.h"

#include <QString>

#include <filesystem>
#include <fstream>

#include "common/path_util.h"
#include "platform/message_box.h"
#include "spreadsheet/application.h"
#include "spreadsheet/lock_owner.h"
#include "spreadsheet/workbook.h"

namespace ExcelBas {

// Guards and small file and sheet helpers around workbook exchanges. CloseRunningExcel reads the
// output folder's lock files, takes the workbook name out of each and asks LockOwnerLives whether
// the program behind it still runs. The helpers share no state, and a missing folder counts as
// nothing open.
bool CloseRunningExcel() {
  namespace fs = std::filesystem;
  const std::string folder = pathutil::Resolve(spreadsheet::OutputFolder());
  std::error_code ec;
  bool open = false;
  if (!folder.empty() && fs::is_directory(folder, ec)) {
    // The lock files themselves: the workbook may be gone while its program still holds it.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      std::string name = entry.path().filename().string();
      // Seven characters of prefix and the closing # go: ".~lock.a.xlsx#" has 14 characters, and
      // the 6 from position 7 are "a.xlsx".
      if (name.rfind(".~lock.", 0) == 0 && name.back() == '#') name = name.substr(7, name.size() - 8);
      else if (name.rfind("~$", 0) == 0) name = name.substr(2);
      else continue;
      if (pathutil::ExtensionOf(name) == ".xlsx" && spreadsheet::LockOwnerLives(entry.path().string())) open = true;
    }
  }
  if (!open) return false;
  platform::MsgBox(QString::fromUtf8("Excelを閉じてから、行ってください。"),
                   platform::mb::Exclamation | platform::mb::SetForeground, QString::fromUtf8("Excelの起動チェック"));
  return true;
}

void ClearUsedRange(spreadsheet::Workbook*, spreadsheet::Worksheet& sheet) {
  auto filled = [&](int row, int col) { return !sheet.Cells(row, col).GetValue().IsEmpty(); };
  int lastCol = 0;
  // One empty cell is bridged when the next is filled: with only A1, B1 and D1 filled the scan
  // passes C1 and stops at E1, so lastCol is 4.
  for (int c = 1; c + 1 <= spreadsheet::MaxColumns && (filled(1, c) || filled(1, c + 1)); ++c) lastCol = c;
  int lastRow = 0;
  for (int r = 1; r + 1 <= spreadsheet::MaxRows && (filled(r, 1) || filled(r + 1, 1)); ++r) lastRow = r;
  if (lastRow < 1 || lastCol < 1) return;
  sheet.GetRange("A1:" + spreadsheet::ColumnName(lastCol) + std::to_string(lastRow)).Delete();
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  const std::string native = pathutil::Resolve(path);
  std::error_code ec;
  // Only regular files count, so a folder of that name answers false before anything is opened.
  if (!std::filesystem::is_regular_file(native, ec)) return false;
  std::ifstream in(native, std::ios::binary);
  return in.is_open();
}

}  // namespace ExcelBas
