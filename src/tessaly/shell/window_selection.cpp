// Window selection: every entity and text wholly inside a rectangle is
// marked and shown dotted; the marks are counted into the main window.
#include <QString>

#include <cmath>
#include <vector>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/store/geometry.h"
#include "tessaly/shell/module1.h"
#include "common/module1_routines.h"
#include "tessaly/shell/pick_outline.h"
#include "tessaly/output/text_output.h"

namespace Tessaly {
namespace {

constexpr double kPi = 3.14159265358979;

// The text's box widened by margins of its size. The shift for its
// alignment turns with the text, as the text is written, so that a turned
// text is found where it stands.
Cad::TextBox SelectionBox(const TextRecord& r) {
  double theta = r.Angle + 135;
  if (theta > 360) theta -= 360;
  theta *= kPi / 180;
  const float bx = static_cast<float>(r.X + r.Size * 0.1 * std::cos(theta));
  const float by = static_cast<float>(r.Y + r.Size * 0.25 * std::sin(theta));
  const std::string& align = r.Align.str();
  const char vertical = align.size() > 0 ? align[0] : ' ', horizontal = align.size() > 1 ? align[1] : ' ';
  float sx = 0, sy = 0;
  if (vertical == '1') sy = r.Height;
  else if (vertical == '2') sy = r.Height / 2;
  if (horizontal == '1') sx = -r.Width / 2;
  else if (horizontal == '2') sx = -r.Width;
  const double a = r.Angle * kPi / 180, c = std::cos(a), s = std::sin(a);
  const float x0 = static_cast<float>(bx + sx * c - sy * s);
  const float y0 = static_cast<float>(by + sx * s + sy * c);
  return Cad::RotatedBox(x0, y0, r.Angle, r.Width, static_cast<float>(r.Height + r.Size * 0.25f));
}

}  // namespace

void frmDraw::SelectInWindow(float& x1, float& y1, float& x2, float& y2) {
  if (x1 > x2) Module1::SwapSingle(x1, x2);
  if (y1 > y2) Module1::SwapSingle(y1, y2);
  const std::vector<i16> texts = MarkInWindow(x1, y1, x2, y2);

  // Off in the background colour, back dotted: the selection look.
  Cad::DrawSelectionPasses({{Cad::Palette.ColorRoles[0], ""}, {Cad::Palette.ColorRoles[1], "点線"}});
  for (i16 t : texts) {
    Cad::DrawTextOnCanvas(t, Cad::Palette.ColorRoles[0], 0, 1);
    Cad::DrawTextOnCanvas(t, Cad::Palette.ColorRoles[1], 2, 1);
  }
}

std::vector<i16> frmDraw::MarkInWindow(float left, float bottom, float right, float top) {
  // Points 1 .. n all inside, the edges counting as inside; none is not enough.
  auto at = [&](float x, float y) { return left <= x && x <= right && bottom <= y && y <= top; };
  auto inside = [&](int n) {
    CandCount = static_cast<i16>(n);
    for (std::size_t k = 1; k <= std::size_t(n); ++k)
      if (!at(CandX[k], CandY[k])) return false;
    return n > 0;
  };
  const char mark = pick::TrimOrExtendChecked() ? '3' : '1';
  // Where the points known to lie within radius of (cx, cy) stand: all
  // inside, none inside, or to be worked out one by one.
  enum class Disc { Inside, Outside, Unknown };
  auto disc = [&](float cx, float cy, float radius) {
    const float r = std::fabs(radius);
    const float slack = 1e-5f * (std::fabs(cx) + std::fabs(cy) + r) + 1e-3f;
    if (left + r + slack < cx && cx < right - r - slack && bottom + r + slack < cy && cy < top - r - slack)
      return Disc::Inside;
    if (cx + r + slack < left || cx - r - slack > right || cy + r + slack < bottom || cy - r - slack > top)
      return Disc::Outside;
    return Disc::Unknown;
  };

  // No figure of any kind is in without its first point: it is one of the
  // points counted of lines, arrows, bands, chains, three-point arcs,
  // leaders, centred arcs and dimensions, and the centre of circles and
  // ellipses, which lies between their corners and between opposite points
  // of their ring. Most figures are out on it, before their kind, layer or
  // mark is read.
  const int count = Cad::EntityCount;
  const EntityGeometry* geometry = Cad::EntityGeom.data();
  // Held in registers: the point tests' lambdas keep the window's sides in memory.
  const float x0 = left, x1 = right, y0 = bottom, y1 = top;
  for (int i = 1; i <= count; ++i) {
    const EntityGeometry& g = geometry[i];
    // One branch for the four sides, as whether a point is in is rarely foreseeable.
    if (!((x0 <= g.X1) & (g.X1 <= x1) & (y0 <= g.Y1) & (g.Y1 <= y1))) continue;
    const EntityRecord& e = Cad::Entities[std::size_t(i)];
    const int first = i;  // a chain's first segment, which alone carries its mark
    bool in = false;
    switch (e.Kind) {
      case EntityKind::Line:
      case EntityKind::Arrow: in = at(g.X2, g.Y2); break;
      case EntityKind::Rectangle: in = at(g.X2, g.Y2) && inside(pick::BandCorners(g, CandX, CandY) ? 4 : 0); break;
      case EntityKind::PolylineSegment: {
        // The whole chain at its first segment.
        if (g.X3 != 1.0f || !at(g.X2, g.Y2)) break;
        in = true;
        i = pick::ChainPieces(first, false, CandX, CandY, [&](int n, int) {
          CandCount = static_cast<i16>(n);
          in = in && inside(n);
        });
        break;
      }
      case EntityKind::Circle:
        in = inside(pick::SetPoints(CandX, CandY, {{g.X1 - g.X2, g.Y1 - g.X2}, {g.X1 + g.X2, g.Y1 - g.X2},
                                                   {g.X1 + g.X2, g.Y1 + g.X2}, {g.X1 - g.X2, g.Y1 + g.X2}}));
        break;
      case EntityKind::Arc3P:
      case EntityKind::Leader: in = at(g.X2, g.Y2) && at(g.X3, g.Y3); break;
      case EntityKind::Ellipse: {
        const float reach = pick::EllipseReach(g);
        if (const Disc d = disc(g.X1, g.Y1, reach); d != Disc::Unknown) {
          in = d == Disc::Inside;
          break;
        }
        // Near an edge, its box: all in with room, or a ring point beyond a side.
        const pick::HalfBox h = pick::EllipseHalfBox(g);
        const float slack = 1e-5f * (std::fabs(g.X1) + std::fabs(g.Y1) + reach) + 1e-3f;
        if (left + h.x + slack < g.X1 && g.X1 < right - h.x - slack && bottom + h.y + slack < g.Y1 &&
            g.Y1 < top - h.y - slack) {
          in = true;
          break;
        }
        const float kx = h.x * (1 - pick::RingShortfall) - slack, ky = h.y * (1 - pick::RingShortfall) - slack;
        if (g.X1 - kx < left || g.X1 + kx > right || g.Y1 - ky < bottom || g.Y1 + ky > top) break;
        pick::EllipsePoints(g, 20, CandX, CandY);
        CandX[21] = CandX[1], CandY[21] = CandY[1];
        in = inside(21);
        break;
      }
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
        // Its second measured point is one of its points too; then a bound
        // without roots, which most windows miss by far.
        if (!at(g.X2, g.Y2)) break;
        if (disc((g.X1 + g.X2) / 2, (g.Y1 + g.Y2) / 2,
                 (std::fabs(g.X2 - g.X1) + std::fabs(g.Y2 - g.Y1)) / 2 + std::fabs(g.X3 - g.X1) +
                     std::fabs(g.Y3 - g.Y1)) == Disc::Outside)
          break;
        if (const Disc d = disc((g.X1 + g.X2) / 2, (g.Y1 + g.Y2) / 2, pick::DimensionReach(g, 0)); d != Disc::Unknown) {
          in = d == Disc::Inside;
          break;
        }
        寸法線座標_線(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
        in = inside(4);
        break;
      case EntityKind::CenterArc: {
        // Its centre is one of its points and its ends lie on its circle.
        if (const Disc d = disc(g.X1, g.Y1, g.X2); d != Disc::Unknown) {
          in = d == Disc::Inside;
          break;
        }
        float sx, sy, ex, ey;
        Cad::ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
        in = inside(pick::SetPoints(CandX, CandY, {{g.X1, g.Y1}, {sx, sy}, {ex, ey}}));
        break;
      }
      default: break;
    }
    if (!in || !pick::LayerShown(e.LayerNo)) continue;
    std::string& flag = Cad::EntityFlags[std::size_t(first)];
    if (!pick::Marked(flag)) flag.assign(1, mark);
  }

  std::vector<i16> marked;
  for (int t = 1; t <= Cad::TextCount; ++t) {
    const TextRecord& r = Cad::Texts[std::size_t(t)];
    std::string& flag = Cad::TextFlags[std::size_t(t)];
    if (!pick::LayerShown(r.LayerNo) || flag == "1") continue;
    // Every corner of the box lies within this of the text's point.
    const Disc d = disc(r.X, r.Y, 0.5f * std::fabs(r.Size) + 2 * (std::fabs(r.Width) + std::fabs(r.Height)));
    if (d == Disc::Outside) continue;
    const Cad::TextBox box = SelectionBox(r);
    for (std::size_t k = 1; k <= 4; ++k) CandX[k] = box.X[k], CandY[k] = box.Y[k];
    CandCount = 4;
    if (!inside(4)) continue;
    flag.assign(1, '1');
    marked.push_back(static_cast<i16>(t));
  }
  return marked;
}

void frmDraw::CountSelection() {
  long count = 0;
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const std::string& flag = Cad::EntityFlags[std::size_t(i)];
    if (flag == "1" || flag == "3") ++count;
  }
  for (int t = 1; t <= Cad::TextCount; ++t)
    if (Cad::TextFlags[std::size_t(t)] == "1") ++count;
  Cad::Ui().SetSelectionCount(count);
}
}  // namespace Tessaly
