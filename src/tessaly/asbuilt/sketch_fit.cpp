/*
 * Fits a drawing view to a picture's pixel aspect by enlarging one side of it, and returns the
 * result as a scale with negative height.
 */
#include "tessaly/asbuilt/sketch_fit.h"

#include <cmath>

namespace Tessaly {
namespace Dekigata {

SketchScale FitSketchView(float left, float top, float right, float bottom, int pixelWidth, int pixelHeight) {
  float w = right - left, h = top - bottom;
  if (pixelWidth != 0 && pixelHeight != 0) {
    const float a = std::fabs(static_cast<float>(pixelHeight) / static_cast<float>(pixelWidth));
    // A 100 by 50 view on a square picture becomes 100 by 100.
    if (w * a > h) h = w * a;
    else w = h / a;
  }
  SketchScale s;
  s.Width = w;
  s.Height = -h;
  if (left == 0 && bottom == 0) {
    s.Left = 0;
    s.Top = h;
  } else {
    s.Left = (left + right) / 2 - w / 2;
    s.Top = (bottom + top) / 2 + h / 2;
  }
  return s;
}

}  // namespace Dekigata
}  // namespace Tessaly
