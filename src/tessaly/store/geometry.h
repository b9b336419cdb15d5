// The drawing engine's plane geometry in single precision: distances and
// directions, crossings of segments, circles and arcs, the circle through
// three points, points along arcs, band offsets and ellipse polygons.
// Angles are radians; the arc angle of a point about a centre lies above 0
// up to and including 2 pi, and an arc runs counter-clockwise from its start
// angle to its end angle.
#pragma once

#include <span>

#include "common/cad_shared.h"
#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// 2 pi - AngleRad(P - C): a point straight to the +x side (or on C) gives 2 pi.
float ArcAngle(float cx, float cy, float px, float py);
// The arc-range test of the crossing routines: ends excluded for s <= e,
// included for an arc through the +x direction (s > e).
bool InArcRange(float a, float start, float end);

// Signed distance of P from the line P1 -> P2, positive on its left;
// py - y1 for coincident points.
float PointLineDistance(float x1, float y1, float x2, float y2, float px, float py);
float AngleFromSides(float a, float b, float c);
// The far edge P2 + d n, P1 + d n of a band; false for a base line shorter than 1.
bool OffsetSegment(float x1, float y1, float x2, float y2, float d, float& x3, float& y3, float& x4, float& y4);
// End points of a centre arc whose angles are degrees.
void ArcEndPoints(float cx, float cy, float r, float startDeg, float endDeg, float& sx, float& sy, float& ex,
                  float& ey);
// P lies within 1 unit of the segment and, on whole units, between its ends.
bool PointOnSegment(float x1, float y1, float x2, float y2, float px, float py);
// Crossing of the two lines; true when it lies on both segments.
bool IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                       float& y);

// Result codes of the two-point crossings: 3 both, 2 only B, 1 only A, 0 none.
i16 IntersectSegmentCircle(i16 restrict, float x1, float y1, float x2, float y2, float cx, float cy, float r,
                           float& ax, float& ay, float& bx, float& by);
i16 IntersectSegmentArc(i16 restrict, float x1, float y1, float x2, float y2, float cx, float cy, float r,
                        float start, float end, float& ax, float& ay, float& bx, float& by);
// True when the circles cross at two points more than 1 unit apart.
bool IntersectCircles(float x1, float y1, float r1, float x2, float y2, float r2, float& ax, float& ay, float& bx,
                      float& by);
i16 IntersectCircleArc(float x1, float y1, float r1, float x2, float y2, float r2, float start, float end,
                       float& ax, float& ay, float& bx, float& by);

// Centre, radius and the counter-clockwise arc from start to end through the
// three points; false when the points make no circle.
bool CircleFrom3Points(float x1, float y1, float x2, float y2, float x3, float y3, float& cx, float& cy, float& r,
                       float& start, float& end);
// P lies, by angle about C, on the counter-clockwise arc from S to E.
bool PointOnArcPiece(float cx, float cy, float radius, float px, float py, float sx, float sy, float ex, float ey);
// Reorders the points along the arc from start to end in two-degree steps;
// a point in no step is dropped and the places left at the end are set to 0.
void SortPointsOnArc(float cx, float cy, float start, float end, std::span<float> xs, std::span<float> ys);
// The circle point on the far side of chord A B from the pick S; A and B are
// exchanged when the pick lies left of A -> B.
void CircleCutMidPoint(float cx, float cy, float r, float sx, float sy, float& ax, float& ay, float& bx, float& by,
                       float& x, float& y);
// C - r n of the direction P1 -> P2.
void ArcPieceMidPoint(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& x, float& y);
// A nearer candidate P4 on the segment at or before (after) the reference P3 lowers best.
bool NearestPointBefore(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& best);
bool NearestPointAfter(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& best);

// Radius and aspect of an ellipse from its centre and two picked axis points.
bool EllipseFromAxes(float cx, float cy, float x1, float y1, float x2, float y2, float& radius, float& aspect);
// Fills rows[0 .. count-1] (rows 1 to count) with the closed polygon of count
// sides that stands for the ellipse; X3 and Y3 of each row are left alone.
void EllipsePolygon(float cx, float cy, float radius, float aspect, float rotation, i16 count,
                    std::span<EntityGeometry> rows);
// The first points of those rows alone (row k's X1, Y1 into xs[k], ys[k]),
// each worked out once.
void EllipseRingPoints(float cx, float cy, float radius, float aspect, float rotation, i16 count, std::span<float> xs,
                       std::span<float> ys);

}  // namespace Cad
}  // namespace Tessaly
