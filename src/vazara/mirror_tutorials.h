// What the still copy takes of the editor's window and the tutorial each
// control starts: the editor's menu items by name, its toolbar buttons by
// key as the menu item they stand for. The captions, keys, tips and
// pictures are the editor's own tables.
#pragma once

#include <span>
#include <string_view>

#include "vazara/tutorial_players.h"

namespace Vazara {
struct CopiedItem {
  const char* name;
  Tutorial tutorial;
  bool enabled = true;
  // Whether the copy shows the editor's shortcut beside the caption.
  bool shortcut = false;
};

struct CopiedButton {
  const char* key;
  const char* item;
};

// The copy's row of a menu item of the editor; null for an item the copy
// leaves out.
const CopiedItem* FindCopiedItem(std::string_view name);
// The menu item a button of the toolbar stands for; null for a button the
// copy keeps hidden.
const CopiedItem* FindButtonItem(std::span<const CopiedButton> toolbar, std::string_view key);

std::span<const CopiedButton> TopButtonItems();
std::span<const CopiedButton> LeftButtonItems();
std::span<const CopiedButton> RightButtonItems();
}  // namespace Vazara
