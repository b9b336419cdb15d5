// The editing engine's module-level state, grouped by what it serves: the
// running command, the drawing aids, the rubber bands, the pointer, the view
// scale and its pan and zoom window, the property changes, the palette, the
// output in progress and the dimension and arrow style.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/records.h"
#include "platform/surface.h"
#include "tessaly/store/command_codes.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

struct Band {
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
};

// What SaveRestoreMode keeps around a view change, and the snap marker's position.
struct ModeSnapshotRecord {
  float MarkX = 0, MarkY = 0;
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Prompt;
  bool AutoRedraw = false;
  int DrawMode = platform::PenMode::Copy;
};

// The current command (see the command tables of the main window), the
// polyline being drawn and the tool window that borrows the canvas.
struct CommandState {
  DrawCommand DrawCmd = DrawCommand::None;
  EditCommand EditCmd = EditCommand::None;
  i16 CmdStep = 0;
  std::string PickMode;
  PlaceState SheetPlaceState = PlaceState::None;
  // The marked entities and texts of the editing command, as lblSelectNum shows them.
  long SelectNum = 0;
  i16 PolyStart = 0, PolySegNo = 0;
  i16 ToolBusy = 0;
  std::string ActiveToolName;
  ModeSnapshotRecord ModeSnapshot;
};
extern CommandState Cmd;

// The drawing aids of the property bar (-1 on) and the grid and snap steps.
struct Modes {
  i16 GridMode = 0, SnapMode = 0, CrossMode = 0;
  float SnapX = 0, SnapY = 0, GridX = 0, GridY = 0;
};
extern Modes Mode;

// The view modes and the trim and extend commands that their menu items
// show checked: the engine holds them, the menu only shows them.
struct ModeChecks {
  bool Zoom = false, Center = false, Move = false, LyrOff1 = false, LyrOff2 = false, Trim = false, Extend = false;
};
extern ModeChecks Checks;

// The rubber bands: the picked points, the XOR figures on screen and the
// radius and aspect of the circle or ellipse band.
struct BandState {
  Band RubberBand;
  i16 LineBandOn = 0, BoxBandOn = 0, CircleBandOn = 0, ArcBandOn = 0, EllipseBandOn = 0, DimBandOn = 0,
      DimBandDrawn = 0, WindowBandOn = 0, DragBandOn = 0;
  float BandRadius = 0, BandAspect = 0, PickRadius = 0, PickAspect = 0;
};
extern BandState Bands;

// The pointer on the canvas: the snap marker, the hover highlights (-1 while
// an entity or a text shows in the hover colour), the wheel and the buttons.
struct PointerState {
  i16 SnapMarkOn = 0, MouseInCanvas = 0, WheelBusy = 0, ReleasedButton = 0;
  i16 EntityHoverOn = 0, TextHoverOn = 0;
};
extern PointerState Pointer;

// World units per pixel of the canvas and the open dialog's preview, the
// pick offset, the paper size and scale chosen on the property bar (as its
// lists name them), and the pan and zoom window in progress. ViewRects and
// DrawWindowState live with the store (view_state.h): the drawing file keeps them.
struct ViewScale {
  std::string PaperSize, Scale;
  float UnitsPerPixel = 1;
  float PickOffset = 16;
  float PreviewUnitsPerPixel = 1;
  PanStep PanState = PanStep::Off;
  float PanStartX = 0, PanStartY = 0;
  // The prompt before a pan, shown again when it ends.
  std::string PanSavedPrompt;
  ZoomStep ZoomWinState = ZoomStep::Off;
};
extern ViewScale View;

// The property change command: a change made, and which properties.
struct ChangeFlags {
  i16 PropChanged = 0, LayerChanged = 0, ColorChanged = 0, LineTypeChanged = 0, WidthChanged = 0;
};
extern ChangeFlags Changes;

// Palette: RGB values with red in the low byte, by ColorIndex 1 .. 16
// (entry 0 unused), and colour indexes by role: 0 background, 1 foreground,
// 2 snap marker, 4 dimension band, 6 hover.
// The names of the current colour and of the canvas colour ("White" for
// the white canvas) are the ones Scale/Color and Color/BackColor keep.
struct PaletteState {
  std::array<std::uint32_t, 17> Colors{};
  std::array<i16, 8> ColorRoles{8, 1, 3, 7, 2, 8, 2, 7};
  std::string ColorName;
  std::string BackColorName;
};
extern PaletteState Palette;

// A full redraw running, and the purpose of the metafile recording.
struct OutputState {
  i16 Redrawing = 0;
  i16 WmfMode = 0;
};
extern OutputState Output;

// The dimension style and the arrow of the settings dialogs.
struct DimensionStyle {
  i16 DimFontBold = 0, DimFontItalic = 0;
  std::string DimFontName;
  float DimFontSize = 0, DimArrowSize = 0, DimAddline = 0;
  i16 DimDigit = 0;
  i16 ArrowType = 0;
  float ArrowSize = 0;
};
extern DimensionStyle DimStyle;

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// The palette entries that no setting changes: every ColorIndex from 2 to 16
// but 8; 0 for the foreground 1 and the background 8, which the canvas
// colour decides.
std::uint32_t FixedPaletteColor(int colorIndex);

// Every group above, the views and the window state back to program start (tests).
void ResetEngineState();

}  // namespace Cad
}  // namespace Tessaly
