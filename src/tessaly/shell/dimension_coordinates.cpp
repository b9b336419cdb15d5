// The points of a dimension that only its drawing shows: the two ends of
// the dimension line through the offset point and the outer ends of the
// extension lines, for picking, window selection and snap.
#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/store/geometry.h"

namespace Tessaly {
namespace {

constexpr double kPi = 3.14159265358979;

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The left normal of P1 -> P2 as h (cos f, sin f), its opposite as
// h (cos g, sin g), and the dimension line's ends E1, E2 at distance l.
struct DimensionFrame {
  float h = 1, cf = 0, sf = 0, cg = 0, sg = 0, l = 0;
  float e1x = 0, e1y = 0, e2x = 0, e2y = 0;
};

DimensionFrame FrameOf(float x1, float y1, float x2, float y2, float x3, float y3) {
  DimensionFrame d;
  const float dx = x2 - x1;
  const float beta = dx != 0 ? static_cast<float>(std::atan((y2 - y1) / dx))
                             : static_cast<float>(Sign(y2 - y1) * 1.570796326794895);
  const float right = static_cast<float>(90 / (180 / kPi));
  const float f = beta + right, g = beta - right;
  d.h = dx != 0 ? Sign(dx) : 1.0f;
  d.cf = static_cast<float>(std::cos(double(f)));
  d.sf = static_cast<float>(std::sin(double(f)));
  d.cg = static_cast<float>(std::cos(double(g)));
  d.sg = static_cast<float>(std::sin(double(g)));
  d.l = Cad::PointLineDistance(x1, y1, x2, y2, x3, y3);
  d.e1x = x1 + d.h * d.l * d.cf;
  d.e1y = y1 + d.h * d.l * d.sf;
  d.e2x = x2 - d.h * d.l * d.cg;
  d.e2y = y2 - d.h * d.l * d.sg;
  return d;
}

}  // namespace

void frmDraw::寸法線座標_線(float x1, float y1, float x2, float y2, float x3, float y3) {
  const DimensionFrame d = FrameOf(x1, y1, x2, y2, x3, y3);
  CandX[1] = x1, CandY[1] = y1;
  CandX[2] = d.e1x, CandY[2] = d.e1y;
  CandX[3] = d.e2x, CandY[3] = d.e2y;
  CandX[4] = x2, CandY[4] = y2;
}

void frmDraw::寸法線座標_点(float x1, float y1, float x2, float y2, float x3, float y3) {
  const DimensionFrame d = FrameOf(x1, y1, x2, y2, x3, y3);
  CandX[3] = d.e1x, CandY[3] = d.e1y;
  CandX[4] = d.e2x, CandY[4] = d.e2y;
  if (Cad::DimStyle.DimAddline > 0) {
    // The overshoot goes on away from the measured points, on the offset's side.
    const float u = Cad::SideOfLine(x1, y1, x2, y2, x3, y3) ? Cad::DimStyle.DimAddline : -Cad::DimStyle.DimAddline;
    CandX[5] = d.e1x + d.h * u * d.cf, CandY[5] = d.e1y + d.h * u * d.sf;
    CandX[6] = d.e2x - d.h * u * d.cg, CandY[6] = d.e2y - d.h * u * d.sg;
  } else {
    CandX[5] = CandX[3], CandY[5] = CandY[3];
    CandX[6] = CandX[4], CandY[6] = CandY[4];
  }
}
}  // namespace Tessaly
