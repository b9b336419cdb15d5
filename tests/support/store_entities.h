// Entities appended straight into the store for canvas and view tests:
// layer 1, red, width 1, no mark.
#pragma once

#include "tessaly/store/cad_store.h"

namespace Tessaly {
inline int AddTestEntity(i16 kind, float x1, float y1, float x2, float y2, float x3 = 0, float y3 = 0) {
  const int i = ++Cad::EntityCount;
  Cad::Entities[i] = EntityRecord{};
  Cad::Entities[i].Kind = kind;
  Cad::Entities[i].LayerNo = 1;
  Cad::Entities[i].Color = 2;  // red
  Cad::Entities[i].LineWidth = 1;
  Cad::EntityGeom[i] = {x1, y1, x2, y2, x3, y3};
  Cad::EntityFlags[i].clear();
  return i;
}
}  // namespace Tessaly
