// The main window's layer list as a view of the drawing's layer table.
#pragma once

#include "tessaly/store/layer_table.h"

namespace platform {
class ComboBox;
}

namespace Tessaly {
class LayerCombo : public Cad::LayerTableListener {
 public:
  // Shows the table as it stands and follows it from then on.
  explicit LayerCombo(platform::ComboBox* combo);
  ~LayerCombo() override;
  LayerCombo(const LayerCombo&) = delete;
  LayerCombo& operator=(const LayerCombo&) = delete;

  // The user's choice in the list, told to the table.
  void TellChoice();

  void LayerNamesReset() override;
  void LayerAppended(int index) override;
  // The list selects the layer as a selection by program does: its click runs.
  void CurrentLayerChanged(int index) override;

 private:
  platform::ComboBox* combo_;
};
}  // namespace Tessaly
