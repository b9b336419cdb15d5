// Displacing and rotating stored figures and texts: the geometry that the
// move, copy and rotate commands and their dragged previews share, and the
// extent of a selected polyline chain.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// A move by (Dx, Dy), or a turn by Theta radians counter-clockwise about (Cx, Cy).
struct SelectionTransform {
  bool Rotate = false;
  float Dx = 0, Dy = 0;
  float Cx = 0, Cy = 0, Theta = 0;

  static SelectionTransform Move(float x1, float y1, float x2, float y2);
  // Centre (x1, y1), reference point (x2, y2), destination point (x3, y3).
  static SelectionTransform Turn(float x1, float y1, float x2, float y2, float x3, float y3);

  // One point; a turn works in double precision from the point as it was.
  void Point(float& x, float& y) const;
  // The coordinates each kind carries; ordinals, flags, radii, widths stay.
  void Geometry(i16 kind, EntityGeometry& g) const;
  // Position, and for a turn the angle in whole degrees.
  void Text(TextRecord& t) const;
};

// The counter-clockwise angle that turns the direction centre -> reference
// onto centre -> destination, in (0, 2 pi]: equal directions give a full turn.
float RotationAngle(float cx, float cy, float rx, float ry, float dx, float dy);
// A text angle turned by theta: whole degrees added, the remainder of 360
// taking the sign of the sum.
i16 TurnedTextAngle(i16 angle, float theta);
// An ellipse rotation plus theta, less 2 pi once beyond a full turn.
float TurnedEllipseRotation(float rotation, float theta);

// The last record that goes with the selected record first: for a polyline
// segment the following segments up to the next chain start (ordinal 1),
// another kind, the closing segment or record last; first itself otherwise.
int SelectedChainEnd(int first, int last);

}  // namespace Cad
}  // namespace Tessaly
