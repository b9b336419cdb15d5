// The editor's main window as data: its menus, its three toolbars and the
// lists of its property combos. The editor builds its window from them and
// the tutorial launcher its still copy, so the two cannot drift apart.
#pragma once

#include <span>

namespace EditorWindow {

// What an item or button is at start; none of them set is an enabled,
// shown, uncheckable entry.
enum Flag : unsigned {
  Off = 1,        // disabled until a command enables it
  Checkable = 2,  // a menu item with a check mark
  Checked = 4,    // ... set at start
  Hidden = 8,     // kept for its place, never shown
};

// A null name is a separator.
struct MenuItem {
  const char* name;
  const char* caption;
  unsigned flags = 0;
  const char* shortcut = nullptr;

  bool Separator() const { return name == nullptr; }
  bool Enabled() const { return !(flags & Off); }
  bool Shown() const { return !(flags & Hidden); }
};

struct Menu {
  const char* name;
  const char* caption;
  std::span<const MenuItem> items;
};

enum class ButtonStyle { Plain, Group };

// A null key is a separator; a null tip is the key; the picture is the
// toolbar picture's key (the file name under Support\Toolbar without its
// ".png"), null for none.
struct Button {
  const char* key;
  const char* tip;
  const char* picture;
  ButtonStyle style = ButtonStyle::Plain;
  unsigned flags = 0;

  bool Separator() const { return key == nullptr; }
  const char* Tip() const { return tip ? tip : key; }
  bool Enabled() const { return !(flags & Off); }
  bool Shown() const { return !(flags & Hidden); }
};

// An entry of an image combo: its picture under Support and its text.
struct ListPicture {
  const char* file;
  const char* text;
};

// The menu bar's menus in their order.
std::span<const Menu> MenuBar();
// The canvas's right-button menu, never in the menu bar.
const Menu& CanvasMenu();

std::span<const Button> TopToolbar();
std::span<const Button> LeftToolbar();
std::span<const Button> RightToolbar();

std::span<const char* const> PaperSizes();
std::span<const char* const> Scales();
std::span<const ListPicture> ColourPictures();
std::span<const ListPicture> LineTypePictures();
std::span<const ListPicture> LineWidthPictures();

}  // namespace EditorWindow
