// Texts to any output target: the font height and start point of a text
// record, its rotated box, writing with a rotated font or as a box outline,
// the metafile and DXF forms, and stored texts on the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// The drawing values of a text for a device of u world units per pixel.
struct TextLayout {
  std::int32_t FontHeight = 1;  // pixels, a cell height
  std::int32_t FontWidth = 0;   // pixels; 0 keeps the font's own proportion
  std::string Text;             // what is written: the text before its end marker
  std::string FontName;
  float StartX = 0, StartY = 0;  // the top left of the font cell
};
TextLayout TextMetrics(const TextRecord& r, float unitsPerPixel);

// Corners 1 to 4 (elements 1..4; element 0 unused) of the box of width w
// along the text direction and height h below it, turned about (x, y) by
// the angle in degrees.
struct TextBox {
  std::array<float, 5> X{}, Y{};
};
TextBox RotatedBox(float x, float y, i16 angleDeg, float w, float h);

// Draws the text on the target in the colour (RGB). A text of a hidden
// layer (LayerNo -1: not in the store, always drawn) draws nothing. The
// record is read only: the metafile targets work on a copy of its size.
void OutText(const TextRecord& r, std::uint32_t color, i16 target);

// Draws stored text i on the canvas in Cad::Colors(colorIndex); style 2 adds
// a dotted frame, persist not 0 writes it into the persistent image. The
// canvas's drawing state is given back as it was.
void DrawTextOnCanvas(i16 index, i16 colorIndex, i16 style, i16 persist);

}  // namespace Cad
}  // namespace Tessaly
