/*
 * Keeps the drawing's layer names with the current position and passes changes on to the
 * registered listeners. Reset, Append and Activate first alter the names or the position and then
 * walk a copy of the listener list, so a listener finds the new state. The position stays within
 * the names, or is -1 while there are none.
 */
#include "tessaly/store/layer_table.h"

#include <algorithm>

#include "tessaly/store/cad_store.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

std::string_view WithoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

}  // namespace

LayerTable DrawingLayers;

const std::string& LayerTable::Name(int index) const {
  static const std::string none;
  return index >= 0 && index < Count() ? names_[std::size_t(index)] : none;
}

CurrentLayer LayerTable::Current() const {
  if (current_ < 0) return {};
  return {names_[std::size_t(current_)], static_cast<i16>(current_)};
}

int LayerTable::IndexOf(const std::string& name) const {
  const std::string_view wanted = WithoutTrailingBlanks(name);
  for (int i = 0; i < Count(); ++i)
    if (WithoutTrailingBlanks(names_[std::size_t(i)]) == wanted) return i;
  return -1;
}

void LayerTable::Reset(std::vector<std::string> names, int current) {
  if (names.size() > std::size_t(MaxLayers)) names.resize(std::size_t(MaxLayers));
  names_ = std::move(names);
  // For three names a current of 2 is kept, while 3 or -1 becomes 0.
  current_ = names_.empty() ? -1 : (current >= 0 && current < Count() ? current : 0);
  // A listener may remove itself while it is told.
  const std::vector<LayerTableListener*> told = listeners_;
  // Two passes, so that the new names have gone round before anyone is told which is current.
  for (LayerTableListener* l : told) l->LayerNamesReset();
  if (current_ >= 0)
    for (LayerTableListener* l : told) l->CurrentLayerChanged(current_);
}

bool LayerTable::Append(const std::string& name) {
  if (Count() >= MaxLayers) return false;
  names_.push_back(name);
  // Listeners hear of this only through LayerAppended(0), not through CurrentLayerChanged.
  if (current_ < 0) current_ = 0;
  const std::vector<LayerTableListener*> told = listeners_;
  for (LayerTableListener* l : told) l->LayerAppended(Count() - 1);
  return true;
}

void LayerTable::Activate(int index, const LayerTableListener* from) {
  if (index < 0 || index >= Count()) return;
  current_ = index;
  const std::vector<LayerTableListener*> told = listeners_;
  for (LayerTableListener* l : told)
    if (l != from) l->CurrentLayerChanged(index);
}

// The table holds bare pointers and owns none, so a listener must be removed before it is
// destroyed. Null and a second registration are ignored.
void LayerTable::AddListener(LayerTableListener* listener) {
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void LayerTable::RemoveListener(const LayerTableListener* listener) {
  std::erase(listeners_, listener);
}

}  // namespace Cad
}  // namespace Tessaly
