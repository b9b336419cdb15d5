// The routines of module Cad that Kaltrin is built with as well: the end
// marker of stored texts, the font name of a font field and the direction
// of a vector.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Cad {

// The text before the first "null" (compared exactly); the text unchanged
// when it is empty or holds no "null".
std::string StripTextMarker(std::string_view text);

// The font name of a stored font field: before the first "/", trailing blanks removed.
std::string FontNamePart(std::string_view field);

// The clockwise angle of (dx, dy) from +x (the counter-clockwise angle of
// (dx, -dy)) in radians, 0 up to 2 pi.
float AngleRad(float dx, float dy);

// The counter-clockwise angle of (dx, dy) in degrees, 0 up to 360, rounded
// to n decimals unless n is -1.
float AngleDeg(float dx, float dy, std::int16_t n);

}  // namespace Cad
