// Dimension lines, dimensions, arrows and leaders as strokes with arrowheads
// and a value text on any output target, and the geometry of their parts.
#pragma once

#include <span>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Kinds 7, 8, 9 and 11 (other kinds draw nothing). The placement is
// overwritten from the kind (an arrow's is its Y3); the line type is the
// caller's business (it has set the device's style). Strokes take
// Cad::Colors(colorIndex), a dimension's value Cad::Colors(valueColorIndex).
void DrawDimension(i16 kind, float x1, float y1, float x2, float y2, float x3, float y3, i16& placement, i16 lineType,
                   i16 colorIndex, i16 valueColorIndex, i16 target);
// The value text of the dimension line D1-D2, never upside down.
void DrawDimensionValue(float x1, float y1, float x2, float y2, i16 colorIndex, i16 target);

// Elements 3 and 4 of xs and ys become the ends of the two extension lines
// (the dimension line's ends when there is no overshoot); nothing is written
// when P3 lies on the line P1-P2 or the arrays hold fewer than 5 elements.
void DimensionLineEnds(float x1, float y1, float x2, float y2, float x3, float y3, std::span<float> xs,
                       std::span<float> ys);
// True when P1 and P2 are less than 1 apart or P3 lies on or left of P1 -> P2.
bool SideOfLine(float x1, float y1, float x2, float y2, float x3, float y3);
// P2 + d along P1 -> P2 (along -x for coincident points), rounded to n decimals unless n is -1.
void TextPosition(float x1, float y1, float x2, float y2, float d, i16 n, float& x, float& y);
// P1 + d along the left normal of P1 -> P2, rounded to n decimals unless n
// is -1; coincident points leave x and y as they were.
void PointAcross(float x1, float y1, float x2, float y2, float d, i16 n, float& x, float& y);

}  // namespace Cad
}  // namespace Tessaly
