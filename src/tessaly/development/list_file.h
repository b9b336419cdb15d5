// The list file temp\helon.tmp: both figure lists, one CP932 value per
// line ended by CR LF, read and written the way the tool keeps them.
#pragma once

#include <string>
#include <string_view>

#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

inline constexpr const char* ListFileName = "temp\\helon.tmp";
inline constexpr const char* ListFileWriteError = "ﾘｽﾄﾌｧｲﾙを保存できませんでした。";

// The file's bytes for the figures the maximum row number names (cells the
// grids do not hold give empty lines).
std::string EncodeFigureList(const FigureGrids& grids);
// Fills the grids from the file's bytes; figures beyond the grids' rows
// and values missing at the end are left out.
void DecodeFigureList(std::string_view bytes, FigureGrids& grids);

// AppPath + the list file. The reader does nothing for a missing or empty
// file; the writer keeps the maximum row number as Helon/maxRow and answers
// false when the file could not be written.
void LoadFigureList(FigureGrids& grids);
bool SaveFigureList(const FigureGrids& grids);
// The writer for closing: a failure is told in a box and the caller goes
// on; false when it was told.
bool SaveFigureListOrReport(const FigureGrids& grids);

}  // namespace Helon
}  // namespace Tessaly
