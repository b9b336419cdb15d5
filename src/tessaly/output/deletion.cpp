/*
 * Takes marked entities and texts out of the store, ends a selection and writes the result of a
 * trim back. Each deletion draws a marked item over in ColorRoles[0] while its record is still
 * whole, tags the record as dead, then closes the gaps so that the 1-based arrays stay dense.
 * Indexes above a removed item therefore shift down. The selection count gates deleting and
 * clearing, which do nothing at 0. Deleting texts resets that count, so entities have to go first
 * when both are marked.
 */
#include <QString>

#include <algorithm>
#include <optional>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/canvas_state.h"
#include "platform/message_box.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

long SelectionCountValue() { return Ui().SelectionCount(); }
void SetSelectionCount(long count) { Ui().SetSelectionCount(count); }

// Removes one entity (a chain from its segment on) the way the trim does:
// marked "4" and deleted with the count label set to 1 around it.
void RemoveEntity(i16 index) {
  // DeleteEntities returns at once on a count of 0, so a trim with nothing selected would
  // otherwise remove nothing.
  const long count = SelectionCountValue();
  SetSelectionCount(1);
  EntityFlags[index] = "4";
  DeleteEntities(index, index);
  SetSelectionCount(count);
}

}  // namespace

void DeleteEntities(i16 first, i16 last) {
  if (SelectionCountValue() == 0) return;
  Modified = -1;
  const int end = std::min<int>(last, EntityCount);
  int deleted = 0;
  for (int i = std::max<int>(first, 1); i <= end; ++i) {
    const std::string mark = EntityFlags[i];
    // Mark "3" stays in the store, although the redraw highlights it like "1".
    if (mark != "1" && mark != "2" && mark != "4") continue;
    if (Entities[i].Kind != 0) DrawEntity(static_cast<i16>(i), Palette.ColorRoles[0], 1, mark == "1" ? "点線" : "");
    EntityFlags[i].clear();
    ++deleted;
    if (Entities[i].Kind == EntityKind::PolylineSegment) {
      // The rest of the chain goes too, even past last, as long as the ordinals in X3 rise by one.
      // Deleting from ordinal 2 of a chain 1, 2, 3 removes 2 and 3 and keeps 1; a following chain
      // starts again at 1 and so stops the walk.
      float ordinal = EntityGeom[i].X3;
      Entities[i].Kind = 0;
      while (i + 1 <= EntityCount && Entities[i + 1].Kind == EntityKind::PolylineSegment &&
             EntityGeom[i + 1].X3 == ordinal + 1.0f) {
        ++i;
        ordinal = EntityGeom[i].X3;
        Entities[i].Kind = 0;
      }
    } else {
      Entities[i].Kind = 0;
    }
  }
  if (deleted == 0) return;
  int kept = 0;
  // kept never runs ahead of i, so copying down in place overwrites no record still to be read.
  // With slots 1 and 3 of 4 dead, 2 moves to 1 and 4 to 2, leaving a count of 2.
  for (int i = 1; i <= EntityCount; ++i) {
    if (Entities[i].Kind == 0) continue;
    ++kept;
    if (kept != i) {
      Entities[kept] = Entities[i];
      EntityGeom[kept] = EntityGeom[i];
      EntityFlags[kept] = EntityFlags[i];
    }
  }
  EntityCount = static_cast<i16>(kept);
}

void DeleteTexts(i16 first, i16 last) {
  if (SelectionCountValue() == 0) return;
  Modified = -1;
  const int end = std::min<int>(last, TextCount);
  int deleted = 0;
  for (int t = std::max<int>(first, 1); t <= end; ++t) {
    const std::string mark = TextFlags[t];
    if (mark != "1" && mark != "2") continue;
    // A text marked "1" also has its highlight on the canvas, so that form is drawn over before
    // the plain one.
    if (mark == "1") DrawTextOnCanvas(static_cast<i16>(t), Palette.ColorRoles[0], 2, 1);
    DrawTextOnCanvas(static_cast<i16>(t), Palette.ColorRoles[0], 0, 1);
    TextFlags[t].clear();
    // Colour -1 is the dead tag that the compaction below looks for, so a live text must not store
    // it.
    Texts[t].Color = -1;
    ++deleted;
  }
  if (deleted > 0) {
    int kept = 0;
    for (int t = 1; t <= TextCount; ++t) {
      if (Texts[t].Color == -1) continue;
      ++kept;
      if (kept != t) {
        Texts[kept] = Texts[t];
        TextFlags[kept] = TextFlags[t];
      }
    }
    TextCount = static_cast<i16>(kept);
  }
  SetSelectionCount(0);
  Ui().SetPrompt("'削除'  データを選択して下さい。 [消去(右クリック)]");
}

