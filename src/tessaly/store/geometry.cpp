/*
 * Works out crossings, distances and arc positions on floats, mostly from two building blocks: the
 * unit direction and left normal of a line, and the angle of a point about a centre. The crossing
 * routines first find the points of the unbounded line or full circle and then filter them through
 * PointOnSegment and InArcRange. Nothing is kept between calls; results go out through reference
 * parameters, and on failure these may be untouched or already written, depending on the routine.
 * Tolerances are absolute, often 1 unit, so results depend on the scale of the coordinates.
 */
#include "tessaly/store/geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/calsub.h"
#include "common/plane_constants.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

using plane::WholeUnit;

float Length(float x1, float y1, float x2, float y2) {
  // The differences are taken in float, but their squares and the sum in double, so large
  // distances do not overflow before the root.
  return static_cast<float>(std::sqrt(double(x2 - x1) * (x2 - x1) + double(y2 - y1) * (y2 - y1)));
}

float Round3(float v) { return CalSub::RoundDecimal(v, 3); }

// Direction u and left normal n of P1 -> P2; false for coincident points.
struct Frame {
  float ux = 0, uy = 0, nx = 0, ny = 0;
};
bool FrameOf(float x1, float y1, float x2, float y2, Frame& f) {
  float len = Length(x1, y1, x2, y2);
  // Tested before the divisions; on false the frame keeps what it held.
  if (len == 0) return false;
  f.ux = (x2 - x1) / len;
  f.uy = (y2 - y1) / len;
  // A quarter turn counter-clockwise of the direction: (1, 0) gives the normal (0, 1).
  f.nx = -f.uy;
  f.ny = f.ux;
  return true;
}

// The two points where the line through P1, P2 meets the circle; false when
// it misses or touches a non-vertical line.
bool LineCirclePoints(float x1, float y1, float x2, float y2, float cx, float cy, float r, float& ax, float& ay,
                      float& bx, float& by) {
  // The line is put as y = k x + h into the circle's equation, leaving a quadratic in x. For y = 0
  // and a circle of radius 5 about the origin, qa = 1, qb = 0 and qc = -25 give disc = 100 and x =
  // -5 and 5. A is the point with the smaller x, whichever way the line runs.
  if (x2 != x1) {
    float k = (y2 - y1) / (x2 - x1);
    float h = y2 - k * x2;
    float qa = 1 + k * k;
    float qb = 2 * (k * h - cx - k * cy);
    float qc = (h - cy) * (h - cy) + cx * cx - r * r;
    float disc = qb * qb - 4 * qa * qc;
    // Written as a negation so that a NaN from extreme input is turned away too.
    if (!(disc > 0)) return false;
    float root = std::sqrt(disc);
    ax = (-qb - root) / (2 * qa);
    bx = (-qb + root) / (2 * qa);
    ay = h + k * ax;
    by = h + k * bx;
    return true;
  }
  // A vertical line has no slope and is solved for y, A being the lower point. Touching counts
  // here and gives A equal to B. Coincident P1 and P2 also come this way and act as a vertical
  // line.
  if (!(std::fabs(x2 - cx) <= r)) return false;
  float root = std::sqrt(r * r - (x2 - cx) * (x2 - cx));
  ax = bx = x2;
  ay = cy - root;
  by = cy + root;
  return true;
}

// The crossings of two circles; false (nothing written) when one lies inside
// the other or they are apart or touching.
bool CircleCirclePoints(float x1, float y1, float r1, float x2, float y2, float r2, float& ax, float& ay, float& bx,
                        float& by) {
  float dist = Length(x1, y1, x2, y2);
  // Circles with a common centre fail here as well, equal radii included, so dist is above 0 in
  // the division that follows.
  if (std::fabs(r1 - r2) >= dist || dist >= r1 + r2) return false;
  // This is the direction from the first centre to the second; the crossings lie at the angle m to
  // either side of it. Radii 5 and 5 with centres (0, 0) and (6, 0) give cos m = 0.6, so A is (3,
  // -4) and B is (3, 4).
  float phi = static_cast<float>(plane::TwoPi - AngleRad(x1 - x2, y1 - y2) - plane::Pi);
  float m = AngleFromSides(r1, r2, dist);
  ax = x1 + r1 * static_cast<float>(std::cos(double(phi) - m));
  ay = y1 + r1 * static_cast<float>(std::sin(double(phi) - m));
  bx = x1 + r1 * static_cast<float>(std::cos(double(phi) + m));
  by = y1 + r1 * static_cast<float>(std::sin(double(phi) + m));
  return true;
}

