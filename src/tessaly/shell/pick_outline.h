// The points that the object snap, the hit tests and the window selection
// read from the store: which items count, the band's corners, the ellipse
// ring and polyline chains taken through the canvas's point list in pieces.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "tessaly/store/cad_store.h"
#include "common/records.h"

namespace Tessaly {
namespace pick {

using PointList = std::array<float, 201>;  // element 0 is the pending snap point
constexpr int ListPoints = 200;            // points 1 .. 200

// Items of a hidden layer are neither snapped to, hit nor selected. A
// number outside the table names no layer that could be hidden.
inline bool LayerShown(i16 layerNo) {
  return layerNo < 1 || layerNo > Cad::MaxLayers || Cad::Layers[std::size_t(layerNo)].Visible != 0;
}
// The mark of a selected item ("1", or "3" for trim and extend).
inline bool Marked(const std::string& mark) { return mark.size() == 1 && (mark[0] == '1' || mark[0] == '3'); }
// Trim or extend checked in the main window.
bool TrimOrExtendChecked();

// The points into 1 .. n of the list; returns n.
int SetPoints(PointList& xs, PointList& ys, std::initializer_list<std::pair<float, float>> points);

// Base points, far corner at end 2, far corner at end 1 into points 1 to 4;
// false (nothing written) for a base line shorter than 1.
bool BandCorners(const EntityGeometry& g, PointList& xs, PointList& ys);
// Every point of the ellipse lies within this distance of its centre.
inline float EllipseReach(const EntityGeometry& g) {
  const float a = g.Y2 > 1 ? g.X2 / g.Y2 : g.X2;
  return std::fabs(a) * std::max(1.0f, std::fabs(g.Y2));
}
// Every point of the outline of a dimension, and of its snap points, lies
// within this distance of the middle of its measured points (overshoot 0
// for the outline).
float DimensionReach(const EntityGeometry& g, float overshoot);
// P lies farther than radius + reach from C, by more than the rounding of
// the points built about C: no point within radius of C is within reach of P.
bool Beyond(float px, float py, float cx, float cy, float radius, float reach);

// Half the width and the height of the box that holds the ellipse: every
// point of its ring lies within them of its centre, and each side of the box
// has a point of a 20-point ring within RingShortfall of its length of it.
struct HalfBox {
  float x = 0, y = 0;
};
HalfBox EllipseHalfBox(const EntityGeometry& g);
constexpr float RingShortfall = 1 - 0.9876f;  // 1 - cos(9 degrees), rounded up

// The ellipse's points at the parameter angles -360 / count, 0, 360 / count,
// ... degrees, turned with it, into points 1 to count: with count 4 the axis
// ends top, right, bottom, left; with 20 the ring that stands for it.
void EllipsePoints(const EntityGeometry& g, int count, PointList& xs, PointList& ys);

// The circle of a three-point arc, as Cad::CircleFrom3Points makes it.
struct ArcCircleOf {
  bool known = false, ok = false;
  float cx = 0, cy = 0, r = 0, start = 0, end = 0;
};
// The circle of the three-point arc entity i of geometry g: worked out once
// and kept while the entity's geometry stays the same, so that a mouse move
// takes no angles of it. False when its points make no circle.
bool ArcCircle(int i, const EntityGeometry& g, ArcCircleOf& c);

// The box test about one point P and a reach, with P's share of the margin
// for rounding worked out once for a scan: a box (corners (x0, y0), (x1,
// y1)) is out when P lies farther than reach from it, by more than the
// rounding of single-precision work about them, so that nothing inside it
// is within reach of P.
class BoxProbe {
 public:
  BoxProbe(float px, float py, float reach) : px_(px), py_(py) { SetReach(reach); }
  void SetReach(float reach) {
    reach_ = reach;
    margin_ = reach + 1e-5f * (std::fabs(px_) + std::fabs(py_) + reach) + 1e-3f;
  }
  float Reach() const { return reach_; }
  bool Outside(float x0, float y0, float x1, float y1) const {
    const float r = margin_ + 1e-5f * (std::fabs(x0) + std::fabs(y0) + std::fabs(x1) + std::fabs(y1));
    return px_ < std::min(x0, x1) - r || px_ > std::max(x0, x1) + r || py_ < std::min(y0, y1) - r ||
           py_ > std::max(y0, y1) + r;
  }

 private:
  float px_, py_, reach_ = 0, margin_ = 0;
};

// The box about the middle of a dimension's measured points that holds
// every point within DimensionReach of it, out of the probe's reach: a test
// without roots before the exact one.
inline bool OutsideDimensionBox(const BoxProbe& probe, const EntityGeometry& g, float overshoot) {
  const float mx = (g.X1 + g.X2) / 2, my = (g.Y1 + g.Y2) / 2;
  const float r = (std::fabs(g.X2 - g.X1) + std::fabs(g.Y2 - g.Y1)) / 2 + std::fabs(g.X3 - g.X1) +
                  std::fabs(g.Y3 - g.Y1) + std::max(0.0f, overshoot);
  return probe.Outside(mx - r, my - r, mx + r, my + r);
}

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
}  // namespace Tessaly
