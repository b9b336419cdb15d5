/*
 * Turns the stored entities flagged "3" into boundary shapes and works out where a shape meets an
 * arc. ForEachBoundary walks the store and hands each shape to a callback as edges, a circle or an
 * arc; rectangles, ellipses and polylines are first made into point lists and then cut into edges.
 * The remaining functions collect crossing points, sort them along an arc and test whether the
 * resulting pieces still fit into the store.
 */
#include "tessaly/engine/boundary_shapes.h"

#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/geometry.h"
#include "common/plane_constants.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// Crossings with an ellipse are found on this polygon, not on the true curve.
constexpr i16 kEllipseSides = 32;

// A list of n points gives n - 1 edges, so a ring must repeat its first point to be closed.
// Writing the test as i + 1 also covers the empty list, where size() - 1 would wrap round.
std::vector<Edge> EdgesOf(const PointList& vertices) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i)
    edges.push_back({vertices[i].x, vertices[i].y, vertices[i + 1].x, vertices[i + 1].y});
  return edges;
}

// A circle or centre arc: centre X1, Y1 and radius X2.
BoundaryShape CentreShape(BoundaryShape::Type type, const EntityGeometry& g, float start, float end) {
  BoundaryShape b;
  b.type = type;
  b.cx = g.X1;
  b.cy = g.Y1;
  b.r = g.X2;
  b.start = start;
  b.end = end;
  return b;
}

}  // namespace

// One side is stored as a segment, and OffsetSegment finds the opposite side from X3. If that
// fails the ring is empty, and the rectangle is visited as a shape without edges.
PointList RectangleRing(const EntityGeometry& g) {
  float x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  if (!OffsetSegment(g.X1, g.Y1, g.X2, g.Y2, g.X3, x3, y3, x4, y4)) return {};
  return {{g.X1, g.Y1}, {g.X2, g.Y2}, {x3, y3}, {x4, y4}, {g.X1, g.Y1}};
}

PointList EllipseRing(const EntityGeometry& g) {
  // The rows are sized beforehand for EllipsePolygon to fill. Taking the start of each side gives
  // 32 points, and the first one repeated makes 33.
  std::vector<EntityGeometry> rows(kEllipseSides);
  EllipsePolygon(g.X1, g.Y1, g.X2, g.Y2, g.X3, kEllipseSides, rows);
  PointList ring;
  for (const EntityGeometry& row : rows) ring.push_back({row.X1, row.Y1});
  ring.push_back(ring.front());
  return ring;
}

// Follows a polyline from the segment at `index`, one entity for each segment. It ends at a
// segment with Y3 equal to 1, which closes the figure, or before an entity of another kind or with
// X3 equal to 1, where a new polyline begins. Segments 5 to 7 with Y3 1 at 7 give five vertices,
// the first one repeated, and last 7.
Chain ChainFrom(int index) {
  Chain chain;
  chain.vertices.push_back({EntityGeom[index].X1, EntityGeom[index].Y1});
  for (int i = index;; ++i) {
    chain.last = i;
    chain.vertices.push_back({EntityGeom[i].X2, EntityGeom[i].Y2});
    if (EntityGeom[i].Y3 == 1.0f) {
      chain.vertices.push_back(chain.vertices.front());
      chain.closed = true;
      break;
    }
    // The count is tested first, so no entity behind the last one is read.
    if (i + 1 > EntityCount || Entities[i + 1].Kind != EntityKind::PolylineSegment || EntityGeom[i + 1].X3 == 1.0f)
      break;
  }
  return chain;
}

