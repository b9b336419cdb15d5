#include "tessaly/store/dxf_colors.h"

namespace CNV {
namespace {

// By ColorIndex 0 to 16. Index 8 is the canvas background, white or black
// by the setting, which DXF colour 7 is as well; the import gives 7 to the
// foreground. 9 to 16 are the DXF colours nearest to their RGB values.
constexpr i16 kDxfOfIndex[17] = {7, 7, 1, 3, 5, 2, 6, 4, 7, 222, 33, 30, 73, 150, 171, 9, 8};

}  // namespace

i16 DxfColorOfIndex(i16 colorIndex) {
  return colorIndex >= 0 && colorIndex <= 16 ? kDxfOfIndex[colorIndex] : 7;
}

i16 ColorIndexOfDxf(i16 color) {
  for (i16 k = 1; k <= 16; ++k)
    if (k != 8 && kDxfOfIndex[k] == color) return k;
  return 1;
}

}  // namespace CNV
