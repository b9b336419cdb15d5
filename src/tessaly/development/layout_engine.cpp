/*
 * Places a chain of figures from the numeric tables and sends the drawing outputs to a sink.
 * BuildDevelopment goes through the table rows in order, takes a base line from an earlier figure
 * or from the known points, and lets the apex and corner functions complete the shape. The order
 * matters, since a connection reads corners and sides stored by earlier passes. Outlines and areas
 * go out during this loop; face numbers and dimension texts follow only when no figure failed. The
 * two connection checks are separate and are meant to run before it.
 */
#include "tessaly/development/layout_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "common/calsub.h"
#include "common/module1_routines.h"
#include "common/plane_constants.h"

namespace Tessaly {
namespace Helon {

namespace {

// The end point is a copy, so the caller's b stays where it was.
Point Along(Point a, Point b, double d, i16 decimals) {
  Module1::PointAlong(a.X, a.Y, b.X, b.Y, d, decimals);
  return b;
}

// Starts at p so that a zero-length direction leaves a defined point.
Point Perpendicular(Point p, Point q, double d) {
  Point r = p;
  Module1::PerpendicularPoint(p.X, p.Y, q.X, q.Y, d, r.X, r.Y);
  return r;
}

Point Mid(Point a, Point b) {
  Point m;
  Module1::MidPoint(a.X, a.Y, b.X, b.Y, m.X, m.Y);
  return m;
}

bool IsMeasuredRun(int kind) { return kind >= MeasuredOne; }
bool IsSingleRun(int kind) { return kind == PlannedOne || kind == MeasuredOne; }

// The face centre: the meeting point of two centre lines, else the start of
// the second one.
Point FaceCentre(const FigureCorners& c) {
  Module1::GeoCross x;
  Point a1, a2, b1, b2;
  // A trapezoid uses the lines joining the middles of opposite sides, a triangle two medians:
  // corners (0,0), (3,0), (0,3) give (1,1).
  if (c.Kind == 4) {
    a1 = Mid(c.P[0], c.P[1]), a2 = Mid(c.P[2], c.P[3]);
    b1 = Mid(c.P[1], c.P[2]), b2 = Mid(c.P[3], c.P[0]);
  } else {
    a1 = c.P[0], a2 = Mid(c.P[1], c.P[2]);
    b1 = c.P[2], b2 = Mid(c.P[0], c.P[1]);
  }
  x.AX1 = a1.X, x.AY1 = a1.Y, x.AX2 = a2.X, x.AY2 = a2.Y;
  x.BX1 = b1.X, x.BY1 = b1.Y, x.BX2 = b2.X, x.BY2 = b2.Y;
  if (Module1::SegmentIntersection(x) == -1) return {x.X, x.Y};
  return b1;
}

// Sides already dimensioned, by length and end points in either order,
// with the measured values they were listed with.
class DrawnSides {
 public:
  // True when the side is new (or differs in its measured value on a
  // measured run) and has been listed.
  bool Add(Point end, Point start, double length, double measured, bool measuredRun) {
    // Ordering the end points gives neighbours that run along a shared side in opposite directions
    // the same key. Keys are compared exactly, so the caller must round first.
    if (std::tie(start.X, start.Y) < std::tie(end.X, end.Y)) std::swap(start, end);
    auto& values = sides_[{length, end.X, end.Y, start.X, start.Y}];
    // On a planned run an existing entry is enough to refuse the side. On a measured run, with
    // 12.5 listed, another 12.5 is refused but 12.6 is added.
    for (double listed : values)
      if (!measuredRun || listed == 0 || listed == measured) return false;
    values.push_back(measured);
    return true;
  }

