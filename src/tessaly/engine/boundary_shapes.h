// What trim and extend share: the outlines of rectangles, polyline chains and
// ellipses, the shape of each boundary entity, the crossings of an arc
// figure, and the capacity check made before a figure is replaced.
#pragma once

#include <functional>
#include <vector>

#include "tessaly/engine/trim.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

struct Edge {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct BoundaryShape {
  enum class Type { None, Edges, Circle, Arc };
  Type type = Type::None;
  std::vector<Edge> edges;
  float cx = 0, cy = 0, r = 0, start = 0, end = 0;  // circle, or arc in radians
};

// Corners 1 to 4 of a rectangle and corner 1 again; empty for a base line
// shorter than 1.
PointList RectangleRing(const EntityGeometry& g);
// The 32 vertices of the polygon that stands for an ellipse, then the first again.
PointList EllipseRing(const EntityGeometry& g);

// The polyline chain from record index on: its start point, then the end of
// each record while the next record is a segment whose ordinal is not 1; a
// closed chain repeats its first vertex and stops there.
struct Chain {
  PointList vertices;
  bool closed = false;
  int last = 0;  // the chain's last record
};
Chain ChainFrom(int index);

// The shape of every entity marked "3", in store order; a chain is one shape,
// taken from its marked record, and its other records are not visited again.
void ForEachBoundary(const std::function<void(const BoundaryShape&)>& visit);

// The points A and B that a crossing routine writes. Passed by reference,
// they are read only once the routine, an argument of the same call, has run.
struct CrossingPair {
  float ax = 0, ay = 0, bx = 0, by = 0;
};
// Appends A when the result code holds it, then B.
void AddByCode(PointList& points, i16 code, const CrossingPair& p);
// The crossings of an arc figure with a boundary, the same for trim and
// extend: per edge those on the edge and the arc, against a circle or an arc
// those of its whole circle that lie on the figure's arc.
void AddArcFigureCrossings(const BoundaryShape& b, const FigureValues& arc, PointList& points);

float Distance(PlanePoint a, PlanePoint b);
// Centre-arc angles are degrees; the geometry works in radians.
float Radians(float degrees);
// SortPointsOnArc on a point list.
void SortOnArc(PointList& points, float cx, float cy, float start, float end);
// The pick: the canvas point moved by the pick offset, as the canvas's entity pick does.
PlanePoint PickPoint(float x, float y);

// True when, after removing `removed` records, `appended` new entities all
// fit under the interactive limit; otherwise shows the capacity message.
bool PiecesFit(int removed, int appended);

}  // namespace Cad
}  // namespace Tessaly
