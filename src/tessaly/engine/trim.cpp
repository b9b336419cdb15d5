// The trim command's pick: crossings with the boundaries, and the cut of
// lines, circles and arcs; outlines go on to the outline trim.
#include <cmath>
#include <optional>

#include "tessaly/engine/boundary_shapes.h"
#include "common/cad_shared.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/geometry.h"
#include "common/plane_constants.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/trim.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

constexpr float kOwnEndGap = 0.01f;

// An entity's own end joins the list unless a held point already lies there.
void AddUnlessHeld(PointList& points, PlanePoint p) {
  for (const PlanePoint& q : points)
    if (Distance(p, q) < kOwnEndGap) return;
  points.push_back(p);
}

// The store's rule for keeping a line.
bool LineKept(PlanePoint a, PlanePoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y) > 1; }

// Of the ApplyTrimResult modes used here, 0 removes the record, 1 gives it the values that follow
// and 2 stores them as a further entity.
bool Replace(i16 index, PlanePoint a, PlanePoint b) { return ApplyTrimResult(1, index, a.x, a.y, b.x, b.y, 0, 0); }

// Orders the points along the line and removes the stretch between the two neighbours that enclose
// the pick. The points are the crossings plus the line's own ends, so the outermost stretches are
// bounded too.
void CutLine(i16 index, PointList points, PlanePoint pick) {
  const EntityGeometry& g = EntityGeom[index];
  const float len = Distance({g.X1, g.Y1}, {g.X2, g.Y2});
  if (!(len > 0)) return;  // no direction to order the points by
  const float ux = (g.X2 - g.X1) / len, uy = (g.Y2 - g.Y1) / len;
  // Projects a point onto the line's direction, so a pick beside the line still gets a position on
  // it: for a line from (0, 0) to (10, 0), a pick at (7, 1) has key 7.
  auto key = [&](PlanePoint p) { return plane::WholeUnit(ux * p.x + uy * p.y); };
  std::vector<double> keys;
  for (const PlanePoint& p : points) keys.push_back(key(p));
  const double kp = key(pick);
  const std::size_t n = points.size();
  // Exchange order, as the keys were always sorted: equal keys stay put.
  for (std::size_t j = 0; j + 1 < n; ++j)
    for (std::size_t k = j + 1; k < n; ++k)
      if (keys[j] > keys[k]) {
        std::swap(keys[j], keys[k]);
        std::swap(points[j], points[k]);
      }
  // One crossing inside the line: with keys 0, 4 and 10 a pick at 7 lies in the second stretch, so
  // the line keeps its start up to 4.
  if (n == 3) {
    if (keys[0] <= kp && kp <= keys[1]) Replace(index, points[1], points[2]);
    if (keys[1] <= kp && kp <= keys[2]) Replace(index, points[0], points[1]);
    return;
  }
  if (n < 3) return;
  // Finds the first stretch holding the pick; a pick before or past the line finds none. With keys
  // 0, 3, 7 and 10 a pick at 5 gives j = 1, which leaves 0 to 3 and 7 to 10.
  std::size_t j = 0;
  while (j + 1 < n && !(keys[j] <= kp && kp <= keys[j + 1])) ++j;
  if (j + 1 >= n) return;
  if (j == 0) {
    Replace(index, points[1], points[n - 1]);
    return;
  }
  if (j == n - 2) {
    Replace(index, points[0], points[n - 2]);
    return;
  }
  // Split: the two pieces must fit before the line goes.
  const PlanePoint pieces[2][2] = {{points[0], points[j]}, {points[j + 1], points[n - 1]}};
  // A piece of length 1 or less is not stored, so only longer ones need room; the line's own
  // record is the one set free.
  const int kept = int(LineKept(pieces[0][0], pieces[0][1])) + int(LineKept(pieces[1][0], pieces[1][1]));
  if (!PiecesFit(1, kept)) return;
  // The pieces keep the line's colour; the rest is current.
  ItemProperties p = CurrentProperties();
  // Read before the removal, after which this index may belong to another entity.
  p.color = Entities[index].Color;
  ApplyTrimResult(0, index, 0, 0, 0, 0, 0, 0);
  for (const auto& piece : pieces) {
    const i16 before = EntityCount;
    AddEntity(EntityKind::Line, p, piece[0].x, piece[0].y, piece[1].x, piece[1].y, 0, 0);
    // The count grows only when the piece was stored; without this test a refused short piece
    // would have the last entity drawn again.
    if (EntityCount > before) DrawEntity(EntityCount, p.color, 1, "");
  }
}

