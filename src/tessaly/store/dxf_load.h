// The second pass of the DXF import: the records of the intermediate file
// become entities, texts and layers of the drawing store.
#pragma once

#include <string_view>

#include "common/records.h"
#include "tessaly/store/dxf_colors.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

inline constexpr const char* DxfCapacityMessage = "データの容量が範囲を超えました、読み込みを中断します。";
// Said once per import when new layer names meet a full layer table; their
// figures go on layer 1.
inline constexpr const char* DxfLayersFullMessage =
    "画層の数が上限を超えました、新しい画層のデータは画層1に読み込みます。";

// Reads the intermediate file into the store after its current contents and
// appends new layer names to the layer table (Cad::DrawingLayers). Stops with the
// capacity message before an entity while the store holds more than 20000
// entities and before a text while it holds more than 2000 texts, keeping
// what it added. False, with nothing added, when the file is missing or is
// not one the first pass wrote whole; the user is told of the second (the
// unreadable-data message). No redraw, no view change, the modified flag
// untouched.
bool LoadDxfData(std::string_view scanPath);

// The TextAlign code of an MTEXT attachment point 1 to 9 ("10" otherwise).
const char* TextAlignOfAttachment(i16 align);

// A text angle in whole degrees 0 to 359.
i16 NormalTextAngle(double degrees);

}  // namespace CNV
}  // namespace Tessaly
