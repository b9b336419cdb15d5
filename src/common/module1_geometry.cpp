// Module1's plane geometry in double precision.
#include <cmath>

#include "common/calsub.h"
#include "common/module1_routines.h"
#include "common/plane_constants.h"

namespace Module1 {
namespace {

double Length(double x1, double y1, double x2, double y2) { return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)); }

}  // namespace

void MidPoint(double x1, double y1, double x2, double y2, double& x, double& y) {
  double len = Length(x1, y1, x2, y2);
  // With coincident points len / 2 is 0, so this direction only avoids the division and P1
  // results.
  double ux = 1, uy = 0;
  if (len != 0) {
    ux = (x2 - x1) / len;
    uy = (y2 - y1) / len;
  }
  x = x1 + len / 2 * ux;
  y = y1 + len / 2 * uy;
}

void PointAlong(double x1, double y1, double& x2, double& y2, double d, std::int16_t n) {
  // P2 is both input and result, so the direction must be taken before it is overwritten. From
  // (0,0) towards (3,4), d = 10 gives (6,8); a negative d goes behind P1.
  double len = Length(x1, y1, x2, y2);
  double ux = -1, uy = 0;
  if (len != 0) {
    ux = (x2 - x1) / len;
    uy = (y2 - y1) / len;
  }
  x2 = x1 + d * ux;
  y2 = y1 + d * uy;
  if (n != -1) {
    x2 = CalSub::RoundDecimal(x2, n);
    y2 = CalSub::RoundDecimal(y2, n);
  }
}

void PerpendicularPoint(double x1, double y1, double x2, double y2, double d, double& x, double& y) {
  double len = Length(x1, y1, x2, y2);
  if (len == 0) return;
  double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  // (-uy, ux) is the unit direction turned 90 degrees counter-clockwise: for (0,0) to (10,0), d =
  // 2 gives (0,2).
  x = x1 + d * -uy;
  y = y1 + d * ux;
}

void OffsetLine(GeoLine& line, double d) {
  double len = Length(line.X1, line.Y1, line.X2, line.Y2);
  double nx = 0, ny = 1;
  // One normal serves both ends, so length and direction are kept; a negative d moves the line to
  // the right.
  if (len >= 1) {
    nx = -(line.Y2 - line.Y1) / len;
    ny = (line.X2 - line.X1) / len;
  }
  line.X1 += d * nx;
  line.Y1 += d * ny;
  line.X2 += d * nx;
  line.Y2 += d * ny;
}

bool IsLeftOfLine(const GeoLine& line, double px, double py) {
  double len = Length(line.X1, line.Y1, line.X2, line.Y2);
  if (len < 1) return true;
  double nx = -(line.Y2 - line.Y1) / len, ny = (line.X2 - line.X1) / len;
  // The dot product with the left normal is the signed distance from the line, so 0, a point on
  // the line, counts as left.
  return (px - line.X1) * nx + (py - line.Y1) * ny >= 0;
}

double LineAngle(const GeoLine& line, std::int16_t n) {
  double rad = 0, deg = 0;
  VectorAngle(line.X2 - line.X1, line.Y2 - line.Y1, rad, deg, n);
  return deg;
}

// Law of cosines, with b opposite the angle: a = 3, c = 4, b = 5 gives cosine 0 and so HalfPi.
double AngleFromSides(double a, double b, double c) {
  double cosine = (a * a + c * c - b * b) / (2 * a * c);
  if (cosine == 1) return 0;
  if (cosine == -1) return plane::Pi;
  // A zero side has no angle, and lengths that form no triangle would take
  // the root of a negative number: answer 0, or the nearest limit.
  if (!std::isfinite(cosine)) return 0;
  double rest = 1 - cosine * cosine;
  // Sides 1, 3, 1 as a, b, c give cosine -3.5 and so Pi; 1, 1, 3 give 1.5 and so 0.
  if (!(rest > 0)) return cosine < 0 ? plane::Pi : 0;
  // The arc cosine written through atan; the checks above keep the root positive.
  return plane::HalfPi - std::atan(cosine / std::sqrt(rest));
}

// atan covers only -90 to 90 degrees, so the left half-plane adds Pi and the lower right adds
// TwoPi: (-1,1) gives 135 degrees, (1,-1) gives 315. A zero vector gives 0. Only the degrees are
// rounded.
void VectorAngle(double dx, double dy, double& radians, double& degrees, std::int16_t n) {
  double a;
  if (dx == 0) {
    a = dy > 0 ? plane::HalfPi : dy < 0 ? plane::ThreeHalfPi : 0.0;
  } else if (dx > 0) {
    a = dy > 0 ? std::atan(dy / dx) : dy < 0 ? std::atan(dy / dx) + plane::TwoPi : 0.0;
  } else {
    a = dy != 0 ? std::atan(dy / dx) + plane::Pi : plane::Pi;
  }
  radians = a;
  degrees = std::fabs(a * 180 / plane::Pi);
  if (n != -1) degrees = CalSub::RoundDecimal(degrees, n);
}

