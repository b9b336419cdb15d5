/*
 * Draws dimensions, arrows and leaders as plain strokes, and writes the measured length as a text
 * along the dimension line. DrawDimension first settles which ends carry heads, then shifts the
 * measured line through P3 where the kind calls for it, and sends each stroke to the given target.
 * The offset geometry is shared with DimensionLineEnds, so the ends it reports match the strokes
 * drawn. The small point helpers at the end work to the left of the direction P1 to P2 for
 * positive distances and to the right for negative ones.
 */
#include "tessaly/output/dimension_output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "common/calsub.h"
#include "tessaly/store/geometry.h"
#include "tessaly/output/output_primitives.h"
#include "common/plane_constants.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

constexpr double kDegree = 1 / (180 / plane::Pi);

// The direction of A -> B as an angle a and a sign u: u (cos a, sin a) is the
// unit vector (+x for coincident points).
struct Direction {
  double a = 0;
  double u = 1;
  // turnDeg turns the direction counterclockwise with y upwards, so 90 gives the left normal; a
  // negative length points the opposite way.
  float X(float length, double turnDeg = 0) const {
    return static_cast<float>(length * u * std::cos(a + turnDeg * kDegree));
  }
  float Y(float length, double turnDeg = 0) const {
    return static_cast<float>(length * u * std::sin(a + turnDeg * kDegree));
  }
};

Direction DirectionOf(float ax, float ay, float bx, float by) {
  Direction d;
  const float dx = bx - ax, dy = by - ay;
  // atan covers only the right half plane, and u = -1 flips the result for the left one. For dx =
  // -3, dy = 3 the angle is -45 degrees, and the flipped vector is (-0.707, 0.707).
  if (dx != 0)
    d.a = std::atan(double(dy / dx));
  else
    d.a = (dy > 0 ? 1 : dy < 0 ? -1 : 0) * plane::HalfPi;
  d.u = dx < 0 ? -1 : 1;
  return d;
}

float Distance(float x1, float y1, float x2, float y2) {
  return static_cast<float>(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1)));
}

// An index outside the table takes the nearest end: -1 reads entry 0 and 20 reads entry 16.
std::uint32_t TableColor(i16 index) { return Palette.Colors[std::size_t(std::clamp<int>(index, 0, 16))]; }

// The dimension line through P3 parallel to P1-P2 (S1, S2) and the ends of
// the extension lines (E1, E2); false when P3 lies on the measured line.
struct DimensionGeometry {
  float s1x, s1y, s2x, s2y, e1x, e1y, e2x, e2y;
};
bool DimensionLineThrough(float x1, float y1, float x2, float y2, float x3, float y3, DimensionGeometry& g) {
  const float v = PointLineDistance(x1, y1, x2, y2, x3, y3);
  // Written as a negated test so that a NaN distance is refused as well.
  if (!(std::fabs(v) > 0)) return false;
  const Direction d = DirectionOf(x1, y1, x2, y2);
  // For P1 (0, 0), P2 (10, 0), P3 (5, 4) and v = 4, S1 is (0, 4) and S2 is (10, 4). A DimAddline
  // of 2 then puts E1 at (0, 6) and E2 at (10, 6).
  g.s1x = x1 + d.X(v, 90);
  g.s1y = y1 + d.Y(v, 90);
  g.s2x = x2 + d.X(v, 90);
  g.s2y = y2 + d.Y(v, 90);
  g.e1x = g.s1x, g.e1y = g.s1y, g.e2x = g.s2x, g.e2y = g.s2y;
  if (DimStyle.DimAddline > 0) {
    // The extension lines overshoot away from the measured points.
    const float k = SideOfLine(x1, y1, x2, y2, x3, y3) ? DimStyle.DimAddline : -DimStyle.DimAddline;
    g.e1x += d.X(k, 90);
    g.e1y += d.Y(k, 90);
    g.e2x += d.X(k, 90);
    g.e2y += d.Y(k, 90);
  }
  return true;
}

i16 WholePlacement(float y3) {
  // The clamp keeps the cast within 16 bits, but it would let NaN through, hence the test before
  // it.
  if (std::isnan(y3)) return 0;
  return static_cast<i16>(std::nearbyint(std::clamp(y3, -32768.0f, 32767.0f)));
}

}  // namespace

void DrawDimension(i16 kind, float x1, float y1, float x2, float y2, float x3, float y3, i16& placement,
                   i16 /*lineType*/, i16 colorIndex, i16 valueColorIndex, i16 target) {
  float h;
  switch (kind) {
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
      // placement is also handed back to the caller: 1 puts a head at the start, 2 at both ends, 3
      // at the far end, and other values draw none. An arrow carries it in y3, which is no
      // coordinate there.
      placement = 2;
      h = DimStyle.DimArrowSize;
      break;
    case EntityKind::Arrow:
      placement = WholePlacement(y3);
      h = DimStyle.ArrowSize;
      break;
    case EntityKind::Leader:
      placement = 1;
      h = DimStyle.ArrowSize;
      break;
    default: return;
  }
  const std::uint32_t color = TableColor(colorIndex);
  // These stay on the measured points when P3 lies on their line; the shaft and heads are then
  // drawn there, without extension lines or value.
  float s1x = x1, s1y = y1, s2x = x2, s2y = y2;

  DimensionGeometry g{};
  if ((kind == EntityKind::DimensionLine || kind == EntityKind::Dimension) &&
      DimensionLineThrough(x1, y1, x2, y2, x3, y3, g)) {
    s1x = g.s1x, s1y = g.s1y, s2x = g.s2x, s2y = g.s2y;
    OutLine(x1, y1, g.e1x, g.e1y, color, target);
    OutLine(x2, y2, g.e2x, g.e2y, color, target);
    if (kind == EntityKind::Dimension) DrawDimensionValue(s1x, s1y, s2x, s2y, valueColorIndex, target);
  }

  if (kind == EntityKind::Leader && Distance(x2, y2, x3, y3) > 0) OutLine(x2, y2, x3, y3, color, target);

  // Each head's two strokes leave the tip 15 degrees either side of the shaft.
  const Direction b = DirectionOf(s1x, s1y, s2x, s2y);
  // h is the length of a stroke, not of the head along the shaft. For a shaft from (0, 0) to (100,
  // 0) and h = 10, the strokes at the start end at (9.66, 2.59) and (9.66, -2.59); the far head
  // subtracts the same offsets.
  const float w1x = b.X(h, 15), w1y = b.Y(h, 15), w2x = b.X(h, -15), w2y = b.Y(h, -15);
  if (placement == 1 || placement == 2) {
    OutLine(s1x, s1y, s1x + w1x, s1y + w1y, color, target);
    OutLine(s1x, s1y, s1x + w2x, s1y + w2y, color, target);
  }
  if (placement == 2 || placement == 3) {
    OutLine(s2x, s2y, s2x - w1x, s2y - w1y, color, target);
    OutLine(s2x, s2y, s2x - w2x, s2y - w2y, color, target);
  }
  OutLine(s1x, s1y, s2x, s2y, color, target);
}

