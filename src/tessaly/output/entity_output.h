// One stored entity on any output target: the figure of its kind through the
// output primitives in the target's colour rule, polyline chains closed on
// the start of the chain being drawn.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Where the polyline chain being drawn began; a chain's first segment sets
// it, a closing segment strokes back to it.
struct ChainStart {
  float X = 0, Y = 0;
};

// Layer numbers outside the table count as shown.
bool EntityLayerShown(i16 layerNo);

// Draws the entity on the target in the colour index (strokes and a
// dimension's value alike). The caller has set the device's line style and
// width. Without a chain a polyline segment is its own stroke alone.
void OutEntity(const EntityRecord& e, const EntityGeometry& g, i16 colorIndex, i16 target,
               ChainStart* chain = nullptr);

}  // namespace Cad
}  // namespace Tessaly
