/*
 * Allocates the drawing's stores at full size, so that adding a record means filling a slot and
 * raising a count. An entity's record, geometry and selection mark share one index across three
 * vectors.
 */
#include "tessaly/store/cad_store.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// The extra element makes the highest slot number, 21000, a valid index.
std::vector<EntityRecord> Entities(MaxEntitySlots + 1);
std::vector<EntityGeometry> EntityGeom(MaxEntitySlots + 1);
std::vector<std::string> EntityFlags(MaxEntitySlots + 1);
std::vector<TextRecord> Texts(MaxTextSlots + 1);
std::vector<std::string> TextFlags(MaxTextSlots + 1);
std::vector<LayerRecord> Layers(MaxLayers + 1);
i16 EntityCount = 0;
i16 TextCount = 0;
i16 Modified = 0;
i16 CurColor = 1;
i16 CurLineType = 0;
i16 CurLineWidth = 1;

ItemProperties CurrentProperties() {
  return {DrawingLayers.Current(), CurColor, CurLineType, CurLineWidth};
}

// Clears the layer records but leaves DrawingLayers, which holds the layer names and current
// index, as it is.
void ResetStore() {
  Entities.assign(MaxEntitySlots + 1, EntityRecord{});
  EntityGeom.assign(MaxEntitySlots + 1, EntityGeometry{});
  EntityFlags.assign(MaxEntitySlots + 1, std::string());
  Texts.assign(MaxTextSlots + 1, TextRecord{});
  TextFlags.assign(MaxTextSlots + 1, std::string());
  Layers.assign(MaxLayers + 1, LayerRecord{});
  EntityCount = 0;
  TextCount = 0;
  Modified = 0;
  CurColor = 1;
  CurLineType = 0;
  CurLineWidth = 1;
}

}  // namespace Cad
}  // namespace Tessaly
