// The view gestures of the canvas: zoom window, centre click, middle-button
// pan on its 500 ms timer, middle double-click and the wheel.
#include <gtest/gtest.h>

#include "tessaly/shell/command_menus.h"
#include "tessaly/engine/commands.h"
#include "drawing_canvas_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "store_entities.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

class CanvasViewTest : public DrawingCanvasTest {
 protected:
  void StartZoomWindow() {
    Cad::SaveRestoreMode("SET");
    Cad::BeginZoomWindow();
    Cad::View.ZoomWinState = Cad::ZoomStep::FirstCorner;
  }
  const ViewRect& View() const { return Cad::ViewRects[5]; }
};

TEST_F(CanvasViewTest, ZoomWindowInEitherCornerOrderGivesTheSameView) {
  StartZoomWindow();
  Click(200, 50);
  EXPECT_EQ(MainForm->lblMsg->text(), "'拡大'  もう一方のｺｰﾅｰを指示して下さい。");
  Click(100, 100);
  const ViewRect first = View();
  Cad::SetView(0, 0, 400, 300);
  StartZoomWindow();
  Click(100, 100);
  Click(200, 50);
  EXPECT_FLOAT_EQ(View().X1, first.X1);
  EXPECT_FLOAT_EQ(View().Y2, first.Y2);
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::Off);
}

TEST_F(CanvasViewTest, TinyZoomWindowIsRefusedAndTheCommandGoesOn) {
  StartDrawCommand(Cad::DrawCommand::Line);
  const ViewRect before = View();
  StartZoomWindow();
  Click(10, 10);
  env.boxes->Expect("これ以上は'拡大'できません。", platform::mb::OK, "範囲拡大");
  Click(10.3f, 10.4f);  // 0.5 apart
  EXPECT_FLOAT_EQ(View().X2, before.X2);
  EXPECT_EQ(MainForm->lblMsg->text(), "'直線'  始点を指示して下さい。");
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);
}

TEST_F(CanvasViewTest, MiddleButtonPansOnlyAfter500ms) {
  DrawForm->Form_MouseDown(4, 0, 100, 100);
  env.clock->Advance(499);
  DrawForm->Form_MouseUp(4, 0, 100, 100);
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  EXPECT_EQ(Cad::Pointer.ReleasedButton, 4);

  DrawForm->Form_MouseDown(4, 0, 100, 100);
  env.clock->Advance(500);
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Armed);
  EXPECT_EQ(MainForm->lblMsg->text(), "'画面移動'  マウスの中央ボタンを押したまま指示して下さい。");
  // The canvas works in pixels during the pan: drag 40 pixels right.
  const float left = Cad::ViewRects[3].X1;
  DrawForm->Form_MouseMove(4, 0, 300, 200);
  DrawForm->Form_MouseMove(4, 0, 340, 200);
  DrawForm->Form_MouseUp(4, 0, 340, 200);
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  EXPECT_NEAR(View().X1, left - 40 * 0.5f, 1e-3);  // 0.5 world units a pixel
}

TEST_F(CanvasViewTest, MiddleDoubleClickFitsTheFigures) {
  AddTestEntity(EntityKind::Line, 100, 100, 140, 130);
  Cad::Pointer.ReleasedButton = 4;
  DrawForm->Form_DblClick();
  EXPECT_FALSE(DrawForm->TimerMouseDown.Enabled());
  EXPECT_LE(View().X1, 100);
  EXPECT_GE(View().X2, 140);
  EXPECT_LT(View().X2 - View().X1, 100);
}

TEST_F(CanvasViewTest, WheelZoomsByNotchesAndGathersSmallSteps) {
  Cad::SetView(0, 0, 4000, 3000);  // well inside the zoom limits of an A3 sheet at 1/100
  DrawForm->Form_MouseMove(0, 0, 2000, 1500);
  const float width = View().X2 - View().X1;
  DrawForm->Wheel(60);
  EXPECT_FLOAT_EQ(View().X2 - View().X1, width);  // half a notch: nothing yet
  DrawForm->Wheel(60);
  EXPECT_NEAR(View().X2 - View().X1, width / 1.3f, 0.5);
  DrawForm->Wheel(-120);
  EXPECT_NEAR(View().X2 - View().X1, width, 0.5);
  // Off the canvas, or while the middle button is held, the wheel does nothing.
  Cad::Pointer.MouseInCanvas = 0;
  DrawForm->Wheel(120);
  EXPECT_NEAR(View().X2 - View().X1, width, 0.5);
}

TEST_F(CanvasViewTest, CentreModeActsForOneClick) {
  MainForm->tbToolBar->SetPressed(26, true);
  Click(300, 200);
  EXPECT_NEAR((View().X1 + View().X2) / 2, 300, 0.01);
  EXPECT_FALSE(MainForm->tbToolBar->Pressed(26));
}

}  // namespace
}  // namespace Tessaly