void LineLengthBearing(GeoLineBearing& line, std::int16_t n) {
  double length = CalSub::RoundDecimal(Length(line.X1, line.Y1, line.X2, line.Y2), n);
  double rad = 0, deg = 0;
  VectorAngle(line.X2 - line.X1, line.Y2 - line.Y1, rad, deg, n);
  // A direction of 90 stays 90, while 270 gives -90 and is wrapped to 270.
  double bearing = 180 - deg;
  if (bearing < 0) bearing += 360;
  bearing = CalSub::RoundDecimal(bearing, n);
  line.Length = length;
  // Tests the rounded length, so a segment that rounds to nothing also gets bearing 0.
  line.Bearing = length == 0 ? 0 : bearing;
}

void BulgeArcCenter(const GeoLine& line, double bulge, double& cx, double& cy, double& radius) {
  double chord = Length(line.X1, line.Y1, line.X2, line.Y2);
  // A zero bulge is a straight segment: it has no centre.
  if (chord == 0 || bulge == 0) return;
  // The bulge is the tangent of a quarter of the arc's angle, so e is half that angle and takes
  // the bulge's sign, as does r.
  double e = 2 * std::atan(bulge);
  double r = (chord / 2) / std::sin(e);
  double f = plane::HalfPi - e;
  double ux = (line.X2 - line.X1) / chord, uy = (line.Y2 - line.Y1) / chord;
  double nx = -uy, ny = ux;
  // t and s are the centre's coordinates along the chord and along its left normal; the next lines
  // turn them back to x and y. For (0,0) to (10,0), bulge 1 gives centre (5,0) and radius 5.
  double t = line.X1 * ux + line.Y1 * uy + r * std::cos(f);
  double s = line.X1 * nx + line.Y1 * ny + r * std::sin(f);
  cx = ux * t - uy * s;
  cy = ux * s + uy * t;
  radius = r;
}

std::int16_t SegmentIntersection(GeoCross& c) {
  using plane::WholeUnit;
  double ax1 = WholeUnit(c.AX1), ay1 = WholeUnit(c.AY1), ax2 = WholeUnit(c.AX2), ay2 = WholeUnit(c.AY2);
  double bx1 = WholeUnit(c.BX1), by1 = WholeUnit(c.BY1), bx2 = WholeUnit(c.BX2), by2 = WholeUnit(c.BY2);
  if ((ax1 == ax2 && ay1 == ay2) || (bx1 == bx2 && by1 == by2)) return 0;
  auto same = [](double x1, double y1, double x2, double y2) { return x1 == x2 && y1 == y2; };
  // A shared end point returns before X and Y are written.
  if (same(ax1, ay1, bx1, by1) || same(ax1, ay1, bx2, by2) || same(ax2, ay2, bx1, by1) || same(ax2, ay2, bx2, by2))
    return 1;
  double m = (by2 - by1) * (ax2 - ax1) - (bx2 - bx1) * (ay2 - ay1);
  // Parallel segments end here, overlapping ones on one line included.
  if (m == 0) return 0;
  double g = (by2 - by1) * (bx1 - ax1) - (bx2 - bx1) * (by1 - ay1);
  // X and Y receive the crossing of the extended lines even when the answer is then 0. For
  // (0,0)-(10,10) and (0,10)-(10,0), m = -200 and g = -100 give (5,5).
  c.X = ax1 + g * (ax2 - ax1) / m;
  c.Y = ay1 + g * (ay2 - ay1) / m;
  double x = WholeUnit(c.X), y = WholeUnit(c.Y);
  auto within = [](double v, double a, double b) { return v >= std::fmin(a, b) && v <= std::fmax(a, b); };
  if (within(x, ax1, ax2) && within(y, ay1, ay2) && within(x, bx1, bx2) && within(y, by1, by2)) return -1;
  return 0;
}

void ArrowHead(GeoArrow& a) {
  double len = Length(a.X1, a.Y1, a.X2, a.Y2);
  if (len == 0) return;
  double ux = (a.X2 - a.X1) / len, uy = (a.Y2 - a.Y1) / len;
  a.MarkRadius = len / 60;
  // For (0,0) to (100,0) the wings stand at x = 90, with y = -3.5 and 3.5.
  double b = len / 10, d = 0.35 * b;
  double baseX = a.X2 - b * ux, baseY = a.Y2 - b * uy;
  a.W1X = baseX + d * uy;
  a.W1Y = baseY - d * ux;
  a.W2X = baseX - d * uy;
  a.W2Y = baseY + d * ux;
}

}  // namespace Module1
