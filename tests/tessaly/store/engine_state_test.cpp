// The one reset of the engine state: every group back to program start,
// with the views and the drawing window's state.
#include <gtest/gtest.h>

#include "tessaly/store/cad_state.h"

namespace Tessaly {
// Writes a value that differs from the default into members of the shared state groups, calls
// ResetEngineState once, then reads the same members back. The state is global and outlives a
// single test, so dirtying it first gives the reads their meaning: untouched defaults would pass
// even if the reset did nothing. Most members return to zero, an empty string or a None or Off
// state; the few with other defaults are checked by value.
TEST(EngineState, ResetBringsEveryGroupBackToProgramStart) {
  Cad::Cmd.DrawCmd = Cad::DrawCommand::KnownPoint;
  Cad::Cmd.EditCmd = Cad::EditCommand::Rotate;
  Cad::Cmd.CmdStep = 2;
  Cad::Cmd.PickMode = Cad::PickPhase::Move;
  Cad::Cmd.SheetPlaceState = Cad::PlaceState::Placed;
  Cad::Cmd.ActiveToolName = "frmFont";
  Cad::Cmd.ModeSnapshot.Prompt = "kept";
  Cad::Cmd.ModeSnapshot.DrawMode = platform::PenMode::Xor;
  // The value -1 sets every bit, so a flag the reset leaves alone cannot vanish in the OR that
  // checks the three together.
  Cad::Mode.GridMode = Cad::Mode.SnapMode = Cad::Mode.CrossMode = -1;
  Cad::Mode.SnapX = 5;
  Cad::Bands.RubberBand.X3 = 7;
  Cad::Bands.DimBandDrawn = -1;
  Cad::Bands.PickAspect = 0.5f;
  Cad::Pointer.SnapMarkOn = Cad::Pointer.EntityHoverOn = Cad::Pointer.TextHoverOn = -1;
  Cad::View.UnitsPerPixel = 3;
  Cad::View.PickOffset = 2;
  Cad::View.PanState = Cad::PanStep::Dragging;
  Cad::View.PanSavedPrompt = "before the pan";
  Cad::View.ZoomWinState = Cad::ZoomStep::SecondCorner;
  Cad::Changes.WidthChanged = Cad::Changes.PropChanged = -1;
  Cad::Palette.Colors[3] = Cad::Rgb(1, 2, 3);
  Cad::Palette.ColorRoles[0] = 1;
  Cad::Output.Redrawing = 1;
  Cad::Output.WmfMode = 5;
  Cad::DimStyle.DimFontName = "MS Gothic";
  Cad::DimStyle.ArrowSize = 4;
  Cad::ViewRects[2].X2 = 9;
  Cad::DrawWindowState = 0;

  Cad::ResetEngineState();

  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
  EXPECT_EQ(Cad::Cmd.PickMode, "");
  EXPECT_EQ(Cad::Cmd.SheetPlaceState, Cad::PlaceState::None);
  EXPECT_EQ(Cad::Cmd.ActiveToolName, "");
  EXPECT_EQ(Cad::Cmd.ModeSnapshot.Prompt, "");
  EXPECT_EQ(Cad::Cmd.ModeSnapshot.DrawMode, platform::PenMode::Copy);
  EXPECT_EQ(Cad::Mode.GridMode | Cad::Mode.SnapMode | Cad::Mode.CrossMode, 0);
  EXPECT_EQ(Cad::Mode.SnapX, 0);
  EXPECT_EQ(Cad::Bands.RubberBand.X3, 0);
  EXPECT_EQ(Cad::Bands.DimBandDrawn, 0);
  EXPECT_EQ(Cad::Bands.PickAspect, 0);
  EXPECT_EQ(Cad::Pointer.SnapMarkOn | Cad::Pointer.EntityHoverOn | Cad::Pointer.TextHoverOn, 0);
  EXPECT_EQ(Cad::View.UnitsPerPixel, 1);
  // A blanket zero fill would fail here: this offset starts at 16, the scale above at 1 and the
  // drawing window's state at 2.
  EXPECT_EQ(Cad::View.PickOffset, 16);
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  EXPECT_EQ(Cad::View.PanSavedPrompt, "");
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::Off);
  EXPECT_EQ(Cad::Changes.WidthChanged | Cad::Changes.PropChanged, 0);
  EXPECT_EQ(Cad::Palette.Colors[3], 0u);
  // Only element 0 was changed, from 8 to 1, but the whole table is compared, so a reset that
  // disturbs the other seven roles fails too.
  EXPECT_EQ(Cad::Palette.ColorRoles, (std::array<i16, 8>{8, 1, 3, 7, 2, 8, 2, 7}));
  EXPECT_EQ(Cad::Output.Redrawing, 0);
  EXPECT_EQ(Cad::Output.WmfMode, 0);
  EXPECT_EQ(Cad::DimStyle.DimFontName, "");
  EXPECT_EQ(Cad::DimStyle.ArrowSize, 0);
  EXPECT_EQ(Cad::ViewRects[2].X2, 0);
  EXPECT_EQ(Cad::DrawWindowState, 2);
}
}  // namespace Tessaly