// Leaves an arc from one crossing to another. A circle has no ends of its own, so at least two
// crossings are needed, and of more than two the pair nearest the pick counts.
void CutCircle(i16 index, PointList points, PlanePoint pick) {
  const EntityGeometry& g = EntityGeom[index];
  if (points.size() < 2) return;
  if (points.size() > 2) {
    auto nearest = [&](std::optional<std::size_t> skip) {
      std::optional<std::size_t> found;
      float best = 2 * g.X2;
      for (std::size_t i = 0; i < points.size(); ++i) {
        if (skip && i == *skip) continue;
        const float d = Distance(points[i], pick);
        if (d < best) {
          best = d;
          found = i;
        }
      }
      return found;
    };
    const auto first = nearest(std::nullopt);
    const auto second = first ? nearest(first) : std::nullopt;
    // A pick farther than a diameter from every crossing chooses no cut.
    if (!second) return;
    points = {points[*first], points[*second]};
  }
  PlanePoint a = points[0], b = points[1];
  if (a.x == b.x && a.y == b.y) return;  // no chord, no side to cut
  float mx = 0, my = 0;
  // The two points split the circle into two arcs and the pick tells them apart. The middle point
  // then fixes which arc is kept, since start and end alone would fit both.
  CircleCutMidPoint(g.X1, g.Y1, g.X2, pick.x, pick.y, a.x, a.y, b.x, b.y, mx, my);
  ApplyTrimResult(1, index, a.x, a.y, mx, my, b.x, b.y);
}

// The arc as centre, radius and counter-clockwise angles in radians.
struct ArcFrame {
  float cx = 0, cy = 0, r = 0, start = 0, end = 0;
};

void CutArc(i16 index, const ArcFrame& arc, PointList points, PlanePoint pick) {
  // The crossings come before the arc's own ends in the list, so a crossing less than 1 from an
  // end stays and serves as the end in its place.
  DropClosePoints(points);
  const std::size_t n = points.size();
  if (n < 3) return;
  // A centre arc from 0 degrees has its start point at the arc angle 2 pi,
  // where a walk from 0 would lose it.
  const bool fromZero = Entities[index].Kind == EntityKind::CenterArc && arc.start == 0 && arc.end < plane::TwoPiSingle;
  SortOnArc(points, arc.cx, arc.cy, fromZero ? plane::TwoPiSingle : arc.start, arc.end);
  std::size_t k = 0;
  while (k + 1 < n && !PointOnArcPiece(arc.cx, arc.cy, arc.r, pick.x, pick.y, points[k].x, points[k].y, points[k + 1].x,
                                       points[k + 1].y))
    ++k;
  if (k + 1 >= n) return;
  // k = 0 removes the first piece, k = n - 2 the last. With four points and k = 1 the entity keeps
  // points 0 to 1 and a new one takes 2 to 3.
  const bool split = k != 0 && k != n - 2;
  // The second piece is a new entity: it must fit before the first changes.
  if (split && !PiecesFit(0, 1)) return;
  // Stores an arc in the layout of its kind: start, middle, end for a three-point arc; centre,
  // radius and angles in degrees for a centre arc. It works from the frame and the points, not
  // from the record's geometry, which the first call of a split changes.
  auto piece = [&](i16 mode, std::size_t from, std::size_t through, std::size_t to) {
    const PlanePoint a = points[from], b = points[to];
    if (Entities[index].Kind == EntityKind::Arc3P) {
      float mx = 0, my = 0;
      ArcPieceMidPoint(arc.cx, arc.cy, arc.r, a.x, a.y, points[through].x, points[through].y, mx, my);
      return ApplyTrimResult(mode, index, a.x, a.y, mx, my, b.x, b.y);
    }
    return ApplyTrimResult(mode, index, arc.cx, arc.cy, arc.r, 0, AngleDeg(a.x - arc.cx, a.y - arc.cy, 3),
                           AngleDeg(b.x - arc.cx, b.y - arc.cy, 3));
  };
  if (k == 0) {
    piece(1, 1, 2, n - 1);
  } else {
    piece(1, 0, k, k);
    if (split) piece(2, k + 1, n - 1, n - 1);
  }
}

}  // namespace

