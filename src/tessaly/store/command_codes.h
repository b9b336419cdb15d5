// The codes of the editor's commands and of the steps of its picks and
// views; the numbers are the ones the command state has always held.
#pragma once

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// The drawing commands. 1 .. 9 are also their buttons on the drawing
// toolbar; the tools borrow the canvas with the known-point pick and the
// two placements, and the canvas answers the pick with Answered.
enum class DrawCommand : i16 {
  Answered = -1,
  None = 0,
  Line = 1,
  Rectangle = 2,
  Polyline = 3,
  Circle = 4,
  Arc = 5,
  Ellipse = 6,
  DimensionLine = 7,
  Dimension = 8,
  Arrow = 9,
  Text = 10,
  Leader = 11,
  KnownPoint = 21,
  AreaTablePlacement = 22,
  QuantitySheetPlacement = 23,
};

// The entity kind a figure command adds has the command's number.
constexpr i16 EntityKindOf(DrawCommand c) { return static_cast<i16>(c); }

// The editing commands; 1 .. 8 are also their buttons on the editing toolbar.
enum class EditCommand : i16 {
  None = 0,
  Delete = 1,
  Copy = 2,
  Move = 3,
  Rotate = 4,
  Trim = 5,
  Extend = 6,
  TextChange = 7,
  PropertyChange = 8,
  HideOtherLayers = 11,
  HidePickedLayer = 12,
};

// The editing commands that start by selecting items (not the text change,
// which picks one text, nor the layer picks).
constexpr bool SelectsItems(EditCommand c) {
  return c >= EditCommand::Delete && c <= EditCommand::PropertyChange && c != EditCommand::TextChange;
}

// A placement by click: waiting with no preview box on screen, waiting with
// it drawn, placed (the point in the rubber band), or none or cancelled.
enum class PlaceState : i16 { None = 0, Waiting = 1, Previewed = 2, Placed = 3 };

// The pan: armed by its command, then dragging while the button is held.
enum class PanStep : i16 { Off = 0, Armed = 1, Dragging = 2 };

// The zoom window: waiting for its first corner, then for the second.
enum class ZoomStep : i16 { Off = 0, FirstCorner = -1, SecondCorner = -2 };

// The phases of an editing command's pick, as PickMode holds them.
namespace PickPhase {
inline constexpr const char* Lines = "線の検索";        // entities and texts
inline constexpr const char* Text = "文字の選択";       // a text to change
inline constexpr const char* Move = "データの移動";     // base point and destination
inline constexpr const char* Object = "オブジェクトの選択";  // the figure to trim or extend
}  // namespace PickPhase

}  // namespace Cad
}  // namespace Tessaly
