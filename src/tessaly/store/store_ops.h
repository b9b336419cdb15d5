// Adding entities and texts to the drawing store, with the capacity rules,
// and the width rule of texts.
#pragma once

#include <string_view>

#include "common/cad_shared.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Interactive adding stops once the store holds more than these.
constexpr int InputEntityLimit = 20000;
constexpr int InputTextLimit = 2000;
inline constexpr const char* CapacityMessage = "入力できる容量を超えました、これ以上入力できません。";
// The full-store warning: exclamation, foreground, titled with EditionName.
void ShowCapacityMessage();

// Appends one entity with the layer and properties given (see the table of
// stored values by kind); a figure whose length or radius is 1 or less is
// dropped, and a polyline segment with y3 = 1 closes the chain being drawn
// instead of being added. Draws nothing.
void AddEntity(i16 kind, const ItemProperties& p, float x1, float y1, float x2, float y2, float x3, float y3);

// Appends a copy of the working text record (slot 0) at (x, y) with the
// layer and colour given; nothing when its text is blank.
void AddText(float x, float y, const ItemProperties& p);

// The estimated width of a text: each single-byte character of its CP932
// form counts 1, each double-byte character 2, times height x 0.56.
float TextWidth(std::string_view text, float height);

}  // namespace Cad
}  // namespace Tessaly
