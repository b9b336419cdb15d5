#include "tessaly/output/paper_output.h"

#include <algorithm>

#include "tessaly/store/cad_store.h"

namespace Cad {

void OutShownEntities(i16 target, const std::function<void(const EntityRecord&)>& setPen) {
  const int count = std::clamp<int>(EntityCount, 0, static_cast<int>(Entities.size()) - 1);
  // The start of the chain being drawn; (0, 0) before the first.
  ChainStart chain;
  for (int i = 1; i <= count; ++i) {
    const EntityRecord& e = Entities[std::size_t(i)];
    if (!EntityLayerShown(e.LayerNo)) continue;
    if (setPen) setPen(e);
    OutEntity(e, EntityGeom[std::size_t(i)], e.Color, target, &chain);
  }
}

}  // namespace Cad
