#include "tessaly/store/dxf_colors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {
namespace {

struct Rgb3 {
  int r = 0, g = 0, b = 0;
};

Rgb3 Split(std::uint32_t c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

int Distance(Rgb3 a, Rgb3 b) { return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b); }

// The RGB value of a DXF colour number 1 to 255 in the standard colour table:
// 1 to 9 named colours and greys, 10 to 249 24 hues in steps of 15 degrees,
// each at five brightnesses, full and half saturated, 250 to 255 greys.
Rgb3 DxfRgb(int n) {
  static constexpr Rgb3 kFirst[10] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                      {0, 255, 255},   {0, 0, 255},   {255, 0, 255}, {255, 255, 255},
                                      {128, 128, 128}, {192, 192, 192}};
  static constexpr int kGreys[6] = {51, 80, 105, 130, 190, 255};
  if (n < 10) return kFirst[n < 0 ? 0 : n];
  if (n >= 250) return {kGreys[n - 250], kGreys[n - 250], kGreys[n - 250]};
  static constexpr double kBright[5] = {255, 165, 127, 76, 38};
  const int hue = (n / 10 - 1) * 15, step = n % 10;
  const double top = kBright[step / 2], low = step % 2 ? top / 2 : 0;
  const double f = (hue % 60) / 60.0, up = low + (top - low) * f, down = top - (top - low) * f;
  double c[3];
  switch (hue / 60) {
    case 0: c[0] = top, c[1] = up, c[2] = low; break;
    case 1: c[0] = down, c[1] = top, c[2] = low; break;
    case 2: c[0] = low, c[1] = top, c[2] = up; break;
    case 3: c[0] = low, c[1] = down, c[2] = top; break;
    case 4: c[0] = up, c[1] = low, c[2] = top; break;
    default: c[0] = top, c[1] = low, c[2] = down; break;
  }
  return {int(c[0]), int(c[1]), int(c[2])};
}

// The foreground and DXF colour 7 stand for black on white and white on black.
int ForegroundDistance(Rgb3 c) { return std::min(Distance(c, {0, 0, 0}), Distance(c, {255, 255, 255})); }

// The editor's first seven entries are the DXF colours of the same names.
constexpr i16 kNamed[8] = {0, 7, 1, 3, 5, 2, 6, 4};

// By ColorIndex 0 to 16: 1 to 7 their named DXF colours, 9 to 16 the DXF
// colour nearest by RGB (never 7, the foreground); 0, 8 (the canvas
// background, which DXF colour 7 is as well) and the foreground 7.
const std::array<i16, 17>& DxfOfIndex() {
  static const std::array<i16, 17> table = [] {
    std::array<i16, 17> t{};
    t.fill(7);
    for (int k = 1; k <= 7; ++k) t[std::size_t(k)] = kNamed[k];
    for (int k = 9; k <= 16; ++k) {
      const Rgb3 c = Split(Cad::FixedPaletteColor(k));
      int best = std::numeric_limits<int>::max();
      for (int n = 1; n <= 255; ++n)
        if (n != 7 && Distance(DxfRgb(n), c) < best) best = Distance(DxfRgb(n), c), t[std::size_t(k)] = i16(n);
    }
    return t;
  }();
  return table;
}

// By DXF colour 0 to 256: the entry the export gives that number, else the
// palette entry nearest by RGB; BYBLOCK 0 and BYLAYER 256 the foreground.
const std::array<i16, 257>& IndexOfDxf() {
  static const std::array<i16, 257> table = [] {
    std::array<i16, 257> t{};
    t.fill(1);
    for (int n = 1; n <= 255; ++n) {
      const Rgb3 c = DxfRgb(n);
      int best = ForegroundDistance(c);
      for (int k = 2; k <= 16; ++k)
        if (k != 8 && Distance(Split(Cad::FixedPaletteColor(k)), c) < best)
          best = Distance(Split(Cad::FixedPaletteColor(k)), c), t[std::size_t(n)] = i16(k);
    }
    for (int k = 16; k >= 1; --k)
      if (k != 8) t[std::size_t(DxfOfIndex()[std::size_t(k)])] = i16(k);
    return t;
  }();
  return table;
}

}  // namespace

i16 DxfColorOfIndex(i16 colorIndex) {
  return colorIndex >= 0 && colorIndex <= 16 ? DxfOfIndex()[std::size_t(colorIndex)] : 7;
}

i16 ColorIndexOfDxf(i16 color) { return color >= 0 && color <= 256 ? IndexOfDxf()[std::size_t(color)] : 1; }

}  // namespace CNV
}  // namespace Tessaly
