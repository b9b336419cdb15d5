/*
 * Keeps the property lists, the palette and the saved settings in step. Colour names are read from
 * the settings into Palette, and from there they select the list entry, the current colour and the
 * foreground and background entries. A new choice is saved first and then follows the same path,
 * with a full redraw when the canvas colour changes on an open drawing. Layer lookups go through
 * DrawingLayers or the Layers table, and the dimension values are read straight into DimStyle.
 */
#include "tessaly/engine/property_combos.h"

#include <QFile>
#include <QIcon>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "common/app_path.h"
#include "platform/app_paths.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// Any name other than exactly "White" gives a black canvas.
bool WhiteCanvas() { return Palette.BackColorName == "White"; }

// A setting's number rounded to a whole 16-bit value (halves to even),
// held at the ends of the range.
i16 WholeSetting(const QString& section, const QString& key) {
  // NaN is tested apart because clamp would let it through and its conversion to an integer is
  // undefined. A setting of 40000 becomes 32767.
  const double v = std::nearbyint(platform::GetSettingNumber(section, key));
  return std::isnan(v) ? 0 : static_cast<i16>(std::clamp(v, -32768.0, 32767.0));
}

// Finds the palette's colour by its name in the list. Without a match both the list and CurColor
// stay as they were.
void SelectCurrentColor(bool setCurrent) {
  const QString wanted = QString::fromStdString(Palette.ColorName);
  CanvasUi& ui = Ui();
  for (int item = 1; item <= ui.ListCount(PropertyList::Color); ++item) {
    if (ui.ListItem(PropertyList::Color, item - 1) == wanted) {
      ui.SetListIndex(PropertyList::Color, item - 1);
      // Items skip the background colour, so item 7 is colour 7 but item 8 is colour 9.
      if (setCurrent) CurColor = static_cast<i16>(ColorIndexOfItem(item));
      return;
    }
  }
}

void SetForegroundAndBackground() {
  const bool white = WhiteCanvas();
  Palette.Colors[1] = white ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
  Palette.Colors[8] = white ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
}

}  // namespace

// The colour and the canvas colour the user last chose, as saved.
void ReadColorSettings() {
  Palette.ColorName = platform::GetSetting("Scale", "Color").toStdString();
  Palette.BackColorName = platform::GetSetting("Color", "BackColor").toStdString();
}

void ShowCurrentColors() {
  // Without a main window the list is left out, yet the palette is still set for drawing.
  if (Ui().MainWindow()) SelectCurrentColor(true);
  SetForegroundAndBackground();
}

void ApplyPaletteDefaults() {
  ReadColorSettings();
  SetForegroundAndBackground();
  for (int k = 2; k <= 16; ++k)
    if (k != 8) Palette.Colors[std::size_t(k)] = FixedPaletteColor(k);
}

void InitPropertyCombos() {
  CanvasUi& ui = Ui();
  if (!ui.MainWindow()) return;
  for (PropertyList list : {PropertyList::Color, PropertyList::LineType, PropertyList::LineWidth}) ui.FocusList(list);
  ui.FocusLayerButton();
  ui.EnableLayerButton(false);
  for (PropertyList list : {PropertyList::Color, PropertyList::LineType, PropertyList::LineWidth})
    ui.SetListEnabled(list, false);
  ReadColorSettings();
  // Shows the saved colour in the list without changing CurColor.
  SelectCurrentColor(false);
}

void EnablePropertyCombos(bool enabled) {
  if (!Ui().MainWindow()) return;
  Ui().SetListEnabled(PropertyList::PaperSize, enabled);
  Ui().SetListEnabled(PropertyList::Scale, enabled);
  // The property lists are locked only when enabled is false during a polyline; with false and any
  // other command they stay usable. Paper size and scale follow the flag alone.
  SetPropertyCombosEnabled(!(enabled == false && Cmd.DrawCmd == DrawCommand::Polyline));
}

void SetPropertyCombosEnabled(bool enabled) {
  for (PropertyList list : {PropertyList::Layer, PropertyList::Color, PropertyList::LineType, PropertyList::LineWidth})
    Ui().SetListEnabled(list, enabled);
}

