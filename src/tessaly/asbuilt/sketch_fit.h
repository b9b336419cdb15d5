// The user scale of the sketch picture: the drawing window's view widened
// or heightened to the picture's aspect, never narrowed.
#pragma once

namespace Tessaly {
namespace Dekigata {

struct SketchScale {
  float Left = 0, Top = 0, Width = 0, Height = 0;  // Height is negative: y grows upward
};

// The view from left, top, right, bottom (bottom below top). A view starting
// at the origin keeps its lower left corner there; any other is fitted about
// its centre. A picture without pixels keeps the view as it is.
SketchScale FitSketchView(float left, float top, float right, float bottom, int pixelWidth, int pixelHeight);

}  // namespace Dekigata
}  // namespace Tessaly
