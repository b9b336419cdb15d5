// The main window's layer list as the DXF import and export reach it: the
// number of its items and a name appended at its end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Cad {

// The shell points both at frmMain.cmbLayer: `count` answers its item count
// (item k stands for Cad::Layers entry k), `append` adds one item at the end
// without selecting it. Until then a list of names held here stands in.
struct LayerListHooks {
  std::function<int()> count;
  std::function<void(const std::string& name)> append;
};
extern LayerListHooks LayerList;

// The stand-in list with these items (tests, window-less runs).
void UseStandInLayerList(std::vector<std::string> items = {});
const std::vector<std::string>& StandInLayerItems();

// The item count, 0 when no hook answers, never above the layer table.
int LayerListCount();

}  // namespace Cad
