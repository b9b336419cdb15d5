// The stored entities on a paper-like target (the metafile control, the
// printer): every entity of a shown layer in its output colour, polyline
// chains closed on their remembered start, dimensions with their values.
#pragma once

#include <functional>

#include "common/records.h"

namespace Cad {

// Layer numbers outside the table count as shown.
bool EntityLayerShown(i16 layerNo);

// Draws the entities in store order on the target; setPen gets each one
// first, to give the device the entity's line style and width.
void OutShownEntities(i16 target, const std::function<void(const EntityRecord&)>& setPen);

}  // namespace Cad