void ForEachBoundary(const std::function<void(const BoundaryShape&)>& visit) {
  for (int i = 1; i <= EntityCount; ++i) {
    if (EntityFlags[i] != "3") continue;
    const EntityGeometry& g = EntityGeom[i];
    BoundaryShape b;
    switch (Entities[i].Kind) {
      case EntityKind::Line:
        b.type = BoundaryShape::Type::Edges;
        b.edges.push_back({g.X1, g.Y1, g.X2, g.Y2});
        break;
      case EntityKind::Rectangle:
        b.type = BoundaryShape::Type::Edges;
        b.edges = EdgesOf(RectangleRing(g));
        break;
      case EntityKind::PolylineSegment: {
        // The flag is tested for the segment where the chain starts; those after it come along
        // whatever their own flags are.
        const Chain chain = ChainFrom(i);
        b.type = BoundaryShape::Type::Edges;
        b.edges = EdgesOf(chain.vertices);
        // The loop's own step then goes on behind the chain, so no segment is visited twice.
        i = chain.last;
        break;
      }
      case EntityKind::Circle: b = CentreShape(BoundaryShape::Type::Circle, g, 0, 0); break;
      case EntityKind::Arc3P:
        // If no circle can be found the type is not set, and the entity is passed over below.
        if (CircleFrom3Points(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, b.cx, b.cy, b.r, b.start, b.end))
          b.type = BoundaryShape::Type::Arc;
        break;
      case EntityKind::Ellipse:
        b.type = BoundaryShape::Type::Edges;
        b.edges = EdgesOf(EllipseRing(g));
        break;
      // The entity holds its angles in degrees, the shape in radians.
      case EntityKind::CenterArc: b = CentreShape(BoundaryShape::Type::Arc, g, Radians(g.X3), Radians(g.Y3)); break;
      default: break;
    }
    if (b.type != BoundaryShape::Type::None) visit(b);
  }
}

// `code` is a set of bits, 1 for the first point and 2 for the second: 3 adds both, 0 adds none.
void AddByCode(PointList& points, i16 code, const CrossingPair& p) {
  if (code & 1) points.push_back({p.ax, p.ay});
  if (code & 2) points.push_back({p.bx, p.by});
}

void AddArcFigureCrossings(const BoundaryShape& b, const FigureValues& arc, PointList& points) {
  CrossingPair p;
  // Elements 0 to 2 are centre and radius, 4 and 5 the angles; element 3 is not needed here.
  const float cx = arc[0], cy = arc[1], r = arc[2], start = arc[4], end = arc[5];
  if (b.type == BoundaryShape::Type::Edges) {
    // AddByCode takes `p` by reference, so it sees the points that the intersection call writes in
    // the same argument list.
    for (const Edge& e : b.edges)
      AddByCode(points, IntersectSegmentArc(1, e.x1, e.y1, e.x2, e.y2, cx, cy, r, start, end, p.ax, p.ay, p.bx, p.by),
                p);
  } else if (b.type != BoundaryShape::Type::None) {
    AddByCode(points, IntersectCircleArc(b.cx, b.cy, b.r, cx, cy, r, start, end, p.ax, p.ay, p.bx, p.by), p);
  }
}

float Distance(PlanePoint a, PlanePoint b) {
  // Subtracting in double keeps the digits of a small distance between large coordinates; only the
  // result is narrowed.
  return static_cast<float>(std::hypot(double(b.x) - a.x, double(b.y) - a.y));
}

float Radians(float degrees) { return static_cast<float>(degrees * plane::Pi / 180); }

void SortOnArc(PointList& points, float cx, float cy, float start, float end) {
  std::vector<float> xs, ys;
  for (const PlanePoint& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  // The sort works on separate coordinate lists, so the points are taken apart before it and put
  // together again after it.
  SortPointsOnArc(cx, cy, start, end, xs, ys);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = {xs[i], ys[i]};
}

PlanePoint PickPoint(float x, float y) { return {x + View.PickOffset, y - View.PickOffset}; }

// With a limit of 1000 and 1000 entities stored, removing 1 and appending 2 gives 1000 before the
// last piece and fits; appending 3 gives 1001, which shows the message and returns false.
bool PiecesFit(int removed, int appended) {
  // AddEntity takes a piece while the store holds at most the limit, so the
  // last piece decides.
  if (appended <= 0 || EntityCount - removed + appended - 1 <= InputEntityLimit) return true;
  ShowCapacityMessage();
  return false;
}

}  // namespace Cad
}  // namespace Tessaly