i16 Code(bool a, bool b) { return static_cast<i16>((a ? 1 : 0) + (b ? 2 : 0)); }

// Compares places along the segment's direction, after checking that P3 and P4 both lie within 1
// unit of its line and between its ends. The caller carries best from candidate to candidate and
// has to start it large enough. On (0, 0) to (10, 0) with the reference at 6, a candidate at 4 has
// the gap 2 and, when looking before, lowers a best of 100 to 2.
bool NearestPoint(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& best,
                  bool before) {
  Frame f;
  if (!FrameOf(x1, y1, x2, y2, f)) return false;
  double p1 = WholeUnit(f.ux * x1 + f.uy * y1), p2 = WholeUnit(f.ux * x2 + f.uy * y2);
  double r = WholeUnit(f.ux * x3 + f.uy * y3), c = WholeUnit(f.ux * x4 + f.uy * y4);
  float base = f.nx * x1 + f.ny * y1;
  if (!(std::fabs(base - (f.nx * x3 + f.ny * y3)) < 1) || r < p1 || r > p2) return false;
  if (!(std::fabs(base - (f.nx * x4 + f.ny * y4)) < 1) || c < p1 || c > p2) return false;
  // A candidate level with the reference passes in both directions, with the gap 0.
  if (before ? c > r : c < r) return false;
  float gap = static_cast<float>(std::fabs(r - c));
  // The strict comparison lets the first of several equally near candidates win.
  if (!(gap < best)) return false;
  best = gap;
  return true;
}

}  // namespace

float ArcAngle(float cx, float cy, float px, float py) {
  return static_cast<float>(plane::TwoPi - AngleRad(px - cx, py - cy));
}

bool InArcRange(float a, float start, float end) {
  // Equal start and end hold no angle at all. With start 5 and end 1 the second test applies: 6
  // and 0.5 are in, 3 is out.
  if (start <= end) return start < a && a < end;
  return a >= start || a <= end;
}

float PointLineDistance(float x1, float y1, float x2, float y2, float px, float py) {
  Frame f;
  if (!FrameOf(x1, y1, x2, y2, f)) return py - y1;
  // For the line (0, 0) to (10, 0) and the point (3, 4) the normal is (0, 1) and the result 4;
  // with the line's ends exchanged it is -4.
  return f.nx * (px - x1) + f.ny * (py - y1);
}

// The angle between sides a and c, opposite b, by the law of cosines: sides 3, 4 and 5 give the
// cosine 18 / 30 = 0.6 and about 0.927.
float AngleFromSides(float a, float b, float c) {
  float cosine = (a * a + c * c - b * b) / (2 * a * c);
  // The cosines 1 and -1 are answered directly, as the arctangent form below would divide by zero.
  if (cosine == 1) return 0;
  if (cosine == -1) return 3.1415927f;
  float rest = 1 - cosine * cosine;
  // Sides that form no triangle put the cosine beyond 1, and a zero a or c makes it infinite or
  // NaN; these cases end here with 0.
  if (!(rest >= 0)) return 0;
  return static_cast<float>(plane::HalfPi - std::atan(double(cosine) / std::sqrt(double(rest))));
}

