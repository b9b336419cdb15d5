// The hit test, the object snap and the window selection on a random
// drawing, against plain loops that build and measure every figure's whole
// outline: what the canvas picks must not depend on what it passes over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "tessaly/engine/commands.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/shell/command_menus.h"
#include "tessaly/shell/pick_outline.h"
#include "tessaly/store/geometry.h"
#include "pick_fixture.h"
#include "store_entities.h"

namespace Tessaly {
namespace {

using Points = std::vector<std::pair<float, float>>;

// The nearest point comes from projecting P on the line AB: t is 0 at A and 1 at B, and outside
// that range the nearer end counts. For (0,0) to (10,0) and P (3,4), len2 is 100, t is 0.3, the
// foot is (3,0) and the distance 4.
float SegmentDistance(float ax, float ay, float bx, float by, float px, float py) {
  const float ex = bx - ax, ey = by - ay;
  const float len2 = ex * ex + ey * ey;
  // A segment of no length would divide by zero; 2 sends it to the t > 1 branch, which measures to
  // B, the same point as A.
  const float t = len2 == 0 ? 2.0f : (ex * (px - ax) + ey * (py - ay)) / len2;
  auto len = [](float dx, float dy) { return std::sqrt(dx * dx + dy * dy); };
  if (t < 0) return len(px - ax, py - ay);
  if (t > 1) return len(px - bx, py - by);
  return len(px - ((1 - t) * ax + t * bx), py - ((1 - t) * ay + t * by));
}

// The ellipse's ring as the polygon rows give it.
Points EllipseRing(const EntityGeometry& g, int count) {
  // The buffer holds 20 rows, so count must not exceed 20. The ring comes back open, and callers
  // that need its last side append the first point themselves.
  std::array<EntityGeometry, 20> rows;
  Cad::EllipsePolygon(g.X1, g.Y1, g.X2, g.Y2, g.X3, static_cast<i16>(count), rows);
  Points p;
  for (int k = 0; k < count; ++k) p.push_back({rows[std::size_t(k)].X1, rows[std::size_t(k)].Y1});
  return p;
}

// The candidate slots count from 1. They are one buffer on the form that each figure overwrites,
// so the points are copied out before the next figure is measured.
Points CandPoints(const frmDraw& f, int n) {
  Points p;
  for (int k = 1; k <= n; ++k) p.push_back({f.CandX[std::size_t(k)], f.CandY[std::size_t(k)]});
  return p;
}

// The plain loops walk the same entity store as the canvas, numbered from 1, and borrow the form's
// CandX and CandY as scratch space. The tests therefore compute the plain answer first and call
// the canvas after it.
class PickReference : public CanvasPickTest {
 protected:
  // Every kind the picks know, spread over the view and past its edges,
  // with chains open and closed and a few figures on a hidden layer.
  void FillRandom(unsigned seed) {
    // A fixed seed gives the same drawing on each run, so a failing position can be looked at
    // again.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-40, 440), y(-30, 330), len(1, 120), turn(0, 6.28f), ratio(0.2f, 3);
    Cad::Layers[2].Visible = 0;
    // A chain adds up to five segments in one turn, so the count can end a little above 800; loops
    // over the drawing must use EntityCount.
    while (Cad::EntityCount < 800) {
      const float x1 = x(rng), y1 = y(rng), l = len(rng), a = turn(rng), w = len(rng) / 4;
      const float x2 = x1 + l * std::cos(a), y2 = y1 + l * std::sin(a);
      int i = 0;
      switch (rng() % 10) {
        case 0: i = AddTestEntity(EntityKind::Line, x1, y1, x2, y2); break;
        case 1: i = AddTestEntity(EntityKind::Rectangle, x1, y1, x2, y2, w); break;
        case 2: i = AddTestEntity(EntityKind::Circle, x1, y1, w, 0); break;
        // The middle point is pushed off the chord's midpoint by w, so the three points seldom lie
        // on one line and mostly define a circle.
        case 3: i = AddTestEntity(EntityKind::Arc3P, x1, y1, (x1 + x2) / 2 + w, (y1 + y2) / 2 - w, x2, y2); break;
        case 4: i = AddTestEntity(EntityKind::Ellipse, x1, y1, w * 2, ratio(rng), a); break;
        // The angles are in degrees, and the start passes the end once a exceeds 2: a = 1 gives 50
        // to 70, a = 3 gives 150 to 130. Both orders of the two angles are thus tried.
        case 5: i = AddTestEntity(EntityKind::CenterArc, x1, y1, w, a * 50, a * 30 + 40); break;
        case 6:
          i = AddTestEntity(rng() % 3 ? EntityKind::Dimension : EntityKind::DimensionLine, x1, y1, x2, y2, x1 + w, y1 + w);
          break;
        case 7: i = AddTestEntity(EntityKind::Leader, x1, y1, x2, y2, x2 + w, y2); break;
        case 8: i = AddTestEntity(EntityKind::Arrow, x1, y1, x2, y2); break;
        default: {
          const bool closed = rng() % 2;
          const int n = 2 + int(rng() % 4);
          float px = x1, py = y1;
          for (int k = 1; k <= n; ++k) {
            const float qx = px + len(rng) / 3 * std::cos(turn(rng)), qy = py + len(rng) / 3 * std::sin(turn(rng));
            const bool last = k == n;
            // X3 carries the segment's number in its chain and Y3 is 1 only on the segment that
            // closes it. A closed chain of three has X3 = 1, 2, 3 and Y3 = 0, 0, 1, and its last
            // end is the first start.
            AddTestEntity(EntityKind::PolylineSegment, px, py, last && closed ? x1 : qx, last && closed ? y1 : qy,
                          float(k), last && closed ? 1.0f : 0.0f);
            px = qx, py = qy;
          }
          break;
        }
      }
      // A chain leaves i at 0, so its segments keep their layer and kind; changing one of them
      // alone would split the chain.
      if (i != 0 && rng() % 25 == 0) Cad::Entities[std::size_t(i)].LayerNo = 2;
      // A kind the picks do not know is never picked, snapped to or selected.
      if (i != 0 && rng() % 60 == 0) Cad::Entities[std::size_t(i)].Kind = 12;
    }
  }

