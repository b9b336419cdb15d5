// The standard 56-colour palette behind ColorIndex, and the constants the
// programs pass for alignment, borders and automatic colours.
#pragma once

#include <cstdint>

namespace spreadsheet {

namespace xl {
constexpr int ColorIndexAutomatic = -4105, ColorIndexNone = -4142;
constexpr int HAlignGeneral = 1, HAlignLeft = -4131, HAlignCenter = -4108, HAlignRight = -4152, HAlignFill = 5,
              HAlignJustify = -4130, HAlignCenterAcross = 7, HAlignDistributed = -4117;
constexpr int EdgeLeft = 7, EdgeTop = 8, EdgeBottom = 9, EdgeRight = 10, InsideVertical = 11, InsideHorizontal = 12;
constexpr int Left = -4131, Right = -4152, Top = -4160, Bottom = -4107;  // Borders(xlBottom) and the like
constexpr int Continuous = 1, Dash = -4115, Dot = -4118, Double = -4119, DashDot = 4, DashDotDot = 5, LineStyleNone = -4142;
constexpr int Hairline = 1, Thin = 2, Medium = -4138, Thick = 4;
}  // namespace xl

// RGB of palette entry 1..56 (0xRRGGBB); 0 outside.
std::uint32_t PaletteColor(int index);
// The first palette entry with that colour, 0 when none has it.
int PaletteIndex(std::uint32_t rgb);

}  // namespace spreadsheet
