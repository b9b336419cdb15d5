// A development workbook brought back: its first sheet read into the figure
// grids, or straight into the figure tables of a drawing run, and the
// write-back of its formula and area sheets into a copy for the user.
#pragma once

#include <string>

#include "tessaly/development/development_run.h"
#include "tessaly/development/workbook_tables.h"

namespace Tessaly {
namespace Helon {

inline constexpr const char* WorkbookFileErrorText = "Excel ファイル名を確認して下さい。";
inline constexpr const char* WorkbookFileErrorTitle = "Excelﾌｧｲﾙｴﾗｰ";
inline constexpr const char* WorkbookTooLongText = "Excel のデータが最大行番号 9999 を超えています。";
inline constexpr const char* WorkbookDoneText = "Excel の処理を終了しました。";

// The first sheet into the grids (figures renumbered, anchored rows on the
// known-point label, measured sides in the odd measured rows). False after
// the message when the file, its size or a row is refused; the grids then
// stay as they were.
bool ImportWorkbook(const std::string& path, FigureGrids& grids);

// Drawing from a workbook: the first sheet's figures drawn (planned, or
// measured when any measured side is given), then the workbook's formula
// and area sheets written back. -1 when the file or the checks stopped it
// (told), else the engine's result as DrawWorkbookTables gives it. The
// window's notice is left in s.Message.
int DrawFromWorkbook(DevelopmentSession& s, const std::string& path);

// The formula and area sheets of the kind of run (3 or 13) rewritten into
// a copy of the workbook at path, saved under the output folder and opened
// for the user; the file at path is never written. The copy's path, "" on
// failure with error saying why.
std::string WriteBackWorkbook(const std::string& path, WorkbookTables& t, int runKind, const UnitAndDecimals& u,
                              std::string& error);

}  // namespace Helon
}  // namespace Tessaly
