// Polyline chains in the entity store: a segment with ordinal 1 starts a
// chain, the segments that follow with the next ordinals belong to it, and a
// segment of another kind, a new ordinal 1, the end of the store or a closing
// flag (y3 = 1 on the last segment) ends it.
#pragma once

#include "tessaly/store/cad_store.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Entity i is in use and the first segment of a chain.
bool IsChainStart(int i);
// The index of the chain's last segment, for a chain whose first segment is
// entity first (first itself for a chain of one segment, or for an entity
// that is no polyline segment).
int ChainLast(int first);
// The chain that starts at first closes back to its first point.
bool IsChainClosed(int first);

}  // namespace Cad
}  // namespace Tessaly
