// The property change: a picked item's properties shown in the combos, and
// the changed combos applied to every selected entity and text.
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/engine/selection_redraw.h"
#include "tessaly/engine/selection_transform.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// The layer's entry selected as a user's choice would be, but the picking
// alone changes nothing: the flags are as they were before.
void ShowLayer(const FixedString<12>& name) {
  const int i = DrawingLayers.IndexOf(name.str());
  if (i < 0) return;
  const i16 layerChanged = Changes.LayerChanged, propChanged = Changes.PropChanged;
  DrawingLayers.Activate(i);
  Changes.LayerChanged = layerChanged;
  Changes.PropChanged = propChanged;
}

// Colour 8, the background, and values outside the palette have no item.
void ShowColor(i16 color) {
  if (color < 1 || color > 16 || color == 8) return;
  Ui().SetListIndex(PropertyList::Color, ItemOfColorIndex(color) - 1);
  CurColor = color;
}

// Items are 1-based.
bool ShowItem(PropertyList list, int item) {
  if (item < 1 || item > Ui().ListCount(list)) return false;
  Ui().SetListIndex(list, item - 1);
  return true;
}

}  // namespace

void ShowEntityProperties(i16 entity, i16 text) {
  if (!Ui().MainWindow()) return;
  if (entity > 0 && entity <= EntityCount) {
    const EntityRecord& e = Entities[std::size_t(entity)];
    ShowLayer(e.LayerName);
    ShowColor(e.Color);
    if (ShowItem(PropertyList::LineType, e.LineType + 1)) CurLineType = e.LineType;
    if (ShowItem(PropertyList::LineWidth, e.LineWidth)) CurLineWidth = e.LineWidth;
  } else if (text > 0 && text <= TextCount) {
    const TextRecord& t = Texts[std::size_t(text)];
    ShowLayer(t.LayerName);
    ShowColor(t.Color);
  }
}

void ApplyPropertyChange() {
  Modified = -1;
  const CurrentLayer layer = CurrentProperties().layer;
  auto applyLayer = [&](auto& record) {
    record.LayerName = layer.name;
    record.LayerNo = static_cast<i16>(layer.listIndex + 1);
  };
  auto apply = [&](EntityRecord& e) {
    if (Changes.LayerChanged) applyLayer(e);
    if (Changes.ColorChanged) e.Color = CurColor;
    if (Changes.LineTypeChanged) e.LineType = CurLineType;
    if (Changes.WidthChanged) e.LineWidth = CurLineWidth;
  };

  const int entities = EntityCount;
  for (int i = 1; i <= entities; ++i) {
    if (EntityFlags[i] != "1") continue;
    EraseEntityFromCanvas(static_cast<i16>(i));
    // A chain changes from the picked segment to its end.
    const int end = SelectedChainEnd(i, entities);
    for (int k = i; k <= end; ++k) apply(Entities[k]);
    DrawEntityInOwnColor(static_cast<i16>(i));
  }
  for (int i = 1; i <= entities; ++i) EntityFlags[i].clear();

  for (int n = 1; n <= TextCount; ++n) {
    if (TextFlags[n] != "1") continue;
    EraseTextFromCanvas(static_cast<i16>(n));
    if (Changes.LayerChanged) applyLayer(Texts[n]);
    if (Changes.ColorChanged) Texts[n].Color = CurColor;
    DrawTextInOwnColor(static_cast<i16>(n));
  }
  for (int n = 1; n <= TextCount; ++n) TextFlags[n].clear();

  Changes = ChangeFlags{};
  Ui().SetSelectionCount(0);
  EndEditCommand();
}

}  // namespace Cad
}  // namespace Tessaly
