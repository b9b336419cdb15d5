// The points that the object snap, the hit tests and the window selection
// read from the store: which items count, the band's corners, the ellipse
// ring and polyline chains taken through the canvas's point list in pieces.
#pragma once

#include <array>
#include <initializer_list>
#include <utility>

#include "tessaly/store/cad_store.h"
#include "common/records.h"

namespace pick {

using PointList = std::array<float, 201>;  // element 0 is the pending snap point
constexpr int ListPoints = 200;            // points 1 .. 200

// Items of a hidden layer are neither snapped to, hit nor selected.
bool LayerShown(i16 layerNo);
// Trim or extend checked in the main window.
bool TrimOrExtendChecked();

// The points into 1 .. n of the list; returns n.
int SetPoints(PointList& xs, PointList& ys, std::initializer_list<std::pair<float, float>> points);

// Base points, far corner at end 2, far corner at end 1 into points 1 to 4;
// false (nothing written) for a base line shorter than 1.
bool BandCorners(const EntityGeometry& g, PointList& xs, PointList& ys);
// Every point of the ellipse lies within this distance of its centre.
float EllipseReach(const EntityGeometry& g);
// Every point of the outline of a dimension, and of its snap points, lies
// within this distance of the middle of its measured points (overshoot 0
// for the outline).
float DimensionReach(const EntityGeometry& g, float overshoot);
// P lies farther than radius + reach from C, by more than the rounding of
// the points built about C: no point within radius of C is within reach of P.
bool Beyond(float px, float py, float cx, float cy, float radius, float reach);

// The ellipse's points at the parameter angles -360 / count, 0, 360 / count,
// ... degrees, turned with it, into points 1 to count: with count 4 the axis
// ends top, right, bottom, left; with 20 the ring that stands for it.
void EllipsePoints(const EntityGeometry& g, int count, PointList& xs, PointList& ys);

// The outline of the chain whose first segment is entity first: its start,
// then the end of each segment, and with closeBack the chain's start again
// after a closing segment. A chain longer than the list goes in pieces:
// piece(n, before) gets points 1 .. n, whose first segment is segment
// before + 1 of the chain; a piece begins with the last point of the one
// before it. Returns the index of the chain's last segment.
template <class Piece>
int ChainPieces(int first, bool closeBack, PointList& xs, PointList& ys, Piece piece) {
  int n = 0, before = 0;
  auto add = [&](float x, float y) {
    if (n == ListPoints) {
      piece(n, before);
      xs[1] = xs[n];
      ys[1] = ys[n];
      before += n - 1;
      n = 1;
    }
    ++n;
    xs[n] = x;
    ys[n] = y;
  };
  const EntityGeometry& g = Cad::EntityGeom[first];
  add(g.X1, g.Y1);
  add(g.X2, g.Y2);
  int last = first;
  bool closed = g.Y3 == 1.0f;
  while (!closed && last + 1 <= Cad::EntityCount && Cad::Entities[last + 1].Kind == EntityKind::PolylineSegment &&
         Cad::EntityGeom[last + 1].X3 != 1.0f) {
    ++last;
    add(Cad::EntityGeom[last].X2, Cad::EntityGeom[last].Y2);
    closed = Cad::EntityGeom[last].Y3 == 1.0f;
  }
  if (closed && closeBack) add(g.X1, g.Y1);
  piece(n, before);
  return last;
}

}  // namespace pick