void ClearSelection() {
  if (SelectionCountValue() == 0) return;
  if (platform::Surface* s = Ui().Canvas()) {
    s->AutoRedraw = false;
    s->Cls();
  }
  // Both calls find their entities by the marks and so must run before these are cleared. The
  // first covers the dotted highlight, the second puts each entity back in its own colour, line
  // type and width.
  DrawSelection(Palette.ColorRoles[0], "点線");
  DrawSelection(-1, "");
  for (int i = 1; i <= EntityCount; ++i) EntityFlags[i].clear();
  Pointer.EntityHoverOn = 0;
  for (int t = 1; t <= TextCount; ++t) {
    if (TextFlags[t] != "1") continue;
    DrawTextOnCanvas(static_cast<i16>(t), Palette.ColorRoles[0], 2, 1);
    DrawTextOnCanvas(static_cast<i16>(t), Texts[t].Color, 0, 1);
    TextFlags[t].clear();
  }
  Pointer.TextHoverOn = 0;
  SetSelectionCount(0);
}

bool ApplyTrimResult(i16 mode, i16 index, float x1, float y1, float x2, float y2, float x3, float y3) {
  if (index < 1 || index > EntityCount) return false;
  const i16 kind = Entities[index].Kind;
  // Only splitting an arc stores a second entity; the other cases need no free slot.
  const bool adds = mode == 2 && (kind == EntityKind::Arc3P || kind == EntityKind::CenterArc);
  // A split piece needs a free slot: refuse before anything changes.
  if (adds && EntityCount > InputEntityLimit) {
    platform::MsgBox(QString::fromUtf8(CapacityMessage), platform::mb::Exclamation | platform::mb::SetForeground,
                     QString::fromStdString(EditionName));
    return false;
  }
  Modified = -1;
  platform::Surface* surface = Ui().Canvas();
  // Held until the function returns, so the canvas settings come back after all the drawing below.
  std::optional<CanvasStateGuard> keep;
  if (surface) {
    keep.emplace(*surface);
    surface->DrawMode = platform::PenMode::Copy;
    surface->DrawStyle = Entities[index].LineType;
    surface->AutoRedraw = true;
  }
  // RemoveEntity can move a later record into this slot, so g must not be used after it.
  EntityGeometry& g = EntityGeom[index];
  auto store6 = [&](EntityGeometry& target) { target = {x1, y1, x2, y2, x3, y3}; };
  switch (kind) {
    case EntityKind::Line:
      if (mode == 0) {
        RemoveEntity(index);
      } else if (mode == 1) {
        OutLine(g.X1, g.Y1, g.X2, g.Y2, Palette.Colors[Palette.ColorRoles[0]], OutputTarget::Canvas);
        OutLine(x1, y1, x2, y2, EntityColor(Entities[index].Color, OutputTarget::Canvas), OutputTarget::Canvas);
        g = {x1, y1, x2, y2, 0, 0};
      }
      break;
    case EntityKind::Rectangle:
    case EntityKind::PolylineSegment:
    case EntityKind::Ellipse: RemoveEntity(index); break;
    case EntityKind::Circle:
      // The old circle is drawn over from g before the same slot takes the arc's six values.
      OutCircle(g.X1, g.Y1, g.X2, Palette.Colors[Palette.ColorRoles[0]], OutputTarget::Canvas);
      Entities[index].Kind = EntityKind::Arc3P;
      store6(g);
      DrawEntity(index, Entities[index].Color, 1, "");
      break;
    case EntityKind::Arc3P:
    case EntityKind::CenterArc:
      if (mode == 2) {
        // The arc at index keeps its own geometry; the second piece shares its record and gets the
        // new values. An index of 0 from AppendEntity draws nothing.
        EntityGeometry piece = g;
        store6(piece);
        if (const i16 added = AppendEntity(Entities[index], piece)) DrawEntity(added, Entities[added].Color, 1, "");
      } else {
        // DrawEntity reads the store, so the old shape has to be drawn over before store6 replaces
        // it.
        if (mode == 1) DrawEntity(index, Palette.ColorRoles[0], 1, "");
        store6(g);
        DrawEntity(index, Entities[index].Color, 1, "");
      }
      break;
    default: break;
  }
  return true;
}

}  // namespace Cad
}  // namespace Tessaly
