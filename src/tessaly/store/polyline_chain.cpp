/*
 * Finds a polyline chain's start, end and closure from the ordinal in X3 and the closing flag in
 * Y3 of consecutive segments.
 */
#include "tessaly/store/polyline_chain.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

bool InUse(int i) { return i >= 1 && i <= EntityCount; }
bool IsSegment(int i) { return InUse(i) && Entities[i].Kind == EntityKind::PolylineSegment; }

}  // namespace

bool IsChainStart(int i) { return IsSegment(i) && EntityGeom[i].X3 == 1.0f; }

int ChainLast(int first) {
  if (!IsSegment(first)) return first;
  int last = first;
  // Ordinals 1, 2, 3, 1 in entities 5 to 8 without a closing flag give ChainLast(5) = 7.
  while (EntityGeom[last].Y3 != 1.0f && IsSegment(last + 1) && EntityGeom[last + 1].X3 != 1.0f &&
         EntityGeom[last + 1].X3 == EntityGeom[last].X3 + 1.0f)
    ++last;
  return last;
}

bool IsChainClosed(int first) { return IsSegment(first) && EntityGeom[ChainLast(first)].Y3 == 1.0f; }

}  // namespace Cad
}  // namespace Tessaly
