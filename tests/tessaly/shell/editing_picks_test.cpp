// The editing commands driven by the canvas's clicks: picking, windows,
// the right button, copy, move, rotate and the trim's edge marks.
#include <gtest/gtest.h>

#include "tessaly/engine/commands.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/command_menus.h"
#include "drawing_canvas_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "store_entities.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

class EditingPicksTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();  // the pick point lies 8 units right of and below the cursor
    line = AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
    circle = AddTestEntity(EntityKind::Circle, 300, 200, 20, 0);
    Cad::RedrawAll();
  }
  // A click whose pick point (16 pixels right and below) lands on (x, y).
  void PickAt(float x, float y, int button = 1) {
    const float px = x - Cad::View.PickOffset, py = y + Cad::View.PickOffset;
    DrawForm->Form_MouseMove(0, 0, px, py);
    DrawForm->Form_MouseDown(button, 0, px, py);
    DrawForm->Form_MouseUp(button, 0, px, py);
  }
  using DrawingCanvasTest::Click;
  void Click(float x, float y, int button) {
    DrawForm->Form_MouseMove(0, 0, x, y);
    DrawForm->Form_MouseDown(button, 0, x, y);
    DrawForm->Form_MouseUp(button, 0, x, y);
  }
  QString Count() const { return MainForm->lblSelectNum->text(); }
  int line = 0, circle = 0;
};

TEST_F(EditingPicksTest, ClickSelectsAndDeselectsAndEnterDeletes) {
  StartEditCommand(Cad::EditCommand::Delete);
  PickAt(150, 100);
  EXPECT_EQ(Cad::EntityFlags[line], "1");
  EXPECT_EQ(Count(), "1");
  EXPECT_EQ(MainForm->lblMsg->text(), "'削除'  データを選択して下さい。  [消去：Entreキー/Deleteキー/右クリック]");
  PickAt(150, 100);
  EXPECT_EQ(Cad::EntityFlags[line], "");
  EXPECT_EQ(Count(), "0");
  PickAt(150, 100);
  DrawForm->Form_KeyDown(13);
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Circle);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::Delete);  // the command stays
}

// The count is the engine's: the label only shows it, and what the label
// happens to read decides nothing.
TEST_F(EditingPicksTest, TheSelectionCountIsTheModelsAndTheLabelShowsIt) {
  StartEditCommand(Cad::EditCommand::Copy);
  PickAt(150, 100);
  PickAt(320, 200);
  EXPECT_EQ(Cad::Cmd.SelectNum, 2);
  EXPECT_EQ(Count(), "2");
  MainForm->lblSelectNum->setText("0");
  PickAt(150, 100, 2);  // a right click with a selection goes on to the base point
  EXPECT_EQ(Cad::Cmd.PickMode, Cad::PickPhase::Move);
  Cad::EndEditCommand();
  EXPECT_EQ(Cad::Cmd.SelectNum, 0);
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(MainForm->lblSelectNum->isHidden());
}

TEST_F(EditingPicksTest, RightClickWithNothingSelectedDeletesTheObjectUnderTheCursor) {
  StartEditCommand(Cad::EditCommand::Delete);
  PickAt(320, 200, 2);
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Line);
  EXPECT_EQ(Count(), "0");
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::Delete);
}

TEST_F(EditingPicksTest, WindowSelectsWhatLiesInsideIt) {
  StartEditCommand(Cad::EditCommand::Copy);
  Click(50, 250);  // empty canvas: the window starts
  EXPECT_EQ(Cad::Bands.WindowBandOn, 1);
  EXPECT_EQ(MainForm->lblMsg->text(), "'複写'  データを選択して下さい。: もう一つのコーナーをを指示して下さい。");
  Click(250, 50);
  EXPECT_EQ(Cad::Bands.WindowBandOn, 0);
  EXPECT_EQ(Cad::EntityFlags[line], "1");
  EXPECT_EQ(Cad::EntityFlags[circle], "");
  EXPECT_EQ(Count(), "1");
}

TEST_F(EditingPicksTest, CopyPlacesACopyAtEveryClickAndMoveEndsAfterOne) {
  StartEditCommand(Cad::EditCommand::Copy);
  PickAt(150, 100);
  Click(0, 0, 2);  // end of the selection
  EXPECT_EQ(Cad::Cmd.PickMode, "データの移動");
  EXPECT_EQ(MainForm->lblMsg->text(), "'複写'  基点を指定して下さい。");
  Click(100, 100);
  Click(100, 150);
  Click(100, 200);
  ASSERT_EQ(Cad::EntityCount, 4);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[3].Y1, 150);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[4].Y1, 200);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::Copy);
  DrawForm->Form_KeyDown(27);

  StartEditCommand(Cad::EditCommand::Move);
  PickAt(300, 220);  // the circle's top
  Click(0, 0, 2);
  Click(300, 200);
  Click(310, 190);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[circle].X1, 310);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[circle].Y1, 190);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
}

TEST_F(EditingPicksTest, RightClickWithNothingSelectedCancelsCopy) {
  StartEditCommand(Cad::EditCommand::Copy);
  Click(0, 0, 2);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
}

TEST_F(EditingPicksTest, TrimMarksItsEdgesThreeAndMovesToTheObjectPhase) {
  StartEditCommand(Cad::EditCommand::Trim);
  MainForm->mnuModifiTrim->setChecked(true);
  PickAt(150, 100);
  EXPECT_EQ(Cad::EntityFlags[line], "3");
  Click(0, 0, 2);
  EXPECT_EQ(Cad::Cmd.PickMode, "オブジェクトの選択");
  EXPECT_EQ(MainForm->lblMsg->text(), "切り取るデータを指定して下さい。  [キャンセル(ESCキー)/(右クリック)");
  Click(0, 0, 2);
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
}

}  // namespace
}  // namespace Tessaly
