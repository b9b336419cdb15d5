// The property combos' start state, the colour settings, the layer button's
// picture and the dimension values read from the settings.
#pragma once

#include <string>

namespace Cad {

// Entries 1 .. 16 of the palette, the foreground and background by
// Color/BackColor ("White" exactly: black on white).
void ApplyPaletteDefaults();
void InitPropertyCombos();
void EnablePropertyCombos(bool enabled);
void SetPropertyCombosEnabled(bool enabled);
void ShowLayerButtonIcon();
void SelectLayerByName(const std::string& name);
void LoadColorSettings();
void LoadDimensionSettings();
// The canvas background and the colour roles by Color/BackColor.
void ApplyBackColor();
// Applies the changed combos to the selection and ends the command.
void ApplyPropertyChange();

// Colour combo item (1-based) to ColorIndex: colour 8, the background, is not offered.
inline int ColorIndexOfItem(int item) { return item <= 7 ? item : item + 1; }
inline int ItemOfColorIndex(int index) { return index <= 7 ? index : index - 1; }

}  // namespace Cad
