// What every harness shares: a private program folder and settings file,
// message boxes and file dialogs that answer at once, the Qt application
// on the offscreen platform, and the editor's windows for the harnesses
// that read into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The program folder (ending with its separator), made on the first call
// together with the Qt application and the answering services.
const std::string& ProgramFolder();
// A file under the program folder (its folders made), written with the
// bytes; its native path.
std::string WriteFile(const std::string& relative, std::string_view bytes);
// A small workbook written by the spreadsheet layer (values, a text,
// formulas across two sheets), made on the first call; its native path.
const std::string& SmallWorkbookPath();
// The main window loaded, as the editor starts.
void StartEditor();
// The open drawing closed unasked, its window deleted at once: a harness
// has no event loop to delete it later.
void CloseDrawing();

}  // namespace fuzz
