// The stored entities on a paper-like target (the metafile control, the
// printer): every entity of a shown layer in its output colour, polyline
// chains closed on their remembered start, dimensions with their values.
#pragma once

#include <QByteArray>
#include <QRectF>

#include <functional>

#include "common/records.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/store/editor_modules.h"

namespace platform {
class Surface;
}

namespace Tessaly {
namespace Cad {

// Draws the entities in store order on the target; setPen gets each one
// first, to give the device the entity's line style and width.
void OutShownEntities(i16 target, const std::function<void(const EntityRecord&)>& setPen);

// One printed page at 1/scale: the paper outline lies on the paper itself at
// true scale and the page shows the part within `printableMm` (millimetres
// from the paper's top-left corner). The entities are drawn with the paper's
// pen, then the recorded texts' metafile (empty: none) over the whole outline.
void OutPaperPage(platform::Surface& page, const QRectF& printableMm, double scale, const QByteArray& texts);

}  // namespace Cad
}  // namespace Tessaly
