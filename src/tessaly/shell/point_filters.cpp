// Ortho and grid snap: the filters every placed point passes.
#include <algorithm>
#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/shell/frm_draw.h"

namespace Tessaly {
using Cad::DrawCommand;
using Cad::EditCommand;

void frmDraw::ApplyOrtho(float& x, float& y) const {
  if (Cad::Mode.CrossMode == 0) return;
  bool applies = false;
  switch (Cad::Cmd.DrawCmd) {
    case DrawCommand::Line:
    case DrawCommand::Polyline:
    case DrawCommand::Circle:
    case DrawCommand::Arrow:
    case DrawCommand::KnownPoint: applies = Cad::Cmd.CmdStep >= 1; break;
    case DrawCommand::Arc:
    case DrawCommand::DimensionLine:
    case DrawCommand::Dimension:
    case DrawCommand::Leader: applies = Cad::Cmd.CmdStep == 1; break;
    default: break;
  }
  if (!applies && (Cad::Cmd.EditCmd == EditCommand::Copy || Cad::Cmd.EditCmd == EditCommand::Move ||
                   Cad::Cmd.EditCmd == EditCommand::Rotate))
    applies = Cad::Cmd.CmdStep >= 1;
  if (!applies) return;
  const float dx = std::fabs(Cad::Bands.RubberBand.X1 - x);
  const float dy = std::fabs(Cad::Bands.RubberBand.Y1 - y);
  if (dy >= dx)
    x = Cad::Bands.RubberBand.X1;
  else
    y = Cad::Bands.RubberBand.Y1;
}

namespace {

// The snap position nearest to v among s, s + step, ... up to the far edge,
// s being the multiple nearest the near edge; of two equally near ones the
// lower wins, and nothing beyond the far edge is a candidate. Computed
// directly, so a step lost in the precision of the coordinates cannot hang.
void SnapAxis(float& v, float nearEdge, float farEdge, float step) {
  if (!(step > 0) || !std::isfinite(step)) return;
  const float s = std::floor(nearEdge / step + 0.5f) * step;
  if (s > farEdge) return;
  // Index of the last candidate inside the view, and the one nearest v.
  const double lastIndex = std::floor((static_cast<double>(farEdge) - s) / step);
  double k = std::floor((static_cast<double>(v) - s) / step);
  k = std::clamp(k, 0.0, std::max(0.0, lastIndex));
  auto at = [&](double i) { return static_cast<float>(s + static_cast<float>(i) * step); };
  float best = at(k);
  // The next one up wins only when strictly nearer.
  if (k + 1 <= lastIndex) {
    const float up = at(k + 1);
    if (up <= farEdge && std::fabs(up - v) < std::fabs(best - v)) best = up;
  }
  if (best > farEdge) best = at(std::max(0.0, k - 1));
  v = best;
}

}  // namespace

void frmDraw::SnapToGrid(float& x, float& y) const {
  if (Cad::Mode.GridMode == 0) return;
  const platform::Surface& s = *surface_;
  const float left = static_cast<float>(s.ScaleLeft);
  const float right = static_cast<float>(s.ScaleLeft + s.ScaleWidth);
  const float top = static_cast<float>(s.ScaleTop);
  const float bottom = static_cast<float>(s.ScaleTop + s.ScaleHeight);
  SnapAxis(x, left, right, Cad::Mode.SnapX);
  SnapAxis(y, bottom, top, Cad::Mode.SnapY);
}
}  // namespace Tessaly
