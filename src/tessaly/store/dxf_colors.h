// The editor's palette and the DXF colour numbers of the same colours: one
// table, read one way by the export and the other way by the import.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

// The DXF colour number of a ColorIndex: the foreground (and the background,
// and any index outside the palette) 7, red 1, yellow 2, green 3, cyan 4,
// blue 5, magenta 6, the other entries the DXF colour nearest to their RGB
// value (the least sum of squared differences). Never 0
// (BYBLOCK) or 256 (BYLAYER).
i16 DxfColorOfIndex(i16 colorIndex);

// The ColorIndex of a DXF colour number: the palette entry that the export
// gives that number; for another of the 255 colours the entry nearest to
// its RGB value by the same measure (the foreground standing for black and
// white alike); the foreground 1 for BYBLOCK, BYLAYER and every other number.
i16 ColorIndexOfDxf(i16 color);

}  // namespace CNV
}  // namespace Tessaly
