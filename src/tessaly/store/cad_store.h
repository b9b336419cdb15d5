// The one open drawing: fixed stores of entities, texts and layers, their
// selection marks and counts, the modified flag and the current properties.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/records.h"
#include "tessaly/store/layer_table.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

constexpr int MaxEntitySlots = 21000;
constexpr int MaxTextSlots = 2100;
constexpr int MaxLayers = 300;

// Element 0 of the entity store is never used; element 0 of the text store
// is the text bar's working record.
extern std::vector<EntityRecord> Entities;     // 0 .. 21000
extern std::vector<EntityGeometry> EntityGeom;  // 0 .. 21000
extern std::vector<std::string> EntityFlags;    // 0 .. 21000, SelectionMark
extern std::vector<TextRecord> Texts;           // 0 .. 2100
extern std::vector<std::string> TextFlags;      // 0 .. 2100
extern std::vector<LayerRecord> Layers;         // 0 .. 300, used from 1
extern i16 EntityCount;
extern i16 TextCount;
extern i16 Modified;  // -1 changed, 0 unchanged

extern i16 CurColor;
extern i16 CurLineType;
extern i16 CurLineWidth;

// The layer and properties a new entity or text is given.
struct ItemProperties {
  CurrentLayer layer;
  i16 color = 1, lineType = 0, lineWidth = 1;
};
// The current layer (of the layer table) and the current properties.
ItemProperties CurrentProperties();

// Back to program start (tests).
void ResetStore();

}  // namespace Cad
}  // namespace Tessaly
