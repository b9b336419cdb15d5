// The still copy of the editor's main window as text: its menus, toolbar
// buttons and their pictures, with the tutorial each of them starts.
#pragma once

#include <vector>

#include "vazara/tutorial_players.h"

namespace Vazara {
// A null name is a separator.
struct MenuItemEntry {
  const char* name;
  const char* caption;
  Tutorial tutorial;
  bool enabled = true;
  const char* shortcut = nullptr;
};

struct MenuEntry {
  const char* name;
  const char* caption;
  std::vector<MenuItemEntry> items;
};

// A null key is a separator; the picture is a file of Support\Toolbar
// without its ".png".
struct ButtonEntry {
  const char* key;
  const char* tip;
  const char* picture;
  Tutorial tutorial;
  bool visible = true;
};

const std::vector<MenuEntry>& MirrorMenus();
const std::vector<ButtonEntry>& TopToolbarButtons();
const std::vector<ButtonEntry>& LeftToolbarButtons();
const std::vector<ButtonEntry>& RightToolbarButtons();
}  // namespace Vazara
