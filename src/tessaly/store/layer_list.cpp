/*
 * Keeps the layer list's two hooks, which start out bound to one shared vector of names;
 * UseStandInLayerList refills that vector and binds them to it again.
 */
#include "tessaly/store/layer_list.h"

#include <algorithm>
#include <memory>

#include "tessaly/store/cad_store.h"

namespace Cad {
namespace {

std::shared_ptr<std::vector<std::string>>& StandIn() {
  // Local to the function, so the vector exists when the initialiser of LayerList calls in here.
  static auto items = std::make_shared<std::vector<std::string>>();
  return items;
}

LayerListHooks StandInHooks() {
  std::shared_ptr<std::vector<std::string>> items = StandIn();
  return {[items] { return static_cast<int>(items->size()); },
          [items](const std::string& name) { items->push_back(name); }};
}

}  // namespace

LayerListHooks LayerList = StandInHooks();

void UseStandInLayerList(std::vector<std::string> items) {
  *StandIn() = std::move(items);
  LayerList = StandInHooks();
}

const std::vector<std::string>& StandInLayerItems() { return *StandIn(); }

int LayerListCount() {
  const int n = LayerList.count ? LayerList.count() : 0;
  return std::clamp(n, 0, MaxLayers);
}

}  // namespace Cad