void DrawDimensionValue(float x1, float y1, float x2, float y2, i16 colorIndex, i16 target) {
  const float length = CalSub::RoundDecimal(Distance(x1, y1, x2, y2), DimStyle.DimDigit);
  const std::string value = CalSub::FormatFixed(length, DimStyle.DimDigit);
  const float w = TextWidth(value, DimStyle.DimFontSize);
  const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;

  // Read towards the end that keeps the text upright.
  const float g = AngleDeg(x2 - x1, y2 - y1, 0);
  const bool forward = (g >= 0 && g <= 90) || (g > 270 && g <= 360);
  const float rx = forward ? x2 : x1, ry = forward ? y2 : y1;
  // The signs turn with the reading direction, so a line gives the same text position whichever
  // end comes first. With ends (0, 0) and (100, 0), width 20 and font size 10, both orders start
  // the text at (40, 0.5): half the width before the middle and 5% of the size above the line.
  const float f = forward ? -0.5f : 0.5f, e = forward ? 0.05f : -0.05f;
  const float angle = AngleDeg(rx - mx, ry - my, 0);

  float qx, qy;
  TextPosition(x1, y1, mx, my, f * w, 3, qx, qy);
  // PointAcross leaves its outputs alone when its two points coincide, so they start out at the
  // unlifted position.
  float bx = qx, by = qy;
  PointAcross(qx, qy, x2, y2, e * DimStyle.DimFontSize, 2, bx, by);

  TextRecord r;
  r.LayerNo = -1;
  r.Color = colorIndex;
  r.X = bx;
  r.Y = by;
  r.Height = DimStyle.DimFontSize;
  r.Width = w;
  // The cast drops the fraction: 30.9 degrees is stored as 30.
  r.Angle = static_cast<i16>(angle);
  r.Bold = DimStyle.DimFontBold;
  r.Italic = DimStyle.DimFontItalic;
  r.Underline = 0;
  r.Size = DimStyle.DimFontSize;
  r.FontName = DimStyle.DimFontName;
  r.Align = "10";
  r.Text = value + "null";
  OutText(r, TableColor(colorIndex), target);
}

void DimensionLineEnds(float x1, float y1, float x2, float y2, float x3, float y3, std::span<float> xs,
                       std::span<float> ys) {
  DimensionGeometry g{};
  // Both spans need slots up to 4. When they are shorter, or P3 lies on the measured line, nothing
  // is written and the caller's values stand.
  if (xs.size() < 5 || ys.size() < 5 || !DimensionLineThrough(x1, y1, x2, y2, x3, y3, g)) return;
  xs[3] = g.e1x;
  ys[3] = g.e1y;
  xs[4] = g.e2x;
  ys[4] = g.e2y;
}

bool SideOfLine(float x1, float y1, float x2, float y2, float x3, float y3) {
  const float len = Distance(x1, y1, x2, y2);
  // Below a length of 1 the side is not worked out and counts as left.
  if (len < 1) return true;
  const float cx = -(y2 - y1) / len, cy = (x2 - x1) / len;
  return cx * x3 + cy * y3 - (cx * x1 + cy * y1) >= 0;
}

void TextPosition(float x1, float y1, float x2, float y2, float d, i16 n, float& x, float& y) {
  const float len = Distance(x1, y1, x2, y2);
  // Coincident points fall back to the direction -x, so a position always results; a negative d
  // moves back towards the first point.
  const float ux = len > 0 ? (x2 - x1) / len : -1, uy = len > 0 ? (y2 - y1) / len : 0;
  x = x2 + d * ux;
  y = y2 + d * uy;
  // n is the number of decimals to round to, and -1 keeps the full value.
  if (n != -1) {
    x = CalSub::RoundDecimal(x, n);
    y = CalSub::RoundDecimal(y, n);
  }
}

void PointAcross(float x1, float y1, float x2, float y2, float d, i16 n, float& x, float& y) {
  const float len = Distance(x1, y1, x2, y2);
  if (!(len > 0)) return;
  x = x1 + d * (-(y2 - y1) / len);
  y = y1 + d * ((x2 - x1) / len);
  if (n != -1) {
    x = CalSub::RoundDecimal(x, n);
    y = CalSub::RoundDecimal(y, n);
  }
}

}  // namespace Cad
}  // namespace Tessaly
