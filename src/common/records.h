// The records of a drawing: entity header and geometry, text, layer, view;
// the editor and Kaltrin write them alike.
#pragma once

#include <cstdint>

#include "common/fixed_string.h"

using i16 = std::int16_t;

struct EntityRecord {
  FixedString<12> LayerName;
  i16 LayerNo = 0;
  i16 Kind = 0;
  i16 Color = 0;
  i16 LineType = 0;
  i16 LineWidth = 0;
  i16 Spare = 0;
};

struct EntityGeometry {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
};

struct TextRecord {
  FixedString<12> LayerName;
  i16 LayerNo = 0;
  i16 Color = 0;
  float X = 0, Y = 0;
  float Height = 0, Width = 0;
  i16 Angle = 0;
  i16 Bold = 0, Italic = 0, Underline = 0;
  float Size = 0;
  FixedString<25> FontName;
  FixedString<2> Align;
  FixedString<128> Text;
};

struct LayerRecord {
  i16 Visible = -1;
  FixedString<12> Name;
};

struct ViewRect {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Entity kinds.
namespace EntityKind {
enum : i16 {
  Line = 1, Rectangle = 2, PolylineSegment = 3, Circle = 4, Arc3P = 5, Ellipse = 6,
  DimensionLine = 7, Dimension = 8, Arrow = 9, CenterArc = 10, Leader = 11
};
}
