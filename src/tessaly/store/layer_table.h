// The drawing's layer table as its lists show it: the names, their count
// and the current layer, with the windows that show them told of each change.
#pragma once

#include <string>
#include <vector>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// A window showing the table (the main window's layer list). It is told
// after the table has changed and reads what it shows from the table.
class LayerTableListener {
 public:
  virtual ~LayerTableListener() = default;
  // Every name replaced (a drawing opened, the layer list file read).
  virtual void LayerNamesReset() = 0;
  // One name added at the end (a DXF import); the current layer stays.
  virtual void LayerAppended(int index) = 0;
  // A layer made current, by the program or by the user; told even when it
  // was current already, as a list selected by the program raises its click.
  virtual void CurrentLayerChanged(int index) = 0;
};

// The current layer for new entities and texts: its name and its 0-based
// position in the table; with an empty table the first layer (name "",
// position 0).
struct CurrentLayer {
  std::string name;
  i16 listIndex = 0;
};

// Position k of the table stands for Cad::Layers entry k + 1.
class LayerTable {
 public:
  int Count() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& Names() const { return names_; }
  // "" outside the table.
  const std::string& Name(int index) const;
  // -1 while the table is empty.
  int CurrentIndex() const { return current_; }
  CurrentLayer Current() const;
  // The 0-based position of the name, trailing blanks not counted on either
  // side (a stored 12-character name finds its entry); -1 when none.
  int IndexOf(const std::string& name) const;

  // The names (at most MaxLayers) replace the table; `current` becomes the
  // current layer, or the first where the table has no such position.
  void Reset(std::vector<std::string> names, int current = 0);
  // Adds a name at the end; false, with nothing changed, when the table is
  // full. An empty table's first name becomes current, as its list shows it.
  bool Append(const std::string& name);
  // Makes the layer current and tells every listener but `from` (the list
  // that made the choice). An index outside the table changes nothing.
  void Activate(int index, const LayerTableListener* from = nullptr);

  void AddListener(LayerTableListener* listener);
  void RemoveListener(const LayerTableListener* listener);

 private:
  std::vector<std::string> names_;
  int current_ = -1;
  std::vector<LayerTableListener*> listeners_;
};

// The open drawing's layer table.
extern LayerTable DrawingLayers;

}  // namespace Cad
}  // namespace Tessaly
