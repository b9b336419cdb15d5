// The development workbook: the input sheet "入力データ", the area sheet
// "求積表" in its planned and measured forms, and the export of both lists
// into a new workbook of the three sheets, handed to the user unsaved.
#pragma once

#include <string>

#include "spreadsheet/workbook.h"
#include "tessaly/development/development_style.h"
#include "tessaly/development/workbook_tables.h"

namespace Tessaly {
namespace Helon {

enum class WorkbookKind { Planned = 1, Measured = 2 };

void WriteInputSheet(spreadsheet::Worksheet& sheet, const WorkbookTables& t);
// Read the areas the formula sheet of the same kind left in table column 9.
void WritePlannedAreaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u);
void WriteMeasuredAreaSheet(spreadsheet::Worksheet& sheet, WorkbookTables& t, const UnitAndDecimals& u);

// The three sheets into `book`'s positions 1 to 3, missing ones added after
// the last; a refused call ends only the sheet it was made for.
// A sheet the tool writes prints one page wide, as many pages tall as it takes.
void PrintOnePageWide(spreadsheet::Worksheet& sheet);

void WriteWorkbook(spreadsheet::Workbook& book, WorkbookTables& t, WorkbookKind kind, const UnitAndDecimals& u);

// Workbooks handed to the user go to the program folder's Temp.
void UseProgramTemp();

// The whole export: nothing when the guard finds a handed-over workbook
// still open; else the workbook is written, saved under the output folder
// and opened for the user. The path written ("" when none); error names
// what failed.
std::string ExportToExcel(const FigureGrids& grids, WorkbookKind kind, const UnitAndDecimals& u, std::string& error);

}  // namespace Helon
}  // namespace Tessaly