bool OffsetSegment(float x1, float y1, float x2, float y2, float d, float& x3, float& y3, float& x4, float& y4) {
  if (!(Length(x1, y1, x2, y2) >= 1)) return false;
  Frame f;
  // The answer can be ignored, since a length of at least 1 has a direction.
  FrameOf(x1, y1, x2, y2, f);
  // The far edge runs backwards, so P1, P2, P3, P4 go round the band in order: (0, 0) to (10, 0)
  // with d = 2 gives (10, 2) and then (0, 2).
  x3 = x2 + d * f.nx;
  y3 = y2 + d * f.ny;
  x4 = x1 + d * f.nx;
  y4 = y1 + d * f.ny;
  return true;
}

void ArcEndPoints(float cx, float cy, float r, float startDeg, float endDeg, float& sx, float& sy, float& ex,
                  float& ey) {
  double s = startDeg * plane::Pi / 180, e = endDeg * plane::Pi / 180;
  sx = static_cast<float>(cx + r * std::cos(s));
  sy = static_cast<float>(cy + r * std::sin(s));
  ex = static_cast<float>(cx + r * std::cos(e));
  ey = static_cast<float>(cy + r * std::sin(e));
}

bool PointOnSegment(float x1, float y1, float x2, float y2, float px, float py) {
  Frame f;
  if (!FrameOf(x1, y1, x2, y2, f)) return false;
  // Only the offset across the line is compared here: for a segment along the x axis, a point 0.5
  // above passes and one 1 above does not.
  if (!(std::fabs((f.nx * x1 + f.ny * y1) - (f.nx * px + f.ny * py)) < 1)) return false;
  double p1 = WholeUnit(f.ux * x1 + f.uy * y1), p2 = WholeUnit(f.ux * x2 + f.uy * y2);
  double p = WholeUnit(f.ux * px + f.uy * py);
  return p1 <= p && p <= p2;
}

bool IntersectSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& x,
                       float& y) {
  // The cross product of the two directions, 0 for parallel lines or a segment without length; x
  // and y are then left alone.
  float d = (y4 - y3) * (x2 - x1) - (y2 - y1) * (x4 - x3);
  if (d == 0) return false;
  // n / d is the share of P1 -> P2 at which the lines cross. For (0, 0) to (10, 0) and (5, -5) to
  // (5, 5), n = 50 and d = 100 give the point (5, 0).
  float n = (y4 - y3) * (x3 - x1) - (y3 - y1) * (x4 - x3);
  x = x1 + n * (x2 - x1) / d;
  y = y1 + n * (y2 - y1) / d;
  // The crossing is already stored, so x and y hold it even when the answer is false.
  return PointOnSegment(x1, y1, x2, y2, x, y) && PointOnSegment(x3, y3, x4, y4, x, y);
}

i16 IntersectSegmentCircle(i16 restrict, float x1, float y1, float x2, float y2, float cx, float cy, float r,
                           float& ax, float& ay, float& bx, float& by) {
  if (!LineCirclePoints(x1, y1, x2, y2, cx, cy, r, ax, ay, bx, by)) return 0;
  // With restrict 0 the line is unbounded and both points count. Otherwise each must lie on the
  // segment: (0, 0) to (10, 0) against radius 5 about the origin keeps only B = (5, 0), code 2.
  // Both points are written in either case.
  if (restrict == 0) return 3;
  return Code(PointOnSegment(x1, y1, x2, y2, ax, ay), PointOnSegment(x1, y1, x2, y2, bx, by));
}

i16 IntersectSegmentArc(i16 restrict, float x1, float y1, float x2, float y2, float cx, float cy, float r,
                        float start, float end, float& ax, float& ay, float& bx, float& by) {
  // Cleared first, so a miss leaves zeros, unlike in IntersectSegmentCircle.
  ax = ay = bx = by = 0;
  if (!LineCirclePoints(x1, y1, x2, y2, cx, cy, r, ax, ay, bx, by)) return 0;
  // restrict lifts only the segment's bounds; the arc's range is tested in both modes.
  auto counts = [&](float px, float py) {
    return InArcRange(ArcAngle(cx, cy, px, py), start, end) &&
           (restrict == 0 || PointOnSegment(x1, y1, x2, y2, px, py));
  };
  return Code(counts(ax, ay), counts(bx, by));
}

