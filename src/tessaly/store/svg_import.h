// The reader of the SVG files the DWG converter writes: one element a line,
// polylines, circles, path arcs and matrix-placed texts into the store.
#pragma once

#include <cstdint>
#include <string>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

inline constexpr const char* SvgRefusedMessage = "このデータは読み込むことができません。";
inline constexpr const char* SvgReadTitle = "SVGファイルの読み込み";

// Appends the file's figures and texts to the store, placed below the top
// of the paper outline (ViewRects slot 1, which the caller computes) at ten
// world units per SVG unit; the caller applies the colour settings first.
// True when the store then holds an entity or a text; false, after the
// refusal box, when the first line holds no XML declaration. A full store
// ends the import at its first refusal with one box.
bool ImportSvg(const std::string& path);

// The centre of the circle of radius r through P1 and P2 that makes the arc
// of at most a half turn: right of P1 -> P2 for a sweep other than 0, left
// of it for 0. False when no such circle exists.
bool SvgArcCenter(double x1, double y1, double x2, double y2, double r, double sweep, double& cx, double& cy);

// The counter-clockwise direction of (dx, dy) in degrees, 0 up to 360, in
// double precision, rounded to n decimals unless n is -1.
double AngleDegDouble(double dx, double dy, std::int16_t n);

// P lies on or left of the directed line P1 -> P2; true for a chord shorter than 1.
bool IsLeftOfChord(double x1, double y1, double x2, double y2, double px, double py);

}  // namespace Cad
}  // namespace Tessaly
