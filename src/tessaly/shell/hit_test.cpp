// Hit tests of the canvas: the entity nearest the pick point by its outline,
// the first text whose box holds it, and the hover colour that follows them.
#include <QCursor>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/store/geometry.h"
#include "tessaly/shell/pick_outline.h"
#include "tessaly/output/text_output.h"

namespace Tessaly {
namespace {

constexpr double kPi = 3.14159265358979;

// Which items a test looks at: "MOVE" passes over the selected ones.
enum class Admit { Nothing, Unmarked, All };
Admit AdmitOf(const char* mode) {
  const std::string_view m = mode ? mode : "";
  return m == "MOVE" ? Admit::Unmarked : m == "DOWN" ? Admit::All : Admit::Nothing;
}

float Length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// Distance from P to the segment A-B; a segment of no length measures to B.
float SegmentDistance(float ax, float ay, float bx, float by, float px, float py) {
  const float ex = bx - ax, ey = by - ay;
  const float len2 = ex * ex + ey * ey;
  const float t = len2 == 0 ? 2.0f : (ex * (px - ax) + ey * (py - ay)) / len2;
  if (t < 0) return Length(px - ax, py - ay);
  if (t > 1) return Length(px - bx, py - by);
  return Length(px - ((1 - t) * ax + t * bx), py - ((1 - t) * ay + t * by));
}

// The circle's box is out of the probe's reach.
bool OutsideCircleBox(const pick::BoxProbe& probe, float cx, float cy, float r) {
  const float a = std::fabs(r);
  return probe.Outside(cx - a, cy - a, cx + a, cy + a);
}

float CircleDistance(float cx, float cy, float r, float px, float py) {
  return std::fabs(Length(px - cx, py - cy) - r);
}

// The circle's distance, for P in the arc's angles only; negative otherwise.
// The angle is looked at only when the circle is within reach.
float ArcDistance(float cx, float cy, float r, float start, float end, float px, float py, float reach) {
  const float d = CircleDistance(cx, cy, r, px, py);
  if (!(d < reach) || !Cad::InArcRange(Cad::ArcAngle(cx, cy, px, py), start, end)) return -1;
  return d;
}

// The unrotated box's top left turned about the anchor (by the whole
// degrees of its direction), then the box turned about that corner.
Cad::TextBox HitBox(const TextRecord& r) {
  const std::string& align = r.Align.str();
  const char vertical = align.size() > 0 ? align[0] : ' ', horizontal = align.size() > 1 ? align[1] : ' ';
  float x0 = r.X, y0 = r.Y;
  if (vertical == '1') y0 = r.Y + r.Height;
  else if (vertical == '2') y0 = r.Y + r.Height / 2;
  if (horizontal == '1') x0 = r.X - r.Width / 2;
  else if (horizontal == '2') x0 = r.X - r.Width;
  if (r.Angle != 0) {
    const float dx = x0 - r.X, dy = y0 - r.Y;
    const float d = Length(dx, dy);
    float psi = r.Angle + Cad::AngleDeg(dx, dy, 0);
    if (psi > 360) psi -= 360;
    x0 = static_cast<float>(r.X + d * std::cos(psi * kPi / 180));
    y0 = static_cast<float>(r.Y + d * std::sin(psi * kPi / 180));
  }
  return Cad::RotatedBox(x0, y0, r.Angle, r.Width, r.Height);
}

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// P inside the closed four-edge path 1 .. 5 by the angle it sees the edges
// turn through; a point on an edge stops the sum there.
bool Encloses(const pick::PointList& xs, const pick::PointList& ys, float px, float py) {
  double sum = 0;
  for (std::size_t k = 1; k <= 4; ++k) {
    const float ux = xs[k] - px, uy = ys[k] - py, vx = xs[k + 1] - px, vy = ys[k + 1] - py;
    const float cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
    if (cross == 0) {
      if (dot > 0) continue;
      break;
    }
    if (dot > 0) sum += std::atan(double(cross) / dot);
    else if (dot < 0) sum += std::atan(double(cross) / dot) + Sign(cross) * kPi;
    else sum += Sign(cross) * kPi / 2;
  }
  return std::fabs(static_cast<float>(sum)) >= 3.1415927f;
}

// Element 0 found, element 1 shown in the hover colour: the shown one goes
// back to its own colour and the found one takes the hover colour. An item
// whose hover a redraw or a cleared selection wiped is highlighted again.
template <class Draw>
bool UpdateHover(i16 found, i16& shown, i16& hoverOn, Draw draw) {
  if (found == shown && found != 0 && hoverOn) return false;
  if (hoverOn) {
    draw(shown, false);
    hoverOn = 0;
  }
  shown = found;
  if (found == 0) return false;
  draw(found, true);
  hoverOn = -1;
  return true;
}

}  // namespace

bool frmDraw::HitTestEntity(float x, float y, const char* mode) {
  const float px = x + Cad::View.PickOffset, py = y - Cad::View.PickOffset;
  BestDist = static_cast<float>(surface_->ScaleWidth);
  Aperture = static_cast<float>(surface_->ScaleWidth / 150);
  HitEntity[0] = 0;
  const Admit admit = AdmitOf(mode);
  // Trim and extend act on lines and curves: arrows and dimensions are no edges.
  const bool edges = pick::TrimOrExtendChecked();
  // Held here during the scan, where nothing else writes them.
  const float aperture = Aperture;
  float best = BestDist;
  // Outlines that cannot come this near are not built.
  pick::BoxProbe probe(px, py, std::min(aperture, best));
  auto reach = [&] { return probe.Reach(); };
  auto accept = [&](int i, float d, int segment) {
    if (d >= 0 && d < aperture && d < best) {
      best = d;
      probe.SetReach(std::min(aperture, best));
      HitEntity[0] = static_cast<i16>(i);
      if (segment > 0) HitEntity[2] = static_cast<i16>(segment);
    }
  };
  // A segment is measured only when its box comes within reach.
  auto segment = [&](int i, float ax, float ay, float bx, float by, int number) {
    if (!probe.Outside(ax, ay, bx, by)) accept(i, SegmentDistance(ax, ay, bx, by, px, py), number);
  };
  // The segments of the path in points 1 .. n; the first is segment before + 1.
  auto path = [&](int i, int n, int before) {
    CandCount = static_cast<i16>(n);
    for (int k = 1; k < n; ++k) {
      const std::size_t a = std::size_t(k), b = a + 1;
      segment(i, CandX[a], CandY[a], CandX[b], CandY[b], before + k);
    }
  };

  // The box each kind's own test starts with, taken before the layer and the
  // mark are read: most figures lie far off and need nothing else. A figure
  // that its kind never measures here counts as far.
  pick::ArcCircleOf arc;  // a three-point arc's circle, found here and measured below
  auto far = [&](int i, i16 kind, const EntityGeometry& g) {
    switch (kind) {
      case EntityKind::Arrow:
        if (edges) return true;
        [[fallthrough]];
      case EntityKind::Line: return probe.Outside(g.X1, g.Y1, g.X2, g.Y2);
      case EntityKind::Leader:
        return probe.Outside(g.X1, g.Y1, g.X2, g.Y2) && probe.Outside(g.X2, g.Y2, g.X3, g.Y3);
      case EntityKind::Rectangle: {
        // The far corners stand the band's width off its base line.
        const float w = std::fabs(g.X3);
        return probe.Outside(std::min(g.X1, g.X2) - w, std::min(g.Y1, g.Y2) - w, std::max(g.X1, g.X2) + w,
                             std::max(g.Y1, g.Y2) + w);
      }
      // A chain is measured whole at its first segment.
      case EntityKind::PolylineSegment: return g.X3 != 1.0f;
      case EntityKind::Circle:
      case EntityKind::CenterArc: return OutsideCircleBox(probe, g.X1, g.Y1, g.X2);
      case EntityKind::Arc3P: return !pick::ArcCircle(i, g, arc) || OutsideCircleBox(probe, arc.cx, arc.cy, arc.r);
      case EntityKind::Ellipse: return OutsideCircleBox(probe, g.X1, g.Y1, pick::EllipseReach(g));
      case EntityKind::DimensionLine:
      case EntityKind::Dimension: return edges || pick::OutsideDimensionBox(probe, g, 0);
      default: return true;
    }
  };

  const int count = Cad::EntityCount;
  for (int i = 1; admit != Admit::Nothing && i <= count; ++i) {
    const EntityRecord& e = Cad::Entities[std::size_t(i)];
    const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
    if (far(i, e.Kind, g)) continue;
    if (!pick::LayerShown(e.LayerNo)) continue;
    if (admit == Admit::Unmarked && pick::Marked(Cad::EntityFlags[std::size_t(i)])) continue;
    switch (e.Kind) {
      case EntityKind::Arrow:
      case EntityKind::Line: segment(i, g.X1, g.Y1, g.X2, g.Y2, 1); break;
      case EntityKind::Rectangle:
        if (!pick::BandCorners(g, CandX, CandY)) break;
        CandX[5] = CandX[1], CandY[5] = CandY[1];
        path(i, 5, 0);
        break;
      case EntityKind::PolylineSegment: {
        // The chain answers with its first segment.
        const int first = i;
        i = pick::ChainPieces(first, true, CandX, CandY, [&](int n, int before) { path(first, n, before); });
        break;
      }
      case EntityKind::Circle: accept(i, CircleDistance(g.X1, g.Y1, g.X2, px, py), 0); break;
      case EntityKind::Arc3P: accept(i, ArcDistance(arc.cx, arc.cy, arc.r, arc.start, arc.end, px, py, reach()), 0); break;
      case EntityKind::Ellipse:
        if (pick::Beyond(px, py, g.X1, g.Y1, pick::EllipseReach(g), reach())) break;
        pick::EllipsePoints(g, 20, CandX, CandY);
        CandX[21] = CandX[1], CandY[21] = CandY[1];
        path(i, 21, 0);
        break;
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
        if (pick::Beyond(px, py, (g.X1 + g.X2) / 2, (g.Y1 + g.Y2) / 2, pick::DimensionReach(g, 0), reach())) break;
        寸法線座標_線(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
        path(i, 4, 0);
        break;
      case EntityKind::CenterArc: {
        const float toRad = static_cast<float>(kPi / 180);
        accept(i, ArcDistance(g.X1, g.Y1, g.X2, g.X3 * toRad, g.Y3 * toRad, px, py, reach()), 0);
        break;
      }
      case EntityKind::Leader:
        segment(i, g.X1, g.Y1, g.X2, g.Y2, 1);
        segment(i, g.X2, g.Y2, g.X3, g.Y3, 2);
        break;
      default: break;
    }
  }

  BestDist = best;
  return UpdateHover(HitEntity[0], HitEntity[1], Cad::Pointer.EntityHoverOn, [this](i16 i, bool hover) {
    if (i < 1 || i > Cad::EntityCount) return;
    surface_->AutoRedraw = false;
    Cad::DrawEntity(i, hover ? Cad::Palette.ColorRoles[6] : Cad::Entities[std::size_t(i)].Color, 0, "");
  });
}

bool frmDraw::HitTestText(float x, float y, const char* mode) {
  if (pick::TrimOrExtendChecked()) return false;
  const float px = x + Cad::View.PickOffset, py = y - Cad::View.PickOffset;
  BestDist = static_cast<float>(surface_->ScaleWidth);
  HitText[0] = 0;
  const Admit admit = AdmitOf(mode);
  for (int t = 1; admit != Admit::Nothing && t <= Cad::TextCount; ++t) {
    const TextRecord& r = Cad::Texts[std::size_t(t)];
    if (!pick::LayerShown(r.LayerNo)) continue;
    if (admit == Admit::Unmarked && Cad::TextFlags[std::size_t(t)] == "1") continue;
    const Cad::TextBox box = HitBox(r);
    bool near = false;
    for (std::size_t k = 1; k <= 4; ++k) {
      CandX[k] = box.X[k], CandY[k] = box.Y[k];
      near = near || Length(box.X[k] - px, box.Y[k] - py) < BestDist;
    }
    CandX[5] = CandX[1], CandY[5] = CandY[1];
    CandCount = 5;
    // Texts a view width away are not worth the angle sums.
    if (!near) continue;
    if (Encloses(CandX, CandY, px, py)) {
      HitText[0] = static_cast<i16>(t);
      break;
    }
  }
  return UpdateHover(HitText[0], HitText[1], Cad::Pointer.TextHoverOn, [](i16 t, bool hover) {
    if (t < 1 || t > Cad::TextCount) return;
    Cad::DrawTextOnCanvas(t, hover ? Cad::Palette.ColorRoles[6] : Cad::Texts[std::size_t(t)].Color, 0, 0);
  });
}

void frmDraw::NudgeCursor() { QCursor::setPos(QCursor::pos() + QPoint(16, 16)); }
}  // namespace Tessaly
