// The standard palette.
#include "platform/spreadsheet/palette.h"

#include <cstdio>

namespace spreadsheet {

namespace {
constexpr std::uint32_t kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
}  // namespace

// Indexes count from 1; one outside 1 to 56 gives 0, the same value as black at index 1.
std::uint32_t PaletteColor(int index) { return index >= 1 && index <= 56 ? kPalette[index - 1] : 0; }

int PaletteIndex(std::uint32_t rgb) {
  // The lowest index wins for a repeated colour: 0x0000FF sits at 5 and 32 and gives 5.
  for (int i = 0; i < 56; ++i)
    if (kPalette[i] == rgb) return i + 1;
  return 0;
}

std::string ArgbText(std::uint32_t rgb) {
  char buf[12];
  // The mask drops bits above the low 24, so the text stays at eight characters: 0x0000FF gives
  // FF0000FF.
  std::snprintf(buf, sizeof buf, "FF%06X", unsigned(rgb & 0xFFFFFF));
  return buf;
}

}  // namespace spreadsheet
