// The editing engine's module-level state: current command, bands, modes,
// palette, views and the dimension and arrow values.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tessaly/store/command_codes.h"
#include "tessaly/store/records.h"
#include "tessaly/store/view_state.h"

// Current commands (see the command tables of the main window).
extern Cad::DrawCommand DrawCmd;
extern Cad::EditCommand EditCmd;
extern i16 CmdStep;
extern std::string PickMode;
extern Cad::PlaceState SheetPlaceState;
extern i16 GridMode, SnapMode, CrossMode;  // -1 on
extern i16 ToolBusy;
extern std::string ActiveToolName;

namespace Cad {

struct Band {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
};
extern Band RubberBand;

extern i16 LineBandOn, BoxBandOn, CircleBandOn, ArcBandOn, EllipseBandOn, DimBandOn, DimBandDrawn,
    WindowBandOn, DragBandOn;
extern float BandRadius, BandAspect, PickRadius, PickAspect;
extern i16 PolyStart, PolySegNo;
extern PanStep PanState;
extern ZoomStep ZoomWinState;
extern i16 SnapMarkOn, MouseInCanvas, WheelBusy;
extern i16 PropChanged, LayerChanged, ColorChanged, LineTypeChanged, WidthChanged;
extern i16 ReleasedButton;
extern float PanStartX, PanStartY;
extern float SnapX, SnapY, GridX, GridY;

// Palette: RGB values with red in the low byte, by ColorIndex 1 .. 16 (entry 0 unused).
extern std::array<std::uint32_t, 17> Colors;
// Colour indexes by role: 0 background, 1 foreground, 2 snap marker,
// 4 dimension band, 6 hover.
extern std::array<i16, 8> ColorRoles;

// ViewRects and DrawWindowState live with the store (view_state.h): the
// drawing file keeps them.
extern float UnitsPerPixel;
extern float PickOffset;
extern float PreviewUnitsPerPixel;
extern i16 Redrawing;
extern i16 WmfMode;

extern i16 DimFontBold, DimFontItalic;
extern std::string DimFontName;
extern float DimFontSize, DimArrowSize, DimAddline;
extern i16 DimDigit;
extern i16 ArrowType;
extern float ArrowSize;

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// Back to program start (tests).
void ResetEngineState();

}  // namespace Cad