bool IntersectCircles(float x1, float y1, float r1, float x2, float y2, float r2, float& ax, float& ay, float& bx,
                      float& by) {
  if (!CircleCirclePoints(x1, y1, r1, x2, y2, r2, ax, ay, bx, by)) return false;
  return Length(ax, ay, bx, by) > 1;
}

i16 IntersectCircleArc(float x1, float y1, float r1, float x2, float y2, float r2, float start, float end,
                       float& ax, float& ay, float& bx, float& by) {
  // Circles that do not cross have no points to test.
  if (!CircleCirclePoints(x1, y1, r1, x2, y2, r2, ax, ay, bx, by)) return 0;
  if (Length(ax, ay, bx, by) < 1) return 0;
  // The arc belongs to the second circle, so both angles are taken about its centre.
  return Code(InArcRange(ArcAngle(x2, y2, ax, ay), start, end), InArcRange(ArcAngle(x2, y2, bx, by), start, end));
}

bool CircleFrom3Points(float x1, float y1, float x2, float y2, float x3, float y3, float& cx, float& cy, float& r,
                       float& start, float& end) {
  if ((x1 == x2 && y1 == y2) || (x3 == x2 && y3 == y2)) return false;
  // Both directions run from a later point to the one before, so equal values mean the points go
  // straight on. They are compared in steps of 0.01 radian: 1.231 and 1.238 both become 123 and
  // are refused.
  if (std::floor(100.0 * AngleRad(x1 - x2, y1 - y2)) == std::floor(100.0 * AngleRad(x2 - x3, y2 - y3))) return false;
  float ox, oy;
  // The centre is where the perpendicular bisectors of P1 P2 and P2 P3 meet, each written as y = k
  // - slope x. For (5, 0), (3, 4) and (0, 5), k1 and k2 are 0 and g is -2.5, which gives the
  // centre (0, 0). This form divides by both height differences, hence the separate branches for
  // level pairs.
  if (y1 != y2 && y2 != y3) {
    float k1 = (x2 * x2 - x1 * x1) / (2 * (y2 - y1)) + (y1 + y2) / 2;
    float k2 = (x3 * x3 - x2 * x2) / (2 * (y3 - y2)) + (y2 + y3) / 2;
    float g = (x3 - x2) / (y3 - y2) - (x2 - x1) / (y2 - y1);
    if (g == 0) return false;
    ox = (k2 - k1) / g;
    oy = k1 - (x2 - x1) / (y2 - y1) * ox;
  } else if (y1 == y2) {
    // P1 P2 is level, so its bisector is vertical and fixes the centre's x; the other pair
    // supplies y.
    ox = (x1 + x2) / 2;
    if (x2 == x3) {
      oy = (y2 + y3) / 2;
    } else {
      if (y3 == y2) return false;
      oy = ((x3 + x2 - 2 * ox) * (x3 - x2) / (y3 - y2) + (y3 + y2)) / 2;
    }
  } else {
    // The same with P2 P3 as the level pair.
    ox = (x3 + x2) / 2;
    if (x1 == x2)
      oy = (y1 + y3) / 2;
    else
      oy = ((x1 + x2 - 2 * ox) * (x1 - x2) / (y1 - y2) + (y1 + y2)) / 2;
  }
  float a1 = ArcAngle(ox, oy, x1, y1), a3 = ArcAngle(ox, oy, x3, y3);
  // Negative when the three points turn clockwise. The ends are then exchanged, so that the
  // counter-clockwise arc still passes through P2.
  float turn = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
  cx = ox;
  cy = oy;
  if (turn < 0) {
    start = a3;
    end = a1;
  } else {
    start = a1;
    end = a3;
  }
  r = Length(ox, oy, x1, y1);
  return true;
}

