// The extend command's pick: a line, the free end of an open polyline chain
// or an arc is lengthened to the nearest boundary crossing beyond its end.
#include <cmath>
#include <optional>

#include "tessaly/engine/boundary_shapes.h"
#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/geometry.h"
#include "common/plane_constants.h"
#include "tessaly/engine/trim.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// A crossing this close to an end counts as the end itself. Without the gap, a line already
// touching a boundary would find that same boundary again instead of the next one.
constexpr float kLineEndGap = 0.1f;
constexpr float kArcEndGap = 0.01f;

// The crossing nearest to p (the first of equal ones); none for an empty list.
std::optional<PlanePoint> NearestTo(const PointList& points, PlanePoint p) {
  std::optional<PlanePoint> found;
  // Doubles as a limit: a crossing at this distance or farther is not found.
  float best = 9999999.0f;
  for (const PlanePoint& q : points) {
    const float d = Distance(q, p);
    if (d < best) {
      best = d;
      found = q;
    }
  }
  return found;
}

// Filters into a new list and keeps the order of the points.
void KeepIf(PointList& points, const auto& keep) {
  PointList kept;
  for (const PlanePoint& p : points)
    if (keep(p)) kept.push_back(p);
  points = std::move(kept);
}

// The crossings of the outside part of an arc (from its end angle round to
// its start angle), off both ends, thinned and ordered from the end onwards.
PointList OutsideCrossings(float cx, float cy, float r, float start, float end, PlanePoint s, PlanePoint e) {
  PointList points;
  // End and start are handed over swapped, which turns the search to the missing part of the
  // circle. An arc from 0.5 to 2 radians is searched from 2 round to 0.5.
  CollectExtendPoints(TrimFigure::Arc, {cx, cy, r, 0, end, start}, points);
  KeepIf(points, [&](PlanePoint p) { return Distance(p, s) > kArcEndGap && Distance(p, e) > kArcEndGap; });
  DropClosePoints(points);
  // After this sort the first point is the one nearest the arc's end going forward, and the last
  // is the one nearest its start going backward; both arc functions rely on that.
  SortOnArc(points, cx, cy, end, start);
  return points;
}

// f is the end that stays and n the one that moves. The second end moves unless the pick is
// strictly nearer the first.
void ExtendLine(i16 index, PlanePoint pick) {
  const EntityGeometry& g = EntityGeom[index];
  PlanePoint f{g.X1, g.Y1}, n{g.X2, g.Y2};
  if (Distance(pick, f) < Distance(pick, n)) std::swap(f, n);
  PointList points;
  CollectExtendPoints(TrimFigure::Segment, {f.x, f.y, n.x, n.y, 0, 0}, points);
  KeepIf(points, [&](PlanePoint p) { return Distance(p, f) > kLineEndGap && Distance(p, n) > kLineEndGap; });
  KeepIf(points, [&](PlanePoint p) { return !PointOnSegment(f.x, f.y, n.x, n.y, p.x, p.y); });
  const auto to = NearestTo(points, n);
  // If the nearest crossing does not lie beyond n, the line stays unchanged. The record is written
  // from f to the new end, so extending the first end swaps the stored direction: (10, 0) stays
  // and (0, 0) moves to (-5, 0), giving (10, 0) to (-5, 0) for a line stored from (0, 0) to (10,
  // 0).
  if (to && PointBeyondEnd(f.x, f.y, n.x, n.y, to->x, to->y))
    ApplyExtension(index, index, {f.x, f.y, to->x, to->y, 0, 0});
}

// index must be the chain's first record, since the vertices and the record to change are both
// counted from it. A closed chain has no free end and is left alone.
void ExtendChain(i16 index, i16 ordinal, PlanePoint pick) {
  const Chain chain = ChainFrom(index);
  if (chain.closed) return;
  const PointList& q = chain.vertices;
  const int segments = static_cast<int>(q.size()) - 1;
  // A chain of one segment is both first and last: its end nearer the pick moves.
  const bool atStart = segments == 1 ? Distance(pick, q[0]) < Distance(pick, q[1]) : ordinal == 1;
  // A segment in the middle has no free end either, so a pick there changes nothing.
  if (!atStart && ordinal != segments) return;
  const PlanePoint moving = atStart ? q[0] : q[segments];
  const PlanePoint fixed = atStart ? q[1] : q[segments - 1];
  PointList points;
  CollectExtendPoints(TrimFigure::Segment, {fixed.x, fixed.y, moving.x, moving.y, 0, 0}, points);
  const auto to = NearestTo(points, moving);
  if (!to || !PointBeyondEnd(fixed.x, fixed.y, moving.x, moving.y, to->x, to->y)) return;
  // With four segments starting at record 10, the start changes record 10 and the end changes
  // record 10 + 4 - 1 = 13.
  const i16 record = static_cast<i16>(atStart ? index : index + segments - 1);
  const EntityGeometry& g = EntityGeom[record];
  if (atStart)
    ApplyExtension(index, record, {to->x, to->y, g.X2, g.Y2, 0, 0});
  else
    ApplyExtension(index, record, {g.X1, g.Y1, to->x, to->y, 0, 0});
}

