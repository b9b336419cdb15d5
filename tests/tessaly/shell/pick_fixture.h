// A new drawing on an 800 x 600 canvas showing 0..400 x 0..300, two pixels
// a unit: the snap reaches 4 units, the entity pick 400 / 150, and the pick
// point lies 8 units right of and below the cursor.
#pragma once

#include "drawing_canvas_fixture.h"

namespace Tessaly {
class CanvasPickTest : public DrawingCanvasTest {
 protected:
  frmDraw& F() { return *DrawForm; }
};
}  // namespace Tessaly
