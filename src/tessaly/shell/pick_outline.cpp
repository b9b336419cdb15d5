/*
 * Supplies point lists, bounding distances and arc circles for picking. The outline builders write
 * from element 1 on and leave element 0, the pending snap point, alone. The bounds err on the
 * large side, so that a caller can drop an item early without losing a hit. Arc circles are kept
 * between calls in a table indexed by entity number.
 */
#include "tessaly/shell/pick_outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "tessaly/store/cad_state.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/store/geometry.h"
#include "tessaly/shell/module1.h"

namespace Tessaly {
namespace pick {
namespace {

float Distance(float x1, float y1, float x2, float y2) {
  // Widened before subtracting, so that large coordinates lying close together keep their
  // difference.
  const double dx = double(x2) - x1, dy = double(y2) - y1;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

bool TrimOrExtendChecked() {
  return Cad::Checks.Trim || Cad::Checks.Extend;
}

int SetPoints(PointList& xs, PointList& ys, std::initializer_list<std::pair<float, float>> points) {
  std::size_t n = 0;
  for (const auto& [x, y] : points) {
    // With 201 points n reaches 201 before the break, which is why the return value is capped at
    // 200.
    if (++n > std::size_t(ListPoints)) break;
    xs[n] = x;
    ys[n] = y;
  }
  return static_cast<int>(std::min(n, std::size_t(ListPoints)));
}

bool BandCorners(const EntityGeometry& g, PointList& xs, PointList& ys) {
  float x3, y3, x4, y4;
  if (!Cad::OffsetSegment(g.X1, g.Y1, g.X2, g.Y2, g.X3, x3, y3, x4, y4)) return false;
  xs[1] = g.X1, ys[1] = g.Y1;
  xs[2] = g.X2, ys[2] = g.Y2;
  xs[3] = x3, ys[3] = y3;
  xs[4] = x4, ys[4] = y4;
  return true;
}

float DimensionReach(const EntityGeometry& g, float overshoot) {
  // Measured points (0,0) and (10,0) with a third point (0,5) and overshoot 2 give 5 + 5 + 2 = 12.
  const float half = Distance(g.X1, g.Y1, g.X2, g.Y2) / 2;
  // The offset is no farther from the measured line than from its first point.
  return half + Distance(g.X1, g.Y1, g.X3, g.Y3) + std::max(0.0f, overshoot);
}

bool Beyond(float px, float py, float cx, float cy, float radius, float reach) {
  // Grows with the size of the numbers: radius 100 about (1000,1000) gives 0.21 + 0.001.
  const double slack = 1e-4 * (std::fabs(radius) + std::fabs(cx) + std::fabs(cy)) + 1e-3;
  return Distance(px, py, cx, cy) > double(radius) + reach + slack;
}

HalfBox EllipseHalfBox(const EntityGeometry& g) {
  // The ring's axes as Cad::EllipseRingPoints turns them.
  const double r = g.Y2 > 1 ? double(g.X2) / g.Y2 : g.X2, a = r * g.Y2;
  const double c = std::cos(double(g.X3)), s = std::sin(double(g.X3));
  const double ux = r * c, uy = r * s, vx = a * s, vy = a * c;
  // The extreme of p cos t + q sin t is the root of p² + q². Unturned, X2 = 10 and Y2 = 2 give r =
  // 5 and a = 10, so the half box is 5 by 10.
  return {static_cast<float>(std::sqrt(ux * ux + vx * vx)), static_cast<float>(std::sqrt(uy * uy + vy * vy))};
}

void EllipsePoints(const EntityGeometry& g, int count, PointList& xs, PointList& ys) {
  count = std::clamp(count, 1, 20);
  Cad::EllipseRingPoints(g.X1, g.Y1, g.X2, g.Y2, g.X3, static_cast<i16>(count), std::span<float>(xs).subspan(1),
                         std::span<float>(ys).subspan(1));
}

bool ArcCircle(int i, const EntityGeometry& g, ArcCircleOf& c) {
  static std::vector<std::pair<EntityGeometry, ArcCircleOf>> known;
  if (i < 1) return false;
  if (known.size() <= std::size_t(i)) known.resize(std::max(std::size_t(i), std::size_t(Cad::EntityCount)) + 1);
  auto& [at, circle] = known[std::size_t(i)];
  // Comparing the stored geometry makes explicit invalidation needless when an entity is edited or
  // its number reused. A failed circle is remembered too, as known but not ok.
  if (!circle.known || std::memcmp(&at, &g, sizeof g) != 0) {
    at = g;
    circle.known = true;
    circle.ok = Cad::CircleFrom3Points(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, circle.cx, circle.cy, circle.r, circle.start,
                                       circle.end);
  }
  c = circle;
  return c.ok;
}

}  // namespace pick
}  // namespace Tessaly
