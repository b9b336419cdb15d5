// The property combos: their start and enabled states, the colour settings
// and colour roles, the dimension values read from the settings, the layer
// button's picture, layers found and selected by name, a picked item's
// properties shown, the property change applied and layers hidden by pick.
#pragma once

#include <QString>

#include <string>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Entries 1 .. 16 of the palette, the foreground and background by
// Color/BackColor ("White" exactly: black on white).
void ApplyPaletteDefaults();
void InitPropertyCombos();
void EnablePropertyCombos(bool enabled);
void SetPropertyCombosEnabled(bool enabled);
void ShowLayerButtonIcon();
// Selects the layer list's entry of that name (trailing blanks not counted
// on either side, so a stored 12-character name finds its entry), else the first.
void SelectLayerByName(const std::string& name);
// The 0-based entry of the layer list of that name, compared as above; -1 when none.
int LayerListIndexOf(const std::string& name);
// The 1-based layer whose name begins with the name without its trailing
// blanks; -1 for a blank name or when none does.
i16 FindLayer(const std::string& name);
// The text before its first two blanks in a row, without trailing blanks.
std::string CutAtDoubleSpace(const std::string& text);
// The saved colour and canvas colour into the palette, shown by the colour
// list and the palette's foreground and background.
void LoadColorSettings();
// A colour (a canvas colour) chosen by the program or the user: saved and
// shown; the canvas colour shows at once on an open drawing, redrawn.
void ChooseColor(const QString& name);
void ChooseBackColor(const QString& name);
void LoadDimensionSettings();
// The canvas background and the colour roles by the palette's canvas colour.
void ApplyBackColor();

// Sets the combos from entity index, or when that is 0 from text index;
// the current colour, line type and width follow what they show. Marks no
// change and writes no setting.
void ShowEntityProperties(i16 entity, i16 text);
// Applies the changed combos to the selection and ends the command.
void ApplyPropertyChange();

// Hide every layer but those of the picked entity and text (0: none), or
// hide just theirs; then redraw and end the command.
void HideOtherLayers(i16 entity, i16 text);
void HidePickedLayer(i16 entity, i16 text);

// Colour combo item (1-based) to ColorIndex: colour 8, the background, is not offered.
inline int ColorIndexOfItem(int item) { return item <= 7 ? item : item + 1; }
inline int ItemOfColorIndex(int index) { return index <= 7 ? index : index - 1; }

}  // namespace Cad
}  // namespace Tessaly