bool PointOnArcPiece(float cx, float cy, float /*radius*/, float px, float py, float sx, float sy, float ex,
                     float ey) {
  float aS = ArcAngle(cx, cy, sx, sy), aE = ArcAngle(cx, cy, ex, ey), aP = ArcAngle(cx, cy, px, py);
  float rS = Round3(aS), rE = Round3(aE), rP = Round3(aP);
  // The branch is chosen by the unrounded angles, the comparison made on 3 decimals. An arc
  // through the +x direction includes its ends, any other excludes them. The distance from the
  // centre plays no part.
  if (aS > aE) return rP >= rS || rP <= rE;
  return rS < rP && rP < rE;
}

void SortPointsOnArc(float cx, float cy, float start, float end, std::span<float> xs, std::span<float> ys) {
  const std::size_t n = std::min(xs.size(), ys.size());
  const float step = 0.034906585f;
  std::vector<float> angle(n);
  std::vector<bool> taken(n, false);
  for (std::size_t i = 0; i < n; ++i) angle[i] = Round3(ArcAngle(cx, cy, xs[i], ys[i]));
  std::vector<std::pair<float, float>> out;
  auto walk = [&](float lo, float hi) {
    // A walk covers at most one turn; the cap keeps absurd bounds from hanging.
    int guard = 0;
    for (float a = lo; a <= hi && guard < 1000; a += step, ++guard) {
      // Neighbouring steps share a rounded bound, and the taken flags keep a point on it from
      // being listed twice. Points within one step stay in their input order, and the last step
      // may reach past hi.
      float l = Round3(a), h = Round3(a + step);
      for (std::size_t i = 0; i < n; ++i) {
        if (taken[i] || angle[i] < l || angle[i] > h) continue;
        taken[i] = true;
        out.emplace_back(xs[i], ys[i]);
      }
    }
  };
  // An arc through the +x direction is walked in two parts, because the angles start again after 2
  // pi.
  if (start > end) {
    walk(start, plane::TwoPiSingle);
    walk(0, end);
  } else {
    walk(start, end);
  }
  // Written back only after the walks, which read the points from these same spans. Entries beyond
  // the shorter span are not touched.
  for (std::size_t i = 0; i < n; ++i) {
    xs[i] = i < out.size() ? out[i].first : 0.0f;
    ys[i] = i < out.size() ? out[i].second : 0.0f;
  }
}

void CircleCutMidPoint(float cx, float cy, float r, float sx, float sy, float& ax, float& ay, float& bx, float& by,
                       float& x, float& y) {
  Frame f;
  if (!FrameOf(ax, ay, bx, by, f)) return;  // no chord, no side
  // The larger offset along the normal means the pick is on the left. For A = (-5, 0), B = (5, 0),
  // radius 5 about the origin and the pick (0, 3), the ends are exchanged and the point is (0,
  // -5). The normal is from before the exchange, so in both branches the point lies left of the
  // returned A -> B.
  if (f.nx * sx + f.ny * sy > f.nx * ax + f.ny * ay) {
    std::swap(ax, bx);
    std::swap(ay, by);
    x = cx - r * f.nx;
    y = cy - r * f.ny;
  } else {
    x = cx + r * f.nx;
    y = cy + r * f.ny;
  }
}

void ArcPieceMidPoint(float cx, float cy, float r, float x1, float y1, float x2, float y2, float& x, float& y) {
  Frame f;
  if (!FrameOf(x1, y1, x2, y2, f)) return;
  // A counter-clockwise arc from P1 to P2 bulges to the right of its chord, so going against the
  // left normal finds its middle. (5, 0) to (0, 5) about the origin gives about (3.54, 3.54).
  // Coincident points leave x and y alone.
  x = cx - r * f.nx;
  y = cy - r * f.ny;
}

bool NearestPointBefore(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& best) {
  return NearestPoint(x1, y1, x2, y2, x3, y3, x4, y4, best, true);
}

