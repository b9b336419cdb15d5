// The quantity sheet's workbook: sheet 1 of the template filled with the
// names, lengths, quantities and display formulas, and the figure picture
// "豆図" put where the template's first shape stood.
#pragma once

#include <string>
#include <string_view>

#include "kaltrin/store/hand_back_files.h"
#include "spreadsheet/application.h"
#include "spreadsheet/print_out.h"
#include "spreadsheet/refused.h"

namespace Kaltrin {
// The name of the figure picture on the sheet.
inline constexpr const char* FigurePictureName = "豆図";

// Fills the sheet; figureEmf is the figure's metafile with the box values
// written on it. A template call refused ends it with the reason.
spreadsheet::Outcome FillQuantitySheet(spreadsheet::Worksheet& sheet, const ListTable& table, std::string_view figureEmf);

// The export: the template opened in a visible session, filled and handed
// to the user (saved under the output folder and opened).
spreadsheet::Outcome ExportQuantityWorkbook(spreadsheet::Application& app, const std::string& templatePath,
                                            const ListTable& table, std::string_view figureEmf);
// The print: filled in a session of its own, printed, dropped unsaved.
spreadsheet::Outcome PrintQuantityWorkbook(const std::string& templatePath, const ListTable& table,
                                           std::string_view figureEmf, const spreadsheet::PrintTarget& target = {});
}  // namespace Kaltrin
