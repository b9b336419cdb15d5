// Printing a worksheet through the installed spreadsheet program
// (LibreOffice run headless with a profile of its own): to the default or
// a named printer, or into a PDF file.
#pragma once

#include <optional>
#include <string>

namespace spreadsheet {

struct PrintTarget {
  std::string printer;  // "" for the default printer
  std::string pdfFile;  // set: a PDF file instead of a printer
};

// The program's path; "" when none is installed. Tests put another in
// its place (nullopt looks on the path again).
std::string SpreadsheetProgram();
void SetSpreadsheetProgram(std::optional<std::string> path);

// What the user is told when there is nothing to print with, no printer
// to print to, or the program did not print.
extern const char* const kNoSpreadsheetProgram;
extern const char* const kNoPrinter;
extern const char* const kPrintFailed;

}  // namespace spreadsheet