void ShowLayerButtonIcon() {
  if (!Ui().MainWindow()) return;
  const int layer = DrawingLayers.CurrentIndex() + 1;
  // A number outside 1 to MaxLayers counts as visible, and testing it first keeps it from indexing
  // Layers.
  const bool visible = layer < 1 || layer > MaxLayers || Layers[layer].Visible != 0;
  const QString path =
      platform::ResolvePath(QString::fromStdString(AppPath) + (visible ? "Support\\LyrOn.ico" : "Support\\LyrOff.ico"));
  // A missing picture file gives an empty icon, but the visibility state is still passed on.
  Ui().ShowLayerVisibility(QFile::exists(path) ? QIcon(path) : QIcon(), visible);
}

int LayerListIndexOf(const std::string& name) { return DrawingLayers.IndexOf(name); }

void SelectLayerByName(const std::string& name) {
  const int i = DrawingLayers.IndexOf(name);
  DrawingLayers.Activate(i >= 0 ? i : 0);
}

i16 FindLayer(const std::string& name) {
  const std::size_t end = name.find_last_not_of(' ');
  // A blank name must stop here, since an empty prefix would match the first layer.
  if (end == std::string::npos) return -1;
  const std::string wanted = name.substr(0, end + 1);
  const int count = std::min(DrawingLayers.Count(), MaxLayers);
  for (int i = 1; i <= count; ++i)
    if (Layers[std::size_t(i)].Name.str().starts_with(wanted)) return static_cast<i16>(i);
  return -1;
}

std::string CutAtDoubleSpace(const std::string& text) {
  // "AB  CD" gives "AB". Without a double blank, find returns npos and the whole text is kept for
  // trimming.
  std::string s = text.substr(0, text.find("  "));
  const std::size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

void LoadColorSettings() {
  ReadColorSettings();
  ShowCurrentColors();
}

void ChooseColor(const QString& name) {
  platform::SaveSetting("Scale", "Color", name);
  Palette.ColorName = name.toStdString();
  ShowCurrentColors();
}

void ChooseBackColor(const QString& name) {
  platform::SaveSetting("Color", "BackColor", name);
  Palette.BackColorName = name.toStdString();
  // With no drawing open, the choice is only saved and noted in the palette.
  if (!Ui().DrawingOpen()) return;
  ApplyBackColor();
  ShowCurrentColors();
  // Comes last because the redraw needs both the new roles and the new foreground and background.
  RedrawAll();
}

void ApplyBackColor() {
  const bool white = WhiteCanvas();
  if (platform::Surface* canvas = Ui().Canvas()) {
    canvas->BackColor = white ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    Ui().CanvasWindow()->update();
  }
  // Role 0 is entry 8, the background, on both canvases; erasing an item paints with that role.
  Palette.ColorRoles = white ? std::array<i16, 8>{8, 1, 3, 7, 2, 8, 2, 7} : std::array<i16, 8>{8, 1, 6, 7, 7, 1, 2, 7};
}

void LoadDimensionSettings() {
  using platform::GetSetting;
  using platform::GetSettingBool;
  using platform::GetSettingNumber;
  // A bold or italic key that holds no Boolean text reads as off.
  DimStyle.DimFontBold = GetSettingBool("Dimension", "FontBold") ? -1 : 0;
  DimStyle.DimFontItalic = GetSettingBool("Dimension", "FontItalic") ? -1 : 0;
  DimStyle.DimFontSize = static_cast<float>(GetSettingNumber("Dimension", "FontSize"));
  DimStyle.DimFontName = GetSetting("Dimension", "FontName").toStdString();
  DimStyle.DimArrowSize = static_cast<float>(GetSettingNumber("Dimension", "ArrowSize"));
  DimStyle.DimAddline = static_cast<float>(GetSettingNumber("Dimension", "Addline"));
  DimStyle.DimDigit = WholeSetting("Dimension", "Digit");
  // ArrowSize exists in both sections: the one under Dimension fills DimArrowSize, this one
  // ArrowSize.
  DimStyle.ArrowSize = static_cast<float>(GetSettingNumber("Dialog", "ArrowSize"));
  DimStyle.ArrowType = WholeSetting("Dialog", "ArrowType");
}

}  // namespace Cad
}  // namespace Tessaly