  // The outline that the hit test measures, closed where it closes; the
  // chain at its first segment, with i moved to its last, and its return to
  // its start with closeBack.
  Points Outline(int& i, bool closeBack = true) {
    // The reference is bound before i moves, so for a chain g stays the first segment and still
    // gives the starting point at the end of the walk.
    const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
    switch (Cad::Entities[std::size_t(i)].Kind) {
      case EntityKind::Line:
      case EntityKind::Arrow: return {{g.X1, g.Y1}, {g.X2, g.Y2}};
      case EntityKind::Leader: return {{g.X1, g.Y1}, {g.X2, g.Y2}, {g.X3, g.Y3}};
      case EntityKind::Rectangle: {
        // Without corners the outline is empty, and a figure with an empty outline is neither hit
        // nor selected.
        if (!pick::BandCorners(g, F().CandX, F().CandY)) return {};
        Points p = CandPoints(F(), 4);
        p.push_back(p[0]);
        return p;
      }
      case EntityKind::Ellipse: {
        Points p = EllipseRing(g, 20);
        p.push_back(p[0]);
        return p;
      }
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
        // The call leaves its points in the candidate slots; the four are an open path, so the hit
        // test sees three segments.
        F().寸法線座標_線(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
        return CandPoints(F(), 4);
      case EntityKind::PolylineSegment: {
        // Only a segment numbered 1 starts an outline; the later ones are measured as part of
        // their chain.
        if (g.X3 != 1.0f) return {};
        Points p{{g.X1, g.Y1}, {g.X2, g.Y2}};
        bool closed = g.Y3 == 1.0f;
        // The walk ends at a closing segment, at the end of the store, at another kind or at a new
        // chain's number 1. With X3 running 1, 2, 3, 1, 2 the first chain takes three segments.
        while (!closed && i + 1 <= Cad::EntityCount && Cad::Entities[std::size_t(i) + 1].Kind == EntityKind::PolylineSegment &&
               Cad::EntityGeom[std::size_t(i) + 1].X3 != 1.0f) {
          ++i;
          p.push_back({Cad::EntityGeom[std::size_t(i)].X2, Cad::EntityGeom[std::size_t(i)].Y2});
          closed = Cad::EntityGeom[std::size_t(i)].Y3 == 1.0f;
        }
        // In the random chains the last segment already ends at the start, so this adds a segment
        // of no length, which SegmentDistance handles apart.
        if (closed && closeBack) p.push_back({g.X1, g.Y1});
        return p;
      }
      default: return {};
    }
  }

  // The entity nearest P within the aperture, first on ties, and its segment.
  std::pair<int, int> PlainHit(float px, float py) {
    const float width = static_cast<float>(F().surface().ScaleWidth);
    float best = width;
    // With the view 400 units wide this is about 2.67 units.
    const float aperture = width / 150;
    int hit = 0, segment = 0;
    auto accept = [&](int i, float d, int s) {
      // The strict comparison keeps the earlier entity on a tie. Circles and arcs pass s = 0,
      // which leaves the number of an earlier candidate standing: a chain met at segment 3 and
      // then a nearer circle give the circle with segment 3.
      if (d >= 0 && d < aperture && d < best) best = d, hit = i, segment = s > 0 ? s : segment;
    };
    for (int i = 1; i <= Cad::EntityCount; ++i) {
      if (!pick::LayerShown(Cad::Entities[std::size_t(i)].LayerNo)) continue;
      const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
      const i16 kind = Cad::Entities[std::size_t(i)].Kind;
      auto arc = [&](float cx, float cy, float r, float start, float end) {
        const float d = std::fabs(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - r);
        // The distance is to the whole circle, so the angle decides whether P faces the drawn
        // part. Checking the distance first only spares the angle test, as accept applies the same
        // limits.
        if (d < std::min(aperture, best) && Cad::InArcRange(Cad::ArcAngle(cx, cy, px, py), start, end)) accept(i, d, 0);
      };
      if (kind == EntityKind::Circle) {
        // X2 is the radius. With centre (100,100), radius 20 and P at (100,122) the distance is 2,
        // which is within reach.
        accept(i, std::fabs(std::sqrt((px - g.X1) * (px - g.X1) + (py - g.Y1) * (py - g.Y1)) - g.X2), 0);
      } else if (kind == EntityKind::Arc3P) {
        float cx, cy, r, start, end;
        if (Cad::CircleFrom3Points(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, cx, cy, r, start, end))
          arc(cx, cy, r, start, end);
      } else if (kind == EntityKind::CenterArc) {
        // This kind stores its angles in degrees, while the range test works in radians.
        const float toRad = static_cast<float>(3.14159265358979 / 180);
        arc(g.X1, g.Y1, g.X2, g.X3 * toRad, g.Y3 * toRad);
      } else {
        // Outline moves i to the chain's last segment, so the number is kept first: a hit names
        // the chain's first segment, and the loop goes on behind the chain.
        const int first = i;
        const Points p = Outline(i);
        for (std::size_t k = 1; k < p.size(); ++k)
          accept(first, SegmentDistance(p[k - 1].first, p[k - 1].second, p[k].first, p[k].second, px, py), int(k));
      }
    }
    return {hit, segment};
  }

  // The snap candidates of every figure, all of them.
  Points SnapPoints(int i) {
    // The order of the points matters: the position in the list, from 1, is the number compared
    // with SnapPointNo, and it also decides which point of a figure is taken.
    const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
    switch (Cad::Entities[std::size_t(i)].Kind) {
      case EntityKind::Line:
      case EntityKind::Arrow: return {{g.X1, g.Y1}, {g.X2, g.Y2}};
      case EntityKind::Rectangle: return pick::BandCorners(g, F().CandX, F().CandY) ? CandPoints(F(), 4) : Points{};
      case EntityKind::PolylineSegment:
        if (g.X3 != 1.0f) return {{g.X2, g.Y2}};
        // Each segment offers its end and only the first one its start as well, so an open chain
        // of three segments gives its four corners once each.
        return {{g.X2, g.Y2}, {g.X1, g.Y1}};
      case EntityKind::Circle:
        return {{g.X1, g.Y1}, {g.X1 + g.X2, g.Y1}, {g.X1 - g.X2, g.Y1}, {g.X1, g.Y1 + g.X2}, {g.X1, g.Y1 - g.X2}};
      case EntityKind::Arc3P: return {{g.X1, g.Y1}, {g.X3, g.Y3}};
      // The snap uses a ring of four points, not the twenty that the hit test and the window
      // measure.
      case EntityKind::Ellipse: return EllipseRing(g, 4);
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
        // The buffer may still hold another figure's points, so slots 1 and 2 are set before the
        // call; the six read back become snap numbers 1 to 6.
        F().CandX[1] = g.X1, F().CandY[1] = g.Y1, F().CandX[2] = g.X2, F().CandY[2] = g.Y2;
        F().寸法線座標_点(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
        return CandPoints(F(), 6);
      case EntityKind::CenterArc: {
        float sx, sy, ex, ey;
        Cad::ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
        return {{sx, sy}, {ex, ey}};
      }
      case EntityKind::Leader: return {{g.X1, g.Y1}, {g.X2, g.Y2}, {g.X3, g.Y3}};
      default: return {};
    }
  }

  // The snap's entity, point number and point.
  std::tuple<int, int, float, float> PlainSnap(float x, float y) {
    const float width = static_cast<float>(F().surface().ScaleWidth);
    float best = width, bx = 0, by = 0;
    const float aperture = width / 100;
    int hit = 0, no = 0;
    for (int i = 1; i <= Cad::EntityCount; ++i) {
      if (!pick::LayerShown(Cad::Entities[std::size_t(i)].LayerNo)) continue;
      const Points p = SnapPoints(i);
      for (std::size_t k = 0; k < p.size(); ++k) {
        const float dx = p[k].first - x, dy = p[k].second - y, d = std::sqrt(dx * dx + dy * dy);
        if (d < aperture && d < best) {
          // The first point within reach that beats the best so far ends the search in this
          // figure, even if a later one is nearer. Points 3 and 1 units away give number 1 at
          // distance 3, and a later figure 2 units away still takes over.
          best = d, bx = p[k].first, by = p[k].second, hit = i, no = int(k) + 1;
          break;
        }
      }
    }
    return {hit, no, bx, by};
  }

  // The figures whose selection points all lie in the window.
  std::vector<int> PlainWindow(float left, float bottom, float right, float top) {
    std::vector<int> marked;
    auto inside = [&](const Points& p) {
      // Points on the border count as inside. A figure without points is refused at the end, or an
      // unknown kind would pass as wholly inside.
      for (const auto& [x, y] : p)
        if (!(left <= x && x <= right && bottom <= y && y <= top)) return false;
      return !p.empty();
    };
    for (int i = 1; i <= Cad::EntityCount; ++i) {
      if (!pick::LayerShown(Cad::Entities[std::size_t(i)].LayerNo)) continue;
      const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
      Points p;
      switch (Cad::Entities[std::size_t(i)].Kind) {
        case EntityKind::Circle:
          // The corners of the circle's box stand for it, so the whole circle has to fit.
          p = {{g.X1 - g.X2, g.Y1 - g.X2}, {g.X1 + g.X2, g.Y1 - g.X2}, {g.X1 + g.X2, g.Y1 + g.X2}, {g.X1 - g.X2, g.Y1 + g.X2}};
          break;
        case EntityKind::Arc3P:
        case EntityKind::Leader: p = {{g.X1, g.Y1}, {g.X2, g.Y2}, {g.X3, g.Y3}}; break;
        case EntityKind::CenterArc: {
          float sx, sy, ex, ey;
          Cad::ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
          // The centre must lie in the window too, not only the two ends.
          p = {{g.X1, g.Y1}, {sx, sy}, {ex, ey}};
          break;
        }
        case EntityKind::Ellipse: p = EllipseRing(g, 20); break;
        case EntityKind::PolylineSegment: {
          if (g.X3 != 1.0f) continue;
          const int first = i;
          // The return to the start would add no new point, so it is left out. Only the chain's
          // first segment is listed, and the loop resumes behind the chain.
          if (inside(Outline(i, false))) marked.push_back(first);
          continue;
        }
        default: {
          // Outline takes its index by reference; a copy keeps i on the figure that is marked
          // below.
          int j = i;
          p = Cad::Entities[std::size_t(i)].Kind == EntityKind::Rectangle
                  ? (pick::BandCorners(g, F().CandX, F().CandY) ? CandPoints(F(), 4) : Points{})
                  : Outline(j);
        }
      }
      if (inside(p)) marked.push_back(i);
    }
    return marked;
  }
};

TEST_F(PickReference, HitTestAndSnapAgreeWithThePlainLoops) {
  FillRandom(11);
  Cad::Mode.SnapMode = -1;
  StartDrawCommand(Cad::DrawCommand::Line);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-10, 410), y(-10, 310);
  int hits = 0, snaps = 0;
  for (int k = 0; k < 400; ++k) {
    const float cx = x(rng), cy = y(rng);
    // The hit test measures from the pick point, offset from the cursor.
    const auto [entity, segment] = PlainHit(cx + Cad::View.PickOffset, cy - Cad::View.PickOffset);
    // PlainHit starts its segment number at 0 and may leave it there for a circle or arc, so the
    // form's number starts at 0 too and not at an earlier round's value.
    F().HitEntity[2] = 0;
    F().HitTestEntity(cx, cy, "DOWN");
    ASSERT_EQ(F().HitEntity[0], entity) << "pick at " << cx << ", " << cy;
    EXPECT_EQ(F().HitEntity[2], segment) << "pick at " << cx << ", " << cy;
    hits += entity != 0;

    const auto [snapEntity, no, sx, sy] = PlainSnap(cx, cy);
    // No marker from an earlier call stands, so each call looks afresh.
    F().HitEntity[1] = 0;
    F().SnapPointMarkNo = 0;
    // The snap moves the point it is given, so it gets copies and cx, cy stay as they were for the
    // messages.
    float px = cx, py = cy;
    const bool snapped = F().SnapToObject(px, py, "DOWN");
    ASSERT_EQ(F().HitEntity[0], snapEntity) << "snap at " << cx << ", " << cy;
    EXPECT_EQ(snapped, snapEntity != 0);
    if (snapped) {
      EXPECT_EQ(F().SnapPointNo, no);
      // The comparison is exact: the snap has to return the candidate point itself, not one close
      // to it.
      EXPECT_EQ(px, sx);
      EXPECT_EQ(py, sy);
    }
    snaps += snapped;
  }
  // The drawing is dense enough that both find things often, and miss often.
  EXPECT_GT(hits, 40);
  // Of 400 positions more than 40 and fewer than 360 must hit, so neither a drawing never hit nor
  // one always hit can pass.
  EXPECT_LT(hits, 360);
  EXPECT_GT(snaps, 40);
  EXPECT_LT(snaps, 360);
}

TEST_F(PickReference, WindowSelectionAgreesWithThePlainLoop) {
  FillRandom(23);
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> x(-20, 420), y(-20, 320);
  std::size_t total = 0;
  for (int k = 0; k < 30; ++k) {
    // Marks from the window before would otherwise be counted in this one.
    for (int i = 1; i <= Cad::EntityCount; ++i) Cad::EntityFlags[std::size_t(i)].clear();
    float x1 = x(rng), y1 = y(rng), x2 = x(rng), y2 = y(rng);
    const std::vector<int> expected =
        PlainWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    // The corners go in as drawn, in any order, while PlainWindow got them sorted: x1 = 300 and x2
    // = 100 mean left 100 and right 300.
    F().SelectInWindow(x1, y1, x2, y2);
    std::vector<int> marked;
    for (int i = 1; i <= Cad::EntityCount; ++i)
      if (Cad::EntityFlags[std::size_t(i)] == "1") marked.push_back(i);
    ASSERT_EQ(marked, expected) << "window " << k;
    total += marked.size();
  }
  // Two empty lists would agree as well, so the 30 windows must mark more than ten figures each on
  // average.
  EXPECT_GT(total, 300u) << "the windows hold many figures between them";
}

// The selection's look drawn over one gathering of it gives the pixels of
// the plain two passes entity by entity: every marked figure off in the
// background colour with its own line type and width, then every one
// dotted, crossings included.
TEST_F(PickReference, TheSelectionLooksAsThePlainTwoPassesDrawIt) {
  FillRandom(41);
  std::mt19937 rng(3);
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    EntityRecord& e = Cad::Entities[std::size_t(i)];
    e.LineType = static_cast<i16>(rng() % 5);
    e.LineWidth = static_cast<i16>(1 + rng() % 3);
    e.Color = static_cast<i16>(1 + rng() % 15);
  }
  const std::array<std::array<float, 4>, 3> windows{{{-20, -20, 420, 320}, {50, 40, 260, 220}, {180, 10, 390, 150}}};
  for (const auto& w : windows) {
    for (int i = 1; i <= Cad::EntityCount; ++i) Cad::EntityFlags[std::size_t(i)].clear();
    Cad::RedrawAll();
    // The copy has pixels of its own, because the same surface is drawn on again below.
    const QImage before = F().surface().Image().copy();
    float x1 = w[0], y1 = w[1], x2 = w[2], y2 = w[3];
    F().SelectInWindow(x1, y1, x2, y2);
    const QImage selected = F().surface().Image().copy();
    std::vector<int> marked;
    for (int i = 1; i <= Cad::EntityCount; ++i)
      if (Cad::EntityFlags[std::size_t(i)] == "1") marked.push_back(i);

    for (int i = 1; i <= Cad::EntityCount; ++i) Cad::EntityFlags[std::size_t(i)].clear();
    Cad::RedrawAll();
    // The plain passes must start from the very pixels the selection started from, or the final
    // comparison would say nothing about the selection's drawing.
    ASSERT_EQ(F().surface().Image(), before);
    // The flags are set by hand, not by a second selection, so nothing of the selected look is on
    // the surface when the plain passes begin.
    for (int i : marked) Cad::EntityFlags[std::size_t(i)].assign(1, '1');
    // A marked segment draws the rest of its chain, so the rest is passed over.
    std::vector<int> drawn;
    for (std::size_t k = 0; k < marked.size(); ++k) {
      drawn.push_back(marked[k]);
      if (Cad::Entities[std::size_t(marked[k])].Kind != EntityKind::PolylineSegment) continue;
      // With a chain at 10 to 13 and both 10 and 12 marked, end becomes 13 and 12 is skipped, so
      // the chain is drawn once in each pass.
      int end = marked[k];
      while (end + 1 <= Cad::EntityCount && Cad::Entities[std::size_t(end) + 1].Kind == EntityKind::PolylineSegment &&
             Cad::EntityGeom[std::size_t(end) + 1].X3 != 1.0f) {
        ++end;
        if (Cad::EntityGeom[std::size_t(end)].Y3 == 1.0f) break;
      }
      while (k + 1 < marked.size() && marked[k + 1] <= end) ++k;
    }
    // All figures go off before any is dotted. Done figure by figure, the background stroke of a
    // later one would cut the dots of an earlier one where they cross.
    for (int i : drawn) Cad::DrawEntity(static_cast<i16>(i), Cad::Palette.ColorRoles[0], 1, "");
    for (int i : drawn) Cad::DrawEntity(static_cast<i16>(i), Cad::Palette.ColorRoles[1], 1, "点線");
    EXPECT_GT(marked.size(), 20u);
    EXPECT_NE(selected, before);
    EXPECT_EQ(selected, F().surface().Image()) << "window " << w[0] << ", " << w[1] << ", " << w[2] << ", " << w[3];
  }
}

// Ellipses of every shape and turn, in windows whose sides run close to
// one of them, just inside or outside its ring's extreme points or its box:
// near the sides a ring is in or out by its points alone.
TEST_F(PickReference, EllipsesAtTheWindowsSidesAgreeWithThePlainLoop) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<float> x(40, 360), y(40, 260), r(0.5f, 50), ratio(0.05f, 4), turn(0, 7);
  // A share of the ring's width or height by which a side moves outward, negative meaning inward.
  // For a ring 100 wide a side lies between 0.5 inside and 2 outside its extreme point.
  std::uniform_real_distribution<float> side(-0.005f, 0.02f);
  while (Cad::EntityCount < 400) AddTestEntity(EntityKind::Ellipse, x(rng), y(rng), r(rng), ratio(rng), turn(rng));
  int targetIn = 0;
  for (int k = 0; k < 200; ++k) {
    for (int i = 1; i <= Cad::EntityCount; ++i) Cad::EntityFlags[std::size_t(i)].clear();
    // The drawing holds just these 400 ellipses, numbered from 1.
    const int target = 1 + int(rng() % 400);
    const Points ring = EllipseRing(Cad::EntityGeom[std::size_t(target)], 20);
    float x0 = ring[0].first, x1 = x0, y0 = ring[0].second, y1 = y0;
    for (const auto& [px, py] : ring) x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    const float w = x1 - x0, h = y1 - y0;
    float left = x0 - side(rng) * w, right = x1 + side(rng) * w, bottom = y0 - side(rng) * h, top = y1 + side(rng) * h;
    const std::vector<int> expected = PlainWindow(left, bottom, right, top);
    F().SelectInWindow(left, bottom, right, top);
    std::vector<int> marked;
    for (int i = 1; i <= Cad::EntityCount; ++i)
      if (Cad::EntityFlags[std::size_t(i)] == "1") marked.push_back(i);
    ASSERT_EQ(marked, expected) << "window " << k << " about ellipse " << target;
    targetIn += Cad::EntityFlags[std::size_t(target)] == "1";
  }
  // The sides fall on both sides of the ring's extremes.
  EXPECT_GT(targetIn, 30);
  // A side falls inside the ring one time in five, so all four miss it in about 0.8^4 = 0.41 of
  // the windows, some 82 of 200, well between the two limits.
  EXPECT_LT(targetIn, 170);
}

}  // namespace
}  // namespace Tessaly
