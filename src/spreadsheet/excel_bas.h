// Module ExcelBas: the helpers the Excel exchanges of the development tool,
// the as-built report and the quantity sheet share.
#pragma once

#include <string>

namespace spreadsheet {
class Workbook;
class Worksheet;
}  // namespace spreadsheet

namespace ExcelBas {

// The guard before an Excel exchange. Nothing here ever closes or ends the
// user's spreadsheet program: when a workbook this layer hands over is
// still open in one (its lock file stands in the output folder and the
// program that wrote it still runs), the user
// is told to close it and the answer is true, so the caller writes nothing
// this time; otherwise false.
bool CloseRunningExcel();

// Deletes the block from A1 to the last used column of row 1 and the last
// used row of column A (two empty cells in a row end a scan); a sheet
// whose A1 and B1 are empty is left alone. Refusals reach the caller.
void ClearUsedRange(spreadsheet::Workbook* workbook, spreadsheet::Worksheet& sheet);

// True when the file can be opened for reading.
bool FileExists(const std::string& path);

}  // namespace ExcelBas
