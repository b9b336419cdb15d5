// Moving, copying and rotating the selection (the entities and texts marked
// "1"), and the previews the canvas drags meanwhile.
#pragma once
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

inline constexpr const char* CopyCapacityMessage = "データの容量が範囲を超えました、これ以上複写できません。";

// The selection moved by the vector from (x1, y1) to (x2, y2), erased and
// drawn again on the persistent image; the marks stay.
void MoveSelection(float x1, float y1, float x2, float y2);
// Unmarked copies displaced by that vector appended to the store and drawn;
// the selection keeps its marks for the next copy. Stops, with its
// message, at the first item that would pass the capacity.
void CopySelection(float x1, float y1, float x2, float y2);
// The selection turned about (x1, y1) by the angle from the direction to
// (x2, y2) to the direction to (x3, y3).
void RotateSelection(float x1, float y1, float x2, float y2, float x3, float y3);

// The selection as the move or rotation would leave it, drawn with the
// canvas's current pen and layer; nothing changes.
void DragPreviewMove(float x1, float y1, float x2, float y2);
void DragPreviewRotate(float x1, float y1, float x2, float y2, float x3, float y3);

}  // namespace Cad
}  // namespace Tessaly
