/*
 * Applies one geometric change to the marked items in the store and on the canvas image together.
 * Picked points become a SelectionTransform, which then runs over the marked entities and the
 * marked texts. Moving and rotating rewrite the records in place, while copying transforms
 * duplicates and appends them. A polyline is handled as one unit, from its first marked segment to
 * the end that SelectedChainEnd finds.
 */
#include "tessaly/engine/move_copy_rotate.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "platform/message_box.h"
#include "tessaly/engine/selection_redraw.h"
#include "tessaly/engine/selection_transform.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

void ShowCopyCapacityMessage() {
  platform::MsgBox(QString::fromUtf8(CopyCapacityMessage),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromStdString(EditionName));
}

// Move and rotate alike: each selected item (a chain through its first
// segment) erased, changed and drawn again in its own colour.
void TransformSelection(const SelectionTransform& t) {
  Modified = -1;
  const int entities = EntityCount;
  for (int i = 1; i <= entities; ++i) {
    if (EntityFlags[i] != "1") continue;
    const int end = SelectedChainEnd(i, entities);
    // The erase draws from the stored record, so it must come before the geometry changes, or the
    // old figure would stay on the image.
    EraseEntityFromCanvas(static_cast<i16>(i));
    for (int k = i; k <= end; ++k) t.Geometry(Entities[k].Kind, EntityGeom[k]);
    DrawEntityInOwnColor(static_cast<i16>(i));
    // Skips the rest of the chain, whose segments may be marked too and would otherwise be
    // transformed twice.
    i = end;
  }
  const int texts = TextCount;
  for (int n = 1; n <= texts; ++n) {
    if (TextFlags[n] != "1") continue;
    EraseTextFromCanvas(static_cast<i16>(n));
    t.Text(Texts[n]);
    DrawTextInOwnColor(static_cast<i16>(n));
  }
}

}  // namespace

void MoveSelection(float x1, float y1, float x2, float y2) {
  TransformSelection(SelectionTransform::Move(x1, y1, x2, y2));
}

void RotateSelection(float x1, float y1, float x2, float y2, float x3, float y3) {
  TransformSelection(SelectionTransform::Turn(x1, y1, x2, y2, x3, y3));
}

void CopySelection(float x1, float y1, float x2, float y2) {
  const SelectionTransform t = SelectionTransform::Move(x1, y1, x2, y2);
  Modified = -1;
  // Fixed before anything is appended, so the loop visits the originals and never its own copies.
  const int entities = EntityCount;
  for (int i = 1; i <= entities; ++i) {
    if (EntityFlags[i] != "1") continue;
    const int end = SelectedChainEnd(i, entities);
    // Every record of a chain must find room under the limit, or none is copied.
    if (EntityCount + (end - i) > InputEntityLimit) {
      ShowCopyCapacityMessage();
      break;
    }
    // A chain moved off every number is copied not at all, never in part.
    std::vector<EntityGeometry> moved;
    for (int k = i; k <= end; ++k) {
      moved.push_back(EntityGeom[k]);
      t.Geometry(Entities[k].Kind, moved.back());
    }
    const int from = i;
    // Advanced before the finite check, so that its continue passes over the whole chain instead
    // of trying again from the next segment.
    i = end;
    if (!std::all_of(moved.begin(), moved.end(), FiniteGeometry)) continue;
    const i16 first = static_cast<i16>(EntityCount + 1);
    // For a chain at 5 to 7, moved[0] to moved[2] go with records 5 to 7.
    for (int k = from; k <= end; ++k) AppendEntity(Entities[k], moved[std::size_t(k - from)]);
    DrawEntityInOwnColor(first);
  }
  const int texts = TextCount;
  for (int k = 1; k <= texts; ++k) {
    if (TextFlags[k] != "1") continue;
    if (TextCount > InputTextLimit) {
      ShowCopyCapacityMessage();
      break;
    }
    TextRecord copy = Texts[k];
    t.Text(copy);
    if (const i16 n = AppendText(copy)) DrawTextInOwnColor(n);
  }
}

}  // namespace Cad
}  // namespace Tessaly