 private:
  std::map<std::tuple<double, double, double, double, double>, std::vector<double>> sides_;
};

// The store keeps single-precision coordinates: a corner beyond them (or an
// overflow anywhere on the way) cannot be written.
bool Storable(const FigureCorners& c) {
  constexpr double limit = std::numeric_limits<float>::max();
  for (const Point& p : c.P)
    if (!(std::fabs(p.X) <= limit && std::fabs(p.Y) <= limit)) return false;
  return true;
}

}  // namespace

std::string FigureMessage(int figure, const char* text) {
  return (figure < 0 ? "-" + std::to_string(-figure) : " " + std::to_string(figure)) + text;
}

// Row r holds figure r - 1. The range tests come before ToInt16, so only a number within the table
// is converted; figure 3 may name 2 but not 3.
int CheckConnectionNumbers(const FigureTables& t, int lastRow) {
  for (int r = 2; r <= lastRow && r < static_cast<int>(t.Planned.size()); ++r) {
    const double k = t.Planned[r][2];
    const int f = r - 1;
    // Only an earlier figure has corners to stand on.
    if (k > t.RowCount - 1 || k < 0 || ToInt16(k) >= f) return f;
  }
  return 0;
}

int CheckConnectionSides(const FigureTables& t, int lastRow) {
  // Starts at figure 2. With a connection the side must be 1 to 4; without one, 0 is accepted too.
  for (int r = 3; r <= lastRow && r < static_cast<int>(t.Planned.size()); ++r) {
    const double k = t.Planned[r][2], s = t.Planned[r][3];
    if (s > 4 || (k != 0 && s < 1) || (k == 0 && s < 0)) return r - 1;
  }
  return 0;
}

// Side 2 starts at b and side 3 at a; the base length is measured between the points. Sides that
// only just reach are refused as well, as they would give a flat triangle. For a (0,0), b (4,0),
// s2 = 3 and s3 = 5 the candidates are (4,3) and (4,-3), mirrored on the base, and the line test
// picks one.
std::optional<Point> TriangleApex(Point a, Point b, double s2, double s3) {
  const double d = std::hypot(b.X - a.X, b.Y - a.Y);
  if (std::fabs(s2 - s3) >= d || d >= s2 + s3) return std::nullopt;
  double theta = 0, degrees = 0;
  Module1::VectorAngle(b.X - a.X, b.Y - a.Y, theta, degrees, -1);
  const double alpha = Module1::AngleFromSides(s2, s3, d);
  const Point q1{b.X + s2 * std::cos(theta - plane::Pi - alpha), b.Y + s2 * std::sin(theta - plane::Pi - alpha)};
  const Point q2{b.X + s2 * std::cos(theta - plane::Pi + alpha), b.Y + s2 * std::sin(theta - plane::Pi + alpha)};
  const Module1::GeoLine base{a.X, a.Y, b.X, b.Y};
  return Module1::IsLeftOfLine(base, q1.X, q1.Y) ? q2 : q1;
}

// The zero side tells where the right angle is: at a when s2 is 0, at b when s3 is 0. The signs
// differ because the base is seen from opposite ends, which keeps the apex on the same side. When
// neither is 0, b comes back unchanged.
Point RightTriangleApex(Point a, Point b, double s1, double s2, double s3, i16 decimals) {
  Point apex = b;
  if (s1 == 0 || (s2 == 0 && s3 == 0)) return apex;
  const Point b2 = Along(a, b, s1, decimals);
  if (s2 == 0) apex = Perpendicular(a, b2, -s3);
  if (s3 == 0) apex = Perpendicular(b2, a, s2);
  return apex;
}

// The zero side is the one left to close the shape; the others are set off at right angles. The
// blocks are not exclusive: with two zero sides, the later block's points stand.
std::optional<std::pair<Point, Point>> TrapezoidCorners(Point a, Point b, double s2, double s3, double s4) {
  if (s2 != 0 && s3 != 0 && s4 != 0) return std::nullopt;
  Point p3, p4;
  if (s2 == 0) {
    p4 = Perpendicular(a, b, -s4);
    p3 = Perpendicular(p4, a, -s3);
  }
  if (s3 == 0) {
    p3 = Perpendicular(b, a, s2);
    p4 = Perpendicular(a, b, -s4);
  }
  if (s4 == 0) {
    p3 = Perpendicular(b, a, s2);
    p4 = Perpendicular(p3, b, s3);
  }
  return std::make_pair(p3, p4);
}

double FigureArea(int kind, double s1, double s2, double s3, double s4) {
  const double a = s1 / 1000, b = s2 / 1000, c = s3 / 1000, e = s4 / 1000;
  if (kind == 2) {
    double h = 0;
    if (b == 0) h = c;
    if (c == 0) h = b;
    return h * a / 2;
  }
  if (kind == 3) {
    const double p = (b + a + c) / 2;
    // Sides 3000, 4000 and 5000 give p = 6 and an area of 6. The absolute value keeps the root
    // real when rounding or bad sides make the product negative.
    return std::sqrt(std::fabs((p - a) * p * (p - b) * (p - c)));
  }
  // The height is the side opposite the zero one, and the other two are parallel: sides 4000,
  // 3000, 2000, 0 give (2 + 4) / 2 * 3 = 9.
  double first = 0, second = 0, height = 0;
  if (b == 0) first = a, second = c, height = e;
  if (c == 0) first = b, second = e, height = a;
  if (e == 0) first = c, second = a, height = b;
  return (first + second) / 2 * height;
}

LayoutResult BuildDevelopment(int runKind, int chosenRow, const FigureTables& t, FigureGrids& grids,
                              const LayoutOptions& o, DevelopmentSink& sink) {
  LayoutResult result;
  const int tableRows = static_cast<int>(t.Planned.size());
  // The chosen row is a table row, so row 4 means figure 3. Even a single run lays out the figures
  // before it, because the chosen one may stand on them.
  int last = IsSingleRun(runKind) ? chosenRow : t.RowCount;
  last = std::min(last, tableRows - 1);
  const int firstDrawn = IsSingleRun(runKind) ? last - 1 : 1;
  // Indexed by figure number; the lower bound keeps the size valid when the tables are empty.
  result.Corners.assign(std::max(last, 1) + 1, {});
  std::vector<std::array<double, 5>> sides(std::max(last, 1) + 1, std::array<double, 5>{});
  const double uf = o.UnitFactor;

  for (int r = 2; r <= last; ++r) {
    const int f = r - 1;
    const auto& row = t.Planned[r];
    const int k = ToInt16(row[2]), s = ToInt16(row[3]);
    const double d = row[4] * uf;  // entered in the unit of the sides
    const double s1 = row[5] * uf, s2 = row[6] * uf, s3 = row[7] * uf, s4 = row[8] * uf;
    if (s1 == 0) {
      result.Error = f;
      break;
    }
    sides[f] = {0, s1, s2, s3, s4};

    Point a, b;
    if (k != 0) {
      if (k < 1 || k >= f || s < 1 || s > 4) {  // the checks refuse these before a run
        result.Error = f;
        break;
      }
      const FigureCorners& on = result.Corners[k];
      // The side is taken backwards, from its end to its start, so the new figure falls on the
      // outer side. Side 2 gives a = P3 and b = P2; side 4 wraps round to P1.
      a = on.P[s % 4];
      b = on.P[s - 1];
      // With equal lengths the shared corner is reused exactly; otherwise b is set off again from
      // a.
      if (s1 != sides[k][s]) b = Along(a, b, s1, o.DimDecimals);
    } else {
      a = {row[10], row[11]};
      // The second known point gives only the direction; the length is side 1.
      b = Along(a, {row[12], row[13]}, s1, o.DimDecimals);
    }
    if (d != 0) {
      // Shifts the whole base along itself: from (0,0) and (10,0), a move of 3 gives (3,0) and
      // (13,0).
      const Point c = Along(a, b, d, -1);
      const double dx = c.X - a.X, dy = c.Y - a.Y;
      a = {a.X + dx, a.Y + dy};
      b = {b.X + dx, b.Y + dy};
    }

    int kind = static_cast<int>(row[0]);
    // Has to precede the branches, since TriangleApex refuses a triangle with a zero side.
    if (kind == 3 && (s2 == 0 || s3 == 0)) kind = 2;
    FigureCorners& c = result.Corners[f];
    c.P[0] = a;
    c.P[1] = b;
    if (kind == 2) {
      if (s2 == 0 && s3 == 0) {  // no leg to stand the apex on
        result.Error = f;
        break;
      }
      c.P[2] = RightTriangleApex(a, b, s1, s2, s3, o.DimDecimals);
      // Repeating P1 as the fourth corner lets side 3 end at P[3] like a trapezoid's side.
      c.P[3] = a;
    } else if (kind == 3) {
      const auto apex = TriangleApex(a, b, s2, s3);
      if (!apex) {
        result.Error = f;
        break;
      }
      c.P[2] = *apex;
      c.P[3] = a;
    } else {
      const auto p = TrapezoidCorners(a, b, s2, s3, s4);
      if (!p) {
        result.Error = f;
        break;
      }
      c.P[2] = p->first;
      c.P[3] = p->second;
    }
    c.Kind = kind == 4 ? 4 : 3;
    if (!Storable(c)) {
      result.Error = f;
      break;
    }

    // Sent while later figures are still to be placed, so a run that stops at figure 5 has already
    // emitted the earlier outlines.
    if (runKind == PlannedAll || runKind == PlannedWorkbook || runKind == MeasuredWorkbook ||
        (runKind == PlannedOne && f == last - 1))
      sink.EmitOutline(c);
    if (runKind == PlannedOne || runKind == PlannedAll) {
      const double area = CalSub::RoundDecimal(FigureArea(kind, s1, s2, s3, s4), o.AreaDecimals);
      grids.SetPlannedNumber(f, 8, area);
    }
  }
  if (result.Error != 0) {
    // Figures not laid out keep zero corners.
    for (int f = result.Error; f < static_cast<int>(result.Corners.size()); ++f) result.Corners[f] = {};
    return result;
  }

  if (o.FaceNumbers && runKind != MeasuredOne && runKind != MeasuredAll) {
    for (int g = std::max(firstDrawn, 1); g <= last - 1; ++g) {
      const Point centre = FaceCentre(result.Corners[g]);
      sink.EmitFaceMarker(centre.X, centre.Y);
      sink.EmitFaceNumber(g, centre.X, centre.Y);
    }
  }

  if (o.Dimensions) {
    DrawnSides listed;
    const bool measuredRun = IsMeasuredRun(runKind);
    // Starts at figure 1 even for a single run, so that sides of earlier figures are listed. On a
    // planned run, a side the chosen figure shares with one of them then gets no text.
    for (int g = 1; g <= last - 1; ++g) {
      const FigureCorners& c = result.Corners[g];
      const bool chosen = g == last - 1;
      for (int n = 1; n <= c.Kind; ++n) {
        // A side entered as 0 gets no text although the corners may give it a length, as with the
        // long side of a right triangle.
        if (sides[g][n] == 0) continue;
        const Point end = c.P[n % 4], start = c.P[n - 1];
        // The list compares in the entry unit at the length decimals.
        const Point ke{CalSub::RoundDecimal(end.X / uf, o.DimDecimals), CalSub::RoundDecimal(end.Y / uf, o.DimDecimals)};
        const Point ks{CalSub::RoundDecimal(start.X / uf, o.DimDecimals),
                       CalSub::RoundDecimal(start.Y / uf, o.DimDecimals)};
        const double length = CalSub::RoundDecimal(std::hypot(ke.X - ks.X, ke.Y - ks.Y), o.DimDecimals);
        // Row g + 1 and column n + 1 hold side n of figure g; without such a row the value counts
        // as 0, meaning none.
        const double measured = g + 1 < static_cast<int>(t.Measured.size()) ? t.Measured[g + 1][n + 1] : 0;
        if (!listed.Add(ke, ks, length, measured, measuredRun)) continue;

        const Module1::GeoLine side{end.X, end.Y, start.X, start.Y};
        const bool planned = runKind == PlannedAll || runKind == PlannedWorkbook || runKind == MeasuredWorkbook ||
                             (runKind == PlannedOne && chosen);
        if (planned) {
          // Each text works on its own copy of the side, because the position is read from the
          // line after the text call. A measured workbook run can emit both texts for one side.
          Module1::GeoLine line = side;
          std::string align;
          const std::string text = Module1::DistanceText(line, o.DimDecimals, o.TextSize, uf, o.NumProp, align);
          sink.EmitDimensionText(line.X1, line.Y1, Module1::LineAngle(line, 0), text, false);
        }
        const bool measuredText = runKind == MeasuredWorkbook || runKind == MeasuredAll ||
                                  (runKind == MeasuredOne && chosen);
        if (measuredText && measured != 0) {
          Module1::GeoLine line = side;
          std::string align;
          double value = measured;
          const std::string text = Module1::DimensionText(line, o.DimDecimals, o.TextSize, value, o.NumProp, align);
          sink.EmitDimensionText(line.X1, line.Y1, Module1::LineAngle(line, 0), text, true);
        }
      }
    }
  }
  return result;
}

}  // namespace Helon
}  // namespace Tessaly
