/*
 * Turns picked points into a displacement or a rotation and applies it to single records. Move and
 * Turn build the transform; Geometry and Text then choose which fields of a record are points and
 * pass those through Point, adjusting stored angles separately when rotating. Nothing is drawn
 * here, so callers must erase before and draw after.
 */
#include "tessaly/engine/selection_transform.h"

#include <cmath>
#include <cstdlib>

#include "common/cad_shared.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/geometry.h"
#include "common/plane_constants.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

SelectionTransform SelectionTransform::Move(float x1, float y1, float x2, float y2) {
  SelectionTransform t;
  t.Dx = x2 - x1;
  t.Dy = y2 - y1;
  return t;
}

SelectionTransform SelectionTransform::Turn(float x1, float y1, float x2, float y2, float x3, float y3) {
  SelectionTransform t;
  t.Rotate = true;
  t.Cx = x1;
  t.Cy = y1;
  t.Theta = RotationAngle(x1, y1, x2, y2, x3, y3);
  return t;
}

void SelectionTransform::Point(float& x, float& y) const {
  if (!Rotate) {
    x += Dx;
    y += Dy;
    return;
  }
  const double c = std::cos(double(Theta)), s = std::sin(double(Theta));
  // Both offsets are taken before x is overwritten, as the new y depends on the old x.
  const double ox = double(x) - Cx, oy = double(y) - Cy;
  x = static_cast<float>(Cx + ox * c - oy * s);
  y = static_cast<float>(Cy + ox * s + oy * c);
}

void SelectionTransform::Geometry(i16 kind, EntityGeometry& g) const {
  switch (kind) {
    case EntityKind::Line:
    case EntityKind::Rectangle:
    case EntityKind::PolylineSegment:
    case EntityKind::Arrow:
      Point(g.X1, g.Y1);
      Point(g.X2, g.Y2);
      break;
    // Only the centre is a point; the remaining fields keep their values.
    case EntityKind::Circle: Point(g.X1, g.Y1); break;
    case EntityKind::Ellipse:
      Point(g.X1, g.Y1);
      if (Rotate) g.X3 = TurnedEllipseRotation(g.X3, Theta);
      break;
    case EntityKind::Arc3P:
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
    case EntityKind::Leader:
      Point(g.X1, g.Y1);
      Point(g.X2, g.Y2);
      Point(g.X3, g.Y3);
      break;
    case EntityKind::CenterArc:
      if (!Rotate) {
        Point(g.X1, g.Y1);
      } else {
        // The angles follow the turned end points about the turned centre.
        float sx, sy, ex, ey;
        // The end points must be worked out from the old centre and angles, before the centre
        // itself is turned.
        ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
        Point(g.X1, g.Y1);
        Point(sx, sy);
        Point(ex, ey);
        g.X3 = AngleDeg(sx - g.X1, sy - g.Y1, 3);
        g.Y3 = AngleDeg(ex - g.X1, ey - g.Y1, 3);
      }
      break;
    default: break;
  }
}

void SelectionTransform::Text(TextRecord& t) const {
  Point(t.X, t.Y);
  if (Rotate) t.Angle = TurnedTextAngle(t.Angle, Theta);
}

// Yields reference minus destination, brought up by a full turn. Directions of 0 and pi/2 give
// 3pi/2, with which Point takes (1,0) about the origin to (0,-1).
float RotationAngle(float cx, float cy, float rx, float ry, float dx, float dy) {
  const float reference = AngleRad(rx - cx, ry - cy);
  const float destination = AngleRad(dx - cx, dy - cy);
  const float back = static_cast<float>(plane::TwoPi - destination);
  float theta = back + reference;
  if (theta > plane::TwoPiSingle) theta = static_cast<float>(theta - plane::TwoPi);
  return theta;
}

i16 TurnedTextAngle(i16 angle, float theta) {
  // Rounds to whole degrees: a text at 350 turned by 30 degrees gets 380 % 360 = 20.
  const int delta = static_cast<int>(std::floor(std::fabs(double(theta) * (180.0 / plane::Pi)) + 0.5));
  return static_cast<i16>((angle + delta) % 360);
}

float TurnedEllipseRotation(float rotation, float theta) {
  const float sum = rotation + theta;
  // One full turn is taken off at most: 5 + 3 = 8 becomes about 1.717.
  return sum > plane::TwoPiSingle ? static_cast<float>(sum - plane::TwoPi) : sum;
}

// Returns first itself for anything but a polyline segment. A chain ends at a segment with Y3 of
// 1, before one with X3 of 1, or at last. Selection marks are not looked at, so a chain is
// followed even through unmarked segments.
int SelectedChainEnd(int first, int last) {
  if (Entities[first].Kind != EntityKind::PolylineSegment) return first;
  int i = first;
  // The test against last comes first, so record i + 1 is read only within the range.
  while (i < last && EntityGeom[i].Y3 != 1.0f && Entities[i + 1].Kind == EntityKind::PolylineSegment &&
         EntityGeom[i + 1].X3 != 1.0f)
    ++i;
  return i;
}

}  // namespace Cad
}  // namespace Tessaly
