// Trim and extend: cutting figures back to the boundaries marked "3" and
// lengthening lines, polyline ends and arcs up to them, one pick at a time.
#pragma once

#include <array>
#include <vector>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

struct PlanePoint {
  float x = 0, y = 0;
};
// Crossing and vertex lists grow as far as the figures need.
using PointList = std::vector<PlanePoint>;

// The figure whose boundary crossings are gathered, with its six values:
// a segment x1, y1, x2, y2; a circle cx, cy, r; an arc cx, cy, r, -, start,
// end (radians, counter-clockwise from start to end).
namespace TrimFigure {
enum : i16 { Segment = 1, Circle = 2, Arc = 3 };
}
using FigureValues = std::array<float, 6>;

// One trim at the canvas point (x, y) of entity index: the piece between the
// two boundary crossings that enclose the pick is removed and the canvas
// redrawn; nothing changes when nothing can be cut or the pieces would not
// fit the store (which says so).
void TrimEntity(i16 index, float x, float y);
// Appends the crossings of the figure with every boundary.
void CollectTrimPoints(i16 figure, const FigureValues& values, PointList& points);
// Keeps a point only when it lies at least 1 from every point kept before it.
void DropClosePoints(PointList& points);

// The trim of a rectangle, polyline chain or ellipse given as its vertices
// (a closed ring repeats its first vertex last): what is left becomes one or
// two open chains, or a line.
void TrimOutline(i16 index, PointList vertices, bool closed, const PointList& crossings, PlanePoint pick);
// Reverses a ring (without its repeated first vertex) that runs clockwise.
void MakeCounterClockwise(PointList& ring);

// One extension at the canvas point (x, y) of entity index; for a polyline
// index is the chain's first record and segmentOrdinal the clicked segment.
void ExtendEntity(i16 index, i16 segmentOrdinal, float x, float y);
// Appends the crossings of a segment (beyond its ends) or an arc with every boundary.
void CollectExtendPoints(i16 figure, const FigureValues& values, PointList& points);
// The crossing of the extension line with an edge: true when it lies off the
// extension segment and on the edge.
bool IntersectEdgeLine(float x1, float y1, float x2, float y2, float ex1, float ey1, float ex2, float ey2, float& x,
                       float& y);
// Crossings of an edge with an arc that lie on both, as a result code.
i16 IntersectEdgeArc(float ex1, float ey1, float ex2, float ey2, float cx, float cy, float r, float start, float end,
                     float& ax, float& ay, float& bx, float& by);
// P lies within 1 of the line F -> N and, on whole units, beyond N.
bool PointBeyondEnd(float fx, float fy, float nx, float ny, float px, float py);
// 1 when T lies right of P1 -> P2, -1 left of it or on it, 0 for P1 = P2.
i16 SideOfLineSign(float x1, float y1, float tx, float ty, float x2, float y2);
// Gives entity index its new geometry and redraws it; for a polyline chain
// starting at index the first four values are the new ends of its record
// `record` (a one-segment chain may move either end).
void ApplyExtension(i16 index, i16 record, const FigureValues& values);

}  // namespace Cad
}  // namespace Tessaly