// Moves one end point along the circle and keeps the passing point t, so the three points still
// describe the same circle.
void ExtendArc3P(i16 index, PlanePoint pick) {
  const EntityGeometry& g = EntityGeom[index];
  PlanePoint s{g.X1, g.Y1}, t{g.X2, g.Y2}, e{g.X3, g.Y3};
  float cx, cy, r, start, end;
  if (!CircleFrom3Points(s.x, s.y, t.x, t.y, e.x, e.y, cx, cy, r, start, end)) return;
  const PointList points = OutsideCrossings(cx, cy, r, start, end, s, e);
  if (points.empty()) return;
  // The angles start and end follow the circle's direction, while s and e follow the order in
  // which the arc was drawn. The side on which t lies tells whether the two agree: with 1, e sits
  // at the end angle and takes the first crossing, otherwise it sits at the start angle and takes
  // the last.
  const i16 side = SideOfLineSign(s.x, s.y, t.x, t.y, e.x, e.y);
  if (side == 0) return;
  if (Distance(pick, e) <= Distance(pick, s))
    e = side == 1 ? points.front() : points.back();
  else
    s = side == 1 ? points.back() : points.front();
  ApplyExtension(index, index, {s.x, s.y, t.x, t.y, e.x, e.y});
}

void ExtendCenterArc(i16 index, PlanePoint pick) {
  const EntityGeometry& g = EntityGeom[index];
  const float cx = g.X1, cy = g.Y1, r = g.X2;
  PlanePoint s, e;
  ArcEndPoints(cx, cy, r, g.X3, g.Y3, s.x, s.y, e.x, e.y);
  // Ends that coincide leave no gap to extend into.
  if (s.x == e.x && s.y == e.y) return;
  const PointList points = OutsideCrossings(cx, cy, r, Radians(g.X3), Radians(g.Y3), s, e);
  if (points.empty()) return;
  if (Distance(pick, e) <= Distance(pick, s))
    e = points.front();
  else
    s = points.back();
  // The geometry was searched in radians, but the record holds degrees, so both angles are
  // measured anew from the end points.
  ApplyExtension(index, index, {cx, cy, r, 0, AngleDeg(s.x - cx, s.y - cy, 3), AngleDeg(e.x - cx, e.y - cy, 3)});
}

}  // namespace

// Ignores an index outside 1 to EntityCount and kinds that have no free end. The ordinal matters
// for polylines alone.
void ExtendEntity(i16 index, i16 segmentOrdinal, float x, float y) {
  if (index < 1 || index > EntityCount) return;
  const PlanePoint pick = PickPoint(x, y);
  switch (Entities[index].Kind) {
    case EntityKind::Line: ExtendLine(index, pick); break;
    case EntityKind::PolylineSegment: ExtendChain(index, segmentOrdinal, pick); break;
    case EntityKind::Arc3P: ExtendArc3P(index, pick); break;
    case EntityKind::CenterArc: ExtendCenterArc(index, pick); break;
    default: break;
  }
}

// Appends to points without clearing them. For a segment it gathers crossings on the line's
// continuation; which end they belong to is left to the caller. Figures other than segment and arc
// add nothing.
void CollectExtendPoints(i16 figure, const FigureValues& f, PointList& points) {
  ForEachBoundary([&](const BoundaryShape& b) {
    if (figure == TrimFigure::Arc) {
      AddArcFigureCrossings(b, f, points);
      return;
    }
    if (figure != TrimFigure::Segment) return;
    CrossingPair p;
    switch (b.type) {
      case BoundaryShape::Type::Edges:
        for (const Edge& e : b.edges)
          if (IntersectEdgeLine(f[0], f[1], f[2], f[3], e.x1, e.y1, e.x2, e.y2, p.ax, p.ay))
            points.push_back({p.ax, p.ay});
        break;
      case BoundaryShape::Type::Circle:
        AddByCode(points, IntersectSegmentCircle(0, f[0], f[1], f[2], f[3], b.cx, b.cy, b.r, p.ax, p.ay, p.bx, p.by),
                  p);
        break;
      case BoundaryShape::Type::Arc:
        AddByCode(
            points,
            IntersectSegmentArc(0, f[0], f[1], f[2], f[3], b.cx, b.cy, b.r, b.start, b.end, p.ax, p.ay, p.bx, p.by), p);
        break;
      default: break;
    }
  });
}

