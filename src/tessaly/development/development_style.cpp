/*
 * Reads the drawing style, the unit and the decimals from the settings store into plain structs.
 * Nothing is cached: each call reads the store again, so a changed setting takes effect at the
 * next run. Colour positions and decimals are brought into range on the way in.
 */
#include "tessaly/development/development_style.h"

#include <algorithm>

#include "platform/settings.h"
#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

namespace {
std::string Text(const char* section, const char* key) { return platform::GetSetting(section, key).toStdString(); }
double Number(const char* section, const char* key) { return platform::GetSettingNumber(section, key); }
// The settings dialog offers 0 to 4 decimals; nothing else reaches the number texts.
i16 Decimals(const char* key) { return static_cast<i16>(std::clamp<int>(ToInt16(Number("Param", key)), 0, 4)); }
}  // namespace

// Positions 1 to 7 are the index itself and later ones skip index 8: 7 stays 7, 8 becomes 9 and 15
// becomes 16. Position 16 is outside the list and gives 0.
i16 ColorIndexOfPosition(double position) {
  const int p = ToInt16(position);
  if (p < 1 || p > 15) return 0;
  return static_cast<i16>(p <= 7 ? p : p + 1);
}

DevelopmentStyle ReadDrawSettings() {
  DevelopmentStyle s;
  s.NumProp = ToInt16(Number("Param", "NumProp"));
  s.RuleColor = ColorIndexOfPosition(Number("Color", "HelonKeisen"));
  s.AreaColor = ColorIndexOfPosition(Number("Color", "HelonArea"));
  s.OutlineColor = ColorIndexOfPosition(Number("Color", "Helon"));
  s.NumberColor = ColorIndexOfPosition(Number("Color", "HelonNo"));
  s.DimColor = ColorIndexOfPosition(Number("Color", "HelonDim"));
  s.TextSize = Number("Dialog", "DimText");
  s.AreaTextSize = static_cast<float>(Number("Dialog", "AreaText"));
  s.KnownPointLayer = Text("Layer", "HelonKititen");
  s.OutlineLayer = Text("Layer", "Helon");
  s.DimLayer = Text("Layer", "HelonDim");
  s.NumberLayer = Text("Layer", "HelonNo");
  s.RuleLayer = Text("Layer", "HelonKeisen");
  s.AreaLayer = Text("Layer", "HelonArea");
  s.KnownPointColor = Text("Color", "HelonKititen");
  s.DimFont = Text("Dimension", "FontName");
  return s;
}

UnitAndDecimals ReadUnitAndDecimals() {
  UnitAndDecimals u;
  // Any value other than 0 selects metres, and a factor of 1000 is also what
  // DevelopmentSession::Metres tests for.
  u.UnitFactor = Number("Dialog", "Unit") != 0 ? 1000.0 : 1.0;
  u.DimDecimals = Decimals("DimDecimal");
  u.AreaDecimals = Decimals("AreaDecimal");
  return u;
}

}  // namespace Helon
}  // namespace Tessaly
