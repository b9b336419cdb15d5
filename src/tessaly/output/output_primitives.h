// The figure primitives: each draws its figure on whichever output target it
// is given (canvas, preview, sketch, metafile, printer, DXF), so that every
// device shows the same geometry; and the colour rule of paper-like devices.
#pragma once

#include <cstdint>

#include "tessaly/output/dimension_output.h"
#include "tessaly/output/output_targets.h"
#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Coordinates are world units; colours RGB with red in the low byte. The
// caller has set the device's line style and width.
void OutLine(float x1, float y1, float x2, float y2, std::uint32_t color, i16 target);
// The rectangle on the base line P1-P2 reaching w along its left normal
// (a negative w: its right); nothing for a base line 0.01 long or shorter.
void OutBand(float x1, float y1, float x2, float y2, float w, std::uint32_t color, i16 target);
void OutCircle(float x, float y, float r, std::uint32_t color, i16 target);
// The arc from P1 through P2 to P3; nothing when the points make no circle.
void OutArc3P(float x1, float y1, float x2, float y2, float x3, float y3, std::uint32_t color, i16 target);
// Counter-clockwise from start to end, in degrees.
void OutArc(float x, float y, float r, float startDeg, float endDeg, std::uint32_t color, i16 target);
// Radius r is the vertical semi-axis for an aspect above 1, else the
// horizontal one; rotation in radians counter-clockwise.
void OutEllipse(float x, float y, float r, float aspect, float rotation, std::uint32_t color, i16 target);

// The colour of an entity on the preview, the sketch, the metafile and the
// printer: the foreground (index 1) is black whatever the canvas background;
// black for an index outside the table.
std::uint32_t OutputColor(i16 index);
// The colour of an entity's colour index on the target: the canvas takes
// the table as it stands (an index outside it as its nearer end), the other
// devices the output colour.
std::uint32_t EntityColor(i16 index, i16 target);

}  // namespace Cad
}  // namespace Tessaly