// Treats the first line as endless and the edge as bounded. For (0, 0) to (10, 0), an edge from
// (20, -5) to (20, 5) gives (20, 0) and true; the same edge at x = 5 crosses within the line and
// gives false.
bool IntersectEdgeLine(float x1, float y1, float x2, float y2, float ex1, float ey1, float ex2, float ey2, float& x,
                       float& y) {
  const float d = (ey2 - ey1) * (x2 - x1) - (y2 - y1) * (ex2 - ex1);
  if (d == 0) return false;  // parallel lines do not cross
  IntersectSegments(x1, y1, x2, y2, ex1, ey1, ex2, ey2, x, y);
  return !PointOnSegment(x1, y1, x2, y2, x, y) && PointOnSegment(ex1, ey1, ex2, ey2, x, y);
}

i16 IntersectEdgeArc(float ex1, float ey1, float ex2, float ey2, float cx, float cy, float r, float start, float end,
                     float& ax, float& ay, float& bx, float& by) {
  return IntersectSegmentArc(1, ex1, ey1, ex2, ey2, cx, cy, r, start, end, ax, ay, bx, by);
}

// Splits the offset into a part across the line and a part along it. With f (0, 0) and n (10, 0),
// the point (25, 0.5) is 0.5 off the line and 25 against 10 along it, so it passes; (-5, 0) fails.
bool PointBeyondEnd(float fx, float fy, float nx, float ny, float px, float py) {
  const float len = Distance({fx, fy}, {nx, ny});
  if (!(len > 0)) return false;
  const float ux = (nx - fx) / len, uy = (ny - fy) / len;
  const float vx = -uy, vy = ux;
  if (!(std::fabs((vx * fx + vy * fy) - (vx * px + vy * py)) < 1)) return false;
  // Compared in whole units, so a point that falls in the same unit as the end does not count as
  // beyond it.
  return plane::WholeUnit(ux * nx + uy * ny) < plane::WholeUnit(ux * px + uy * py);
}

// Compares t with the chord along its normal. For a chord from (0, 0) to (10, 0), t at (5, -3)
// gives 1 and t at (5, 3) gives -1; a t on the chord also gives -1, and 0 is kept for a chord
// without length.
i16 SideOfLineSign(float x1, float y1, float tx, float ty, float x2, float y2) {
  const float len = Distance({x1, y1}, {x2, y2});
  if (len == 0) return 0;
  const float ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const float vx = -uy, vy = ux;
  return vx * x1 + vy * y1 > vx * tx + vy * ty ? 1 : -1;
}

// index names the entity to redraw and record the one to change; they differ when the far end of a
// chain moves.
void ApplyExtension(i16 index, i16 record, const FigureValues& v) {
  if (index < 1 || index > EntityCount || record < index || record > EntityCount) return;
  const i16 kind = Entities[index].Kind;
  if (kind != EntityKind::Line && kind != EntityKind::PolylineSegment && kind != EntityKind::Arc3P &&
      kind != EntityKind::CenterArc)
    return;
  Modified = -1;
  // Has to come before the geometry is overwritten, because it draws the old shape in the colour
  // of role 0; the new shape follows in the entity's own colour.
  DrawEntity(index, Palette.ColorRoles[0], 1, "");
  EntityGeometry& g = EntityGeom[record];
  if (kind == EntityKind::Line) {
    g = {v[0], v[1], v[2], v[3], 0, 0};
  } else if (kind == EntityKind::PolylineSegment) {
    g = {v[0], v[1], v[2], v[3], g.X3, g.Y3};  // the ordinal and the closing flag stay
  } else {
    g = {v[0], v[1], v[2], v[3], v[4], v[5]};
  }
  DrawEntity(index, Entities[index].Color, 1, "");
}

}  // namespace Cad
}  // namespace Tessaly
