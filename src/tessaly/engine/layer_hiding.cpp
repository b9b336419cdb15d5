// Hiding layers by a picked entity or text: all others, or the picked ones.
// Layers are only hidden here, never shown, and the drawing stays unmodified.
#include <array>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// The layers of the picked items; an index outside the store picks nothing.
std::array<bool, MaxLayers + 1> PickedLayers(i16 entity, i16 text) {
  std::array<bool, MaxLayers + 1> picked{};
  auto take = [&](i16 layerNo) {
    if (layerNo >= 1 && layerNo <= MaxLayers) picked[std::size_t(layerNo)] = true;
  };
  if (entity > 0 && entity <= EntityCount) take(Entities[std::size_t(entity)].LayerNo);
  if (text > 0 && text <= TextCount) take(Texts[std::size_t(text)].LayerNo);
  return picked;
}

bool AnyPicked(i16 entity, i16 text) {
  return (entity > 0 && entity <= EntityCount) || (text > 0 && text <= TextCount);
}

void EndLayerHiding() {
  ShowLayerButtonIcon();
  RedrawAll();
  ResetViewModeUI();
  ResetCommandState();
  SetCanvasCursor();
}

}  // namespace

void HideOtherLayers(i16 entity, i16 text) {
  if (AnyPicked(entity, text)) {
    const auto keep = PickedLayers(entity, text);
    for (int l = 1; l <= MaxLayers; ++l)
      if (!keep[std::size_t(l)]) Layers[std::size_t(l)].Visible = 0;
  }
  EndLayerHiding();
}

void HidePickedLayer(i16 entity, i16 text) {
  const auto hide = PickedLayers(entity, text);
  for (int l = 1; l <= MaxLayers; ++l)
    if (hide[std::size_t(l)]) Layers[std::size_t(l)].Visible = 0;
  EndLayerHiding();
}

}  // namespace Cad
}  // namespace Tessaly