bool NearestPointAfter(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& best) {
  return NearestPoint(x1, y1, x2, y2, x3, y3, x4, y4, best, false);
}

bool EllipseFromAxes(float cx, float cy, float x1, float y1, float x2, float y2, float& radius, float& aspect) {
  // Rounding lets the exact comparisons with the centre below succeed for points that differ only
  // by float noise.
  cx = Round3(cx);
  cy = Round3(cy);
  x1 = Round3(x1);
  y1 = Round3(y1);
  x2 = Round3(x2);
  y2 = Round3(y2);
  float d1 = Length(cx, cy, x1, y1), d2 = Length(cx, cy, x2, y2);
  radius = d2;
  if (d1 == 0 || d2 == 0) return false;
  // P1 lies straight above or below the centre, so aspect is height over width and radius the
  // larger half-axis. P1 = (0, 4) and P2 = (2, 0) about the origin give aspect 2 and radius 4.
  // aspect is written only when P1 shares x or y with the centre.
  if (x1 == cx) {
    aspect = d1 / d2;
    if (aspect > 1) radius = d1;
  }
  if (y1 == cy) {
    aspect = d2 / d1;
    if (aspect < 1) radius = d1;
  }
  return true;
}

namespace {

// Vertex k of the ellipse's ring of count sides stands at the parameter
// (k - 1) s, so the ring starts at -s; stepping by count keeps the ring
// closed whatever the rounding of s.
struct EllipseRing {
  float cx, cy, radius, aspect;
  double s, cr, sr;
  EllipseRing(float x, float y, float r, float a, float rotation, i16 count) : cx(x), cy(y), radius(r), aspect(a) {
    if (rotation > plane::TwoPiSingle) rotation = static_cast<float>(rotation - plane::TwoPi);
    // For an aspect above 1 the radius given is the upright half-axis; dividing yields the one
    // along x, and Vertex multiplies back. Radius 4 with aspect 2 becomes 2 across and 4 up.
    if (aspect > 1) radius /= aspect;
    s = static_cast<float>(plane::TwoPi / count);
    cr = std::cos(double(rotation)), sr = std::sin(double(rotation));
  }
  void Vertex(int k, float& x, float& y) const {
    double t = (k - 1) * s;
    // The minus sign makes the ring run clockwise. Radius 4, aspect 0.5 and 4 sides without
    // rotation give about (0, 2), (4, 0), (0, -2) and (-4, 0) for k = 0 to 3.
    double dx = radius * std::cos(t), dy = -double(radius) * aspect * std::sin(t);
    x = static_cast<float>(cx + dx * cr - dy * sr);
    y = static_cast<float>(cy + dx * sr + dy * cr);
  }
};

}  // namespace

void EllipsePolygon(float cx, float cy, float radius, float aspect, float rotation, i16 count,
                    std::span<EntityGeometry> rows) {
  // Also keeps the ring from dividing the full turn by 0.
  if (count <= 0) return;
  const EllipseRing ring(cx, cy, radius, aspect, rotation, count);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    ring.Vertex(static_cast<int>(i), rows[i].X1, rows[i].Y1);
    // The last side ends on vertex 0, computed by the same call as the first start, so the two
    // match exactly. The wrap goes by count and not by n, so a short span gets the leading sides
    // of an open ring.
    ring.Vertex(static_cast<int>((i + 1) % static_cast<std::size_t>(count)), rows[i].X2, rows[i].Y2);
  }
}

void EllipseRingPoints(float cx, float cy, float radius, float aspect, float rotation, i16 count, std::span<float> xs,
                       std::span<float> ys) {
  if (count <= 0) return;
  const EllipseRing ring(cx, cy, radius, aspect, rotation, count);
  const std::size_t n = std::min({static_cast<std::size_t>(count), xs.size(), ys.size()});
  for (std::size_t i = 0; i < n; ++i) ring.Vertex(static_cast<int>(i), xs[i], ys[i]);
}

}  // namespace Cad
}  // namespace Tessaly
