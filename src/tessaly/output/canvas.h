// The drawing on the canvas: full redraw, single entities, grid, selection
// highlight, deletion of marked items and the result of a trim.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

void RedrawAll();
void DrawEntity(i16 index, i16 colorIndex, i16 persist, const std::string& style);
void DrawGrid(i16 colorIndex);
void DrawKnownPointArrow(i16 colorIndex);
// Reads the development tool's two known points; set while that tool is open.
extern std::function<bool(float&, float&, float&, float&)> KnownPointSource;
void DrawSelection(i16 colorIndex, const std::string& style);
// The selection drawn in passes one after the other, each over all of it:
// a colour (-1 each entity's own) and a style ("点線" dotted at width 1,
// else each entity's own line type and width).
struct SelectionPass {
  i16 colorIndex;
  std::string style;
};
void DrawSelectionPasses(std::initializer_list<SelectionPass> passes);

void DeleteEntities(i16 first, i16 last);
void DeleteTexts(i16 first, i16 last);
void ClearSelection();
// False (and nothing changed) when a piece would not fit the store.
bool ApplyTrimResult(i16 mode, i16 index, float x1, float y1, float x2, float y2, float x3, float y3);

}  // namespace Cad
}  // namespace Tessaly
