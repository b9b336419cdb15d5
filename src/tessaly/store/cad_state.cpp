#include "tessaly/store/cad_state.h"

Cad::DrawCommand DrawCmd = Cad::DrawCommand::None;
Cad::EditCommand EditCmd = Cad::EditCommand::None;
i16 CmdStep = 0;
std::string PickMode;
Cad::PlaceState SheetPlaceState = Cad::PlaceState::None;
i16 GridMode = 0, SnapMode = 0, CrossMode = 0;
i16 ToolBusy = 0;
std::string ActiveToolName;

namespace Cad {

Band RubberBand;
i16 LineBandOn = 0, BoxBandOn = 0, CircleBandOn = 0, ArcBandOn = 0, EllipseBandOn = 0, DimBandOn = 0,
    DimBandDrawn = 0, WindowBandOn = 0, DragBandOn = 0;
float BandRadius = 0, BandAspect = 0, PickRadius = 0, PickAspect = 0;
i16 PolyStart = 0, PolySegNo = 0;
PanStep PanState = PanStep::Off;
ZoomStep ZoomWinState = ZoomStep::Off;
i16 SnapMarkOn = 0, MouseInCanvas = 0, WheelBusy = 0;
i16 PropChanged = 0, LayerChanged = 0, ColorChanged = 0, LineTypeChanged = 0, WidthChanged = 0;
i16 ReleasedButton = 0;
float PanStartX = 0, PanStartY = 0;
float SnapX = 0, SnapY = 0, GridX = 0, GridY = 0;

std::array<std::uint32_t, 17> Colors{};
std::array<i16, 8> ColorRoles{8, 1, 3, 7, 2, 8, 2, 7};
float UnitsPerPixel = 1;
float PickOffset = 16;
float PreviewUnitsPerPixel = 1;
i16 Redrawing = 0;
i16 WmfMode = 0;

i16 DimFontBold = 0, DimFontItalic = 0;
std::string DimFontName;
float DimFontSize = 0, DimArrowSize = 0, DimAddline = 0;
i16 DimDigit = 0;
i16 ArrowType = 0;
float ArrowSize = 0;

void ResetEngineState() {
  DrawCmd = DrawCommand::None;
  EditCmd = EditCommand::None;
  CmdStep = 0;
  SheetPlaceState = PlaceState::None;
  PickMode.clear();
  GridMode = SnapMode = CrossMode = 0;
  ToolBusy = 0;
  ActiveToolName.clear();
  RubberBand = Band{};
  LineBandOn = BoxBandOn = CircleBandOn = ArcBandOn = EllipseBandOn = DimBandOn = DimBandDrawn = 0;
  WindowBandOn = DragBandOn = 0;
  BandRadius = BandAspect = PickRadius = PickAspect = 0;
  PolyStart = PolySegNo = 0;
  PanState = PanStep::Off;
  ZoomWinState = ZoomStep::Off;
  SnapMarkOn = MouseInCanvas = WheelBusy = 0;
  PropChanged = LayerChanged = ColorChanged = LineTypeChanged = WidthChanged = 0;
  ReleasedButton = 0;
  PanStartX = PanStartY = 0;
  SnapX = SnapY = GridX = GridY = 0;
  Colors.fill(0);
  ColorRoles = {8, 1, 3, 7, 2, 8, 2, 7};
  ViewRects.fill(ViewRect{});
  UnitsPerPixel = 1;
  PickOffset = 16;
  PreviewUnitsPerPixel = 1;
  Redrawing = 0;
  DrawWindowState = 2;
  WmfMode = 0;
  DimFontBold = DimFontItalic = 0;
  DimFontName.clear();
  DimFontSize = DimArrowSize = DimAddline = 0;
  DimDigit = 0;
  ArrowType = 0;
  ArrowSize = 0;
}

}  // namespace Cad