void TrimEntity(i16 index, float x, float y) {
  if (index < 1 || index > EntityCount) return;
  const PlanePoint pick = PickPoint(x, y);
  const EntityGeometry g = EntityGeom[index];
  PointList points;
  auto segment = [&](PlanePoint a, PlanePoint b) {
    CollectTrimPoints(TrimFigure::Segment, {a.x, a.y, b.x, b.y, 0, 0}, points);
  };
  auto outline = [&](const PointList& vertices, bool closed) {
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) segment(vertices[i], vertices[i + 1]);
    if (!points.empty()) TrimOutline(index, vertices, closed, points, pick);
  };
  switch (Entities[index].Kind) {
    case EntityKind::Line:
      segment({g.X1, g.Y1}, {g.X2, g.Y2});
      // Added after the crossings, so that a crossing at an end is not listed twice; a double
      // would count as a point inside the line.
      AddUnlessHeld(points, {g.X1, g.Y1});
      AddUnlessHeld(points, {g.X2, g.Y2});
      CutLine(index, points, pick);
      break;
    case EntityKind::Rectangle: outline(RectangleRing(g), true); break;
    case EntityKind::PolylineSegment: {
      const Chain chain = ChainFrom(index);
      outline(chain.vertices, chain.closed);
      break;
    }
    case EntityKind::Ellipse: outline(EllipseRing(g), true); break;
    case EntityKind::Circle:
      CollectTrimPoints(TrimFigure::Circle, {g.X1, g.Y1, g.X2, 0, 0, 0}, points);
      CutCircle(index, points, pick);
      break;
    case EntityKind::Arc3P: {
      ArcFrame arc;
      if (!CircleFrom3Points(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, arc.cx, arc.cy, arc.r, arc.start, arc.end)) return;
      CollectTrimPoints(TrimFigure::Arc, {arc.cx, arc.cy, arc.r, 0, arc.start, arc.end}, points);
      AddUnlessHeld(points, {g.X1, g.Y1});
      AddUnlessHeld(points, {g.X3, g.Y3});
      CutArc(index, arc, points, pick);
      break;
    }
    case EntityKind::CenterArc: {
      // The record holds degrees and the crossing search wants radians; ArcEndPoints below takes
      // the degrees as stored.
      const ArcFrame arc{g.X1, g.Y1, g.X2, Radians(g.X3), Radians(g.Y3)};
      CollectTrimPoints(TrimFigure::Arc, {arc.cx, arc.cy, arc.r, 0, arc.start, arc.end}, points);
      PlanePoint s, e;
      ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, s.x, s.y, e.x, e.y);
      AddUnlessHeld(points, s);
      AddUnlessHeld(points, e);
      CutArc(index, arc, points, pick);
      break;
    }
    default: break;  // dimensions, arrows and leaders are not trimmed
  }
}

void CollectTrimPoints(i16 figure, const FigureValues& f, PointList& points) {
  ForEachBoundary([&](const BoundaryShape& b) {
    CrossingPair p;
    using Type = BoundaryShape::Type;
    switch (figure) {
      case TrimFigure::Segment:
        if (b.type == Type::Edges) {
          for (const Edge& e : b.edges)
            if (IntersectSegments(f[0], f[1], f[2], f[3], e.x1, e.y1, e.x2, e.y2, p.ax, p.ay))
              points.push_back({p.ax, p.ay});
        } else if (b.type == Type::Circle) {
          AddByCode(points, IntersectSegmentCircle(1, f[0], f[1], f[2], f[3], b.cx, b.cy, b.r, p.ax, p.ay, p.bx, p.by),
                    p);
        } else {
          AddByCode(
              points,
              IntersectSegmentArc(1, f[0], f[1], f[2], f[3], b.cx, b.cy, b.r, b.start, b.end, p.ax, p.ay, p.bx, p.by),
              p);
        }
        break;
      case TrimFigure::Circle:
        if (b.type == Type::Edges) {
          // The same routine as for a segment figure with the roles exchanged: the boundary's edge
          // is the segment, the figure the circle.
          for (const Edge& e : b.edges)
            AddByCode(points,
                      IntersectSegmentCircle(1, e.x1, e.y1, e.x2, e.y2, f[0], f[1], f[2], p.ax, p.ay, p.bx, p.by), p);
        } else if (b.type == Type::Circle) {
          if (IntersectCircles(f[0], f[1], f[2], b.cx, b.cy, b.r, p.ax, p.ay, p.bx, p.by)) AddByCode(points, 3, p);
        } else {
          AddByCode(points,
                    IntersectCircleArc(f[0], f[1], f[2], b.cx, b.cy, b.r, b.start, b.end, p.ax, p.ay, p.bx, p.by), p);
        }
        break;
      case TrimFigure::Arc: AddArcFigureCrossings(b, f, points); break;
      default: break;
    }
  });
}

// Compares with kept points only, and a gap of exactly 1 stays. With points at 0, 0.8 and 1.6 on a
// line, 0.8 goes, yet 1.6 stays because it is measured from 0.
void DropClosePoints(PointList& points) {
  PointList kept;
  for (const PlanePoint& p : points) {
    bool near = false;
    for (const PlanePoint& q : kept) {
      const float dx = p.x - q.x, dy = p.y - q.y;
      if (dx * dx + dy * dy < 1.0f) {
        near = true;
        break;
      }
    }
    if (!near) kept.push_back(p);
  }
  points = std::move(kept);
}

}  // namespace Cad
}  // namespace Tessaly
