/*
 * Keeps a combo box in step with the drawing's layer table: the constructor registers as a
 * listener and fills the list, later table changes arrive as callbacks, and the user's choice goes
 * back through Activate.
 */
#include "tessaly/shell/layer_combo.h"

#include <QSignalBlocker>
#include <QStringList>

#include "platform/list_controls.h"

namespace Tessaly {
LayerCombo::LayerCombo(platform::ComboBox* combo) : combo_(combo) {
  Cad::DrawingLayers.AddListener(this);
  LayerNamesReset();
}

LayerCombo::~LayerCombo() { Cad::DrawingLayers.RemoveListener(this); }

void LayerCombo::TellChoice() { Cad::DrawingLayers.Activate(combo_->ListIndex(), this); }

void LayerCombo::LayerNamesReset() {
  // The names go in at once; the table's current one is selected after, once.
  QStringList items;
  items.reserve(qsizetype(Cad::DrawingLayers.Count()));
  for (const std::string& n : Cad::DrawingLayers.Names()) items.push_back(QString::fromStdString(n));
  // Signals stay blocked until return, so clearing and refilling emit no index change while the
  // list is partial.
  const QSignalBlocker quiet(combo_);
  combo_->clear();
  combo_->addItems(items);
}

void LayerCombo::LayerAppended(int index) {
  const QSignalBlocker quiet(combo_);
  combo_->addItem(QString::fromStdString(Cad::DrawingLayers.Name(index)));
}

void LayerCombo::CurrentLayerChanged(int index) { combo_->SetListIndex(index); }
}  // namespace Tessaly
