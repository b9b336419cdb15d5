// Object snap: the characteristic point of a figure near the cursor (end,
// corner, centre, quadrant, dimension point), and its marker square.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/store/geometry.h"
#include "tessaly/shell/pick_outline.h"

namespace Tessaly {
using Cad::DrawCommand;
using Cad::EditCommand;
namespace PickPhase = Cad::PickPhase;

namespace {

// The candidate points of entity i into points 1 .. n; returns n. Figures
// whose points all lie out of the probe's reach of (x, y) give none.
int SnapCandidates(frmDraw& f, int i, float x, float y, const pick::BoxProbe& probe) {
  const float reach = probe.Reach();
  const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
  auto& xs = f.CandX;
  auto& ys = f.CandY;
  // Points that all lie in a box farther than reach give none.
  auto outside = [&](float x0, float y0, float x1, float y1) { return probe.Outside(x0, y0, x1, y1); };
  switch (Cad::Entities[std::size_t(i)].Kind) {
    case EntityKind::Line:
    case EntityKind::Arrow:
      if (outside(g.X1, g.Y1, g.X2, g.Y2)) return 0;
      return pick::SetPoints(xs, ys, {{g.X1, g.Y1}, {g.X2, g.Y2}});
    case EntityKind::Rectangle: {
      // The far corners stand the band's width off its base line.
      const float w = std::fabs(g.X3);
      if (outside(std::min(g.X1, g.X2) - w, std::min(g.Y1, g.Y2) - w, std::max(g.X1, g.X2) + w,
                  std::max(g.Y1, g.Y2) + w))
        return 0;
      return pick::BandCorners(g, xs, ys) ? 4 : 0;
    }
    case EntityKind::PolylineSegment:
      // Every segment offers its end; the chain's start comes with its first one.
      if (g.X3 != 1.0f) return outside(g.X2, g.Y2, g.X2, g.Y2) ? 0 : pick::SetPoints(xs, ys, {{g.X2, g.Y2}});
      if (outside(g.X1, g.Y1, g.X2, g.Y2)) return 0;
      return pick::SetPoints(xs, ys, {{g.X2, g.Y2}, {g.X1, g.Y1}});
    case EntityKind::Circle: {
      const float r = std::fabs(g.X2);
      if (outside(g.X1 - r, g.Y1 - r, g.X1 + r, g.Y1 + r)) return 0;
      return pick::SetPoints(xs, ys, {{g.X1, g.Y1}, {g.X1 + g.X2, g.Y1}, {g.X1 - g.X2, g.Y1}, {g.X1, g.Y1 + g.X2},
                                      {g.X1, g.Y1 - g.X2}});
    }
    case EntityKind::Arc3P:
      if (outside(g.X1, g.Y1, g.X3, g.Y3)) return 0;
      return pick::SetPoints(xs, ys, {{g.X1, g.Y1}, {g.X3, g.Y3}});
    case EntityKind::Ellipse:
      if (const float r = pick::EllipseReach(g);
          outside(g.X1 - r, g.Y1 - r, g.X1 + r, g.Y1 + r) || pick::Beyond(x, y, g.X1, g.Y1, r, reach))
        return 0;
      pick::EllipsePoints(g, 4, xs, ys);
      return 4;
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
      if (pick::OutsideDimensionBox(probe, g, Cad::DimStyle.DimAddline) ||
          pick::Beyond(x, y, (g.X1 + g.X2) / 2, (g.Y1 + g.Y2) / 2, pick::DimensionReach(g, Cad::DimStyle.DimAddline),
                       reach))
        return 0;
      pick::SetPoints(xs, ys, {{g.X1, g.Y1}, {g.X2, g.Y2}});
      f.寸法線座標_点(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
      return 6;
    case EntityKind::CenterArc: {
      // Its ends lie on its circle: no angles for an arc out of reach.
      const float r = std::fabs(g.X2);
      if (outside(g.X1 - r, g.Y1 - r, g.X1 + r, g.Y1 + r)) return 0;
      float sx, sy, ex, ey;
      Cad::ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
      return pick::SetPoints(xs, ys, {{sx, sy}, {ex, ey}});
    }
    case EntityKind::Leader:
      if (outside(std::min({g.X1, g.X2, g.X3}), std::min({g.Y1, g.Y2, g.Y3}), std::max({g.X1, g.X2, g.X3}),
                  std::max({g.Y1, g.Y2, g.Y3})))
        return 0;
      return pick::SetPoints(xs, ys, {{g.X1, g.Y1}, {g.X2, g.Y2}, {g.X3, g.Y3}});
    default: return 0;
  }
}

}  // namespace

bool frmDraw::SnapToObject(float& x, float& y, const char* mode) {
  const std::string_view m = mode ? mode : "";
  if (Cad::Cmd.PickMode == PickPhase::Lines || Cad::Mode.SnapMode == 0 ||
      (Cad::Cmd.DrawCmd == DrawCommand::None && Cad::Cmd.EditCmd == EditCommand::None) || pick::TrimOrExtendChecked())
    return false;
  BestDist = static_cast<float>(surface_->ScaleWidth);
  Aperture = static_cast<float>(surface_->ScaleWidth / 100);
  HitEntity[0] = 0;
  SnapPointNo = 0;
  float bestX = 0, bestY = 0;
  pick::BoxProbe probe(x, y, std::min(Aperture, BestDist));
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    if (!pick::LayerShown(Cad::Entities[std::size_t(i)].LayerNo)) continue;
    CandCount = static_cast<i16>(SnapCandidates(*this, i, x, y, probe));
    // The first point of an entity within reach counts, and only when it is
    // strictly nearer than what an earlier entity gave.
    for (int k = 1; k <= CandCount; ++k) {
      const float dx = CandX[std::size_t(k)] - x, dy = CandY[std::size_t(k)] - y;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < Aperture && d < BestDist) {
        BestDist = d;
        bestX = CandX[std::size_t(k)];
        bestY = CandY[std::size_t(k)];
        HitEntity[0] = static_cast<i16>(i);
        SnapPointNo = static_cast<i16>(k);
        probe.SetReach(std::min(Aperture, BestDist));
        break;
      }
    }
  }
  if (HitEntity[0] == 0) {
    if (Cad::Pointer.SnapMarkOn) Cad::DrawSnapMarker(x, y);
    HitEntity[1] = 0;
    SnapPointMarkNo = 0;
    return false;
  }
  // The marker already on this point stays; a redraw that wiped it lets it
  // be drawn again below.
  const bool marked = HitEntity[0] == HitEntity[1] && SnapPointNo == SnapPointMarkNo;
  if (marked && (Cad::Pointer.SnapMarkOn || m != "MOVE")) {
    x = CandX[0];
    y = CandY[0];
    return true;
  }
  if (Cad::Pointer.SnapMarkOn) {
    Cad::DrawSnapMarker(x, y);
    Cad::Pointer.SnapMarkOn = 0;
    HitEntity[1] = 0;
    SnapPointMarkNo = 0;
  }
  CandX[0] = bestX;
  CandY[0] = bestY;
  if (m == "MOVE") {
    HitEntity[1] = HitEntity[0];
    SnapPointMarkNo = SnapPointNo;
    Cad::DrawSnapMarker(bestX, bestY);
  }
  x = bestX;
  y = bestY;
  return true;
}
}  // namespace Tessaly
