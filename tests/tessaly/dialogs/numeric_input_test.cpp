// The numeric input windows over a running drawing command: the fields kept
// in step, the refusals, the figures added, the command continued, and the
// canvas's pop-up item opening the window of the command.
#include <gtest/gtest.h>

#include <QTest>

#include "tessaly/store/cad_state.h"
#include "tessaly/shell/command_menus.h"
#include "tessaly/engine/commands.h"
#include "dialog_driver.h"
#include "tessaly/dialogs/frm_num_circle.h"
#include "tessaly/dialogs/frm_num_line.h"
#include "tessaly/dialogs/frm_num_rectangle.h"
#include "tessaly/shell/menu_commands.h"
#include "drawing_canvas_fixture.h"
#include "platform/twips.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::WhenShown;

namespace {

// A numeric window and the mouse share one running command through the Cad state. StartDrawCommand
// sets the command, a click fixes its first point, and the window opens from that step and point.
// Its OK button adds entities and moves the step and the rubber band on, so that later clicks
// continue where it stopped. The tests therefore check the window's fields, the stored geometry
// and the command state together.
class NumericInputTest : public DrawingCanvasTest {
 protected:
  // Types into a box and leaves it for `next`, as the user's Tab would.
  static void Enter(dlg::TextBox* box, const QString& text, QWidget* next) {
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, text);
    // Leaving the box is what triggers rounding and recalculation, so `next` must be a different
    // box that can take the focus.
    next->setFocus();
  }
  // Entities are numbered from 1. The fields depend on the kind: X2 is a circle's radius, while X3
  // is a polyline segment's ordinal or a rectangle's height.
  const EntityGeometry& Geom(int i) const { return Cad::EntityGeom[i]; }
};

TEST_F(NumericInputTest, LineFieldsFollowEachOther) {
  StartDrawCommand(Cad::DrawCommand::Line);
  frmNumLine w(MainForm);
  EXPECT_EQ(w.windowTitle(), "数値入力-直線");
  EXPECT_EQ(MainForm->lblMsg->text(), "'直線'  数値を入力して下さい。");
  Activate(&w);
  EXPECT_EQ(w.focusWidget(), w.txtX1);  // no start point yet
  // From the start (0, 0) the end (3, 4) gives length 5 and angle atan(4/3) = 53.13 degrees.
  Enter(w.txtX2, "3", w.txtY2);
  Enter(w.txtY2, "4", w.txtX3);
  EXPECT_EQ(w.txtX3->text(), "3");
  EXPECT_EQ(w.txtY3->text(), "4");
  EXPECT_EQ(w.txtAngle->text(), "53.13");
  EXPECT_EQ(w.txtLeng->text(), "5");

  // Polar input with length 10: at 45 degrees both coordinates are 10 * 0.7071, shown to three
  // decimals as 7.071. 360 is still allowed and gives the same point as 0.
  const struct {
    const char* angle;
    const char* x2;
    const char* y2;
  } cases[] = {{"90", "0", "10"}, {"180", "-10", "0"}, {"45", "7.071", "7.071"}, {"360", "10", "0"}};
  for (const auto& c : cases) {
    Enter(w.txtLeng, "10", w.txtAngle);
    Enter(w.txtAngle, c.angle, w.txtX3);
    EXPECT_EQ(w.txtX2->text(), c.x2) << c.angle;
    EXPECT_EQ(w.txtY2->text(), c.y2) << c.angle;
    EXPECT_EQ(w.txtX3->text(), c.x2) << c.angle;
  }
  // Leaving an empty field gives "0"; the relative field moves the end point.
  Enter(w.txtX3, "", w.txtY3);
  EXPECT_EQ(w.txtX3->text(), "0");
  EXPECT_EQ(w.txtX2->text(), "0");
  // Rounded to three decimals, -2.0004 becomes -2. The end is then straight below the start, which
  // reads as 270 because angles are not shown as negative.
  Enter(w.txtY3, "-2.0004", w.txtX1);
  EXPECT_EQ(w.txtY3->text(), "-2");
  EXPECT_EQ(w.txtY2->text(), "-2");
  EXPECT_EQ(w.txtAngle->text(), "270");
}

TEST_F(NumericInputTest, KeyFiltersOfThePointAndLengthFields) {
  StartDrawCommand(Cad::DrawCommand::Line);
  frmNumLine w(MainForm);
  Activate(&w);
  w.txtX1->setFocus();
  QTest::keyClicks(w.txtX1, "-1.5.-a");  // "-" on the "0" replaces it; a second "-" or "." is refused
  EXPECT_EQ(w.txtX1->text(), "-1.5");
  w.txtY1->setFocus();
  w.txtY1->setText("5");
  w.txtY1->end(false);
  QTest::keyClicks(w.txtY1, "-");  // the box reads 5: no minus
  EXPECT_EQ(w.txtY1->text(), "5");
  w.txtLeng->setFocus();
  // A length takes no minus sign at all, so only 2.5 remains.
  QTest::keyClicks(w.txtLeng, "-2.5");
  EXPECT_EQ(w.txtLeng->text(), "2.5");
  // Escape empties the box here and must not close the window.
  QTest::keyClick(w.txtLeng, Qt::Key_Escape);
  EXPECT_EQ(w.txtLeng->text(), "");
  EXPECT_TRUE(w.isVisible());
}

TEST_F(NumericInputTest, AngleAboveFullCircleIsRefused) {
  StartDrawCommand(Cad::DrawCommand::Line);
  frmNumLine w(MainForm);
  Activate(&w);
  Enter(w.txtX2, "5", w.txtY2);
  env.boxes->Expect("0 ～ 360 の間の数値を入力してください。", platform::mb::OK, "数値入力");
  Enter(w.txtAngle, "361", w.txtLeng);
  EXPECT_TRUE(env.boxes->AllSeen());
  // The refused angle is cleared and gets the focus back, although it had already gone to txtLeng.
  // The end point is not recalculated.
  EXPECT_EQ(w.txtAngle->text(), "");
  EXPECT_EQ(w.focusWidget(), w.txtAngle);
  EXPECT_EQ(w.txtX2->text(), "5");  // the points stay
}

TEST_F(NumericInputTest, LinesChainFromTheClickedStartPoint) {
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(10, 20);
  ASSERT_EQ(Cad::Cmd.CmdStep, 1);
  // The window replaces this prompt with its own and has to put it back when it is cancelled.
  const QString stepPrompt = MainForm->lblMsg->text();
  {
    frmNumLine w(MainForm);
    Activate(&w);
    EXPECT_EQ(w.txtX1->text(), "10");
    EXPECT_EQ(w.txtX2->text(), "10");
    EXPECT_EQ(w.txtY2->text(), "20");
    // The start is already known, so input begins with the relative fields.
    EXPECT_EQ(w.focusWidget(), w.txtX3);
    // The offsets 30 and 40 from the start (10, 20) give the end (40, 60).
    QTest::keyClicks(w.txtX3, "30");
    QTest::keyClick(w.txtX3, Qt::Key_Return);
    QTest::keyClicks(w.txtY3, "40");
    QTest::keyClick(w.txtY3, Qt::Key_Return);
    ASSERT_EQ(w.focusWidget(), w.OKButton);
    QTest::keyClick(w.OKButton, Qt::Key_Return);
    ASSERT_EQ(Cad::EntityCount, 1);
    EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Line);
    EXPECT_FLOAT_EQ(Geom(1).X1, 10);
    EXPECT_FLOAT_EQ(Geom(1).Y1, 20);
    EXPECT_FLOAT_EQ(Geom(1).X2, 40);
    EXPECT_FLOAT_EQ(Geom(1).Y2, 60);
    // The end of the line becomes the start of the next, and the relative and polar fields return
    // to 0.
    EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X1, 40);
    EXPECT_EQ(w.txtX1->text(), "40");
    for (dlg::TextBox* b : {w.txtX3, w.txtY3, w.txtAngle, w.txtLeng}) EXPECT_EQ(b->text(), "0");
    EXPECT_EQ(w.focusWidget(), w.txtX3);  // back into the group Enter came from

    // The same point twice: refused, nothing added.
    env.boxes->Expect("長さを 0以上にしてください。", platform::mb::OK, "数値入力-直線");
    w.OKButton->click();
    EXPECT_EQ(Cad::EntityCount, 1);
    // A line of 1 or less is not kept, yet the start moves on.
    Enter(w.txtX3, "0.5", w.txtY3);
    w.OKButton->click();
    EXPECT_EQ(Cad::EntityCount, 1);
    EXPECT_EQ(w.txtX1->text(), "40.5");
    w.CancelButton->click();
  }
  EXPECT_EQ(MainForm->lblMsg->text(), stepPrompt);
  // The band has shrunk to its start point, so nothing of the typed lines is left stretched on the
  // canvas.
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X2, Cad::Bands.RubberBand.X1);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);
  // The command goes on from the last point.
  Click(40.5f, 100);
  ASSERT_EQ(Cad::EntityCount, 2);
  EXPECT_FLOAT_EQ(Geom(2).X1, 40.5f);
  EXPECT_FLOAT_EQ(Geom(2).Y1, 60);
}

TEST_F(NumericInputTest, TheReturnGroupSurvivesReopening) {
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(0, 0);
  {
    frmNumLine w(MainForm);
    Activate(&w);
    w.txtAngle->setFocus();
    QTest::keyClicks(w.txtAngle, "30");
    // Enter, unlike a plain change of focus, records which group is in use. The window is then
    // closed without adding a line.
    QTest::keyClick(w.txtAngle, Qt::Key_Return);
    QTest::keyClicks(w.txtLeng, "20");
    QTest::keyClick(w.txtLeng, Qt::Key_Return);
    w.close();
  }
  frmNumLine w(MainForm);
  Activate(&w);
  // Only focus changes are used in this window, so the return to txtLeng after OK must come from
  // the group recorded in the earlier one.
  Enter(w.txtLeng, "20", w.txtAngle);
  Enter(w.txtAngle, "0", w.OKButton);
  w.OKButton->click();
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(w.focusWidget(), w.txtLeng);
  // The groups are kept apart by this flag: the Enters in the line window leave the value for
  // false at None.
  EXPECT_EQ(NumLineForm::ReturnGroup(false), NumLineForm::Group::None);
}

TEST_F(NumericInputTest, PolylineSegmentsContinueTheOrdinals) {
  StartDrawCommand(Cad::DrawCommand::Polyline);
  Click(0, 0);
  Click(50, 0);  // segment 1 by the mouse
  ASSERT_EQ(Cad::Cmd.CmdStep, 2);
  frmNumPolyLine w(MainForm);
  EXPECT_EQ(w.windowTitle(), "数値入力-連続線");
  // A polyline always goes on from its last point, so this window hides the start fields and keeps
  // them disabled.
  EXPECT_TRUE(w.txtX1->isHidden());
  EXPECT_FALSE(w.txtX1->isEnabled());
  EXPECT_EQ(w.lblX2->text(), "X ：");
  Activate(&w);
  EXPECT_EQ(w.txtX2->text(), "50");
  // At 90 degrees a length of 30 leads from (50, 0) to (50, 30); the offset 0.25 then ends at y =
  // 30.25.
  Enter(w.txtAngle, "90", w.txtLeng);
  Enter(w.txtLeng, "30", w.txtX3);
  w.OKButton->click();
  Enter(w.txtY3, "0.25", w.txtX3);  // any length above 0 is kept
  w.OKButton->click();
  ASSERT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(Cad::Entities[2].Kind, EntityKind::PolylineSegment);
  EXPECT_FLOAT_EQ(Geom(2).X1, 50);
  EXPECT_FLOAT_EQ(Geom(2).Y2, 30);
  // X3 carries the segment's place in the polyline. The mouse made number 1, so the window has to
  // go on with 2 and 3.
  EXPECT_FLOAT_EQ(Geom(2).X3, 2);
  EXPECT_FLOAT_EQ(Geom(3).X3, 3);
  EXPECT_FLOAT_EQ(Geom(3).Y2, 30.25f);
  // The start click counts as a step too, so three segments leave the command at step 4.
  EXPECT_EQ(Cad::Cmd.CmdStep, 4);
  EXPECT_EQ(Cad::Cmd.PolySegNo, 3);
}

TEST_F(NumericInputTest, CircleFromTheClickedCentre) {
  StartDrawCommand(Cad::DrawCommand::Circle);
  Click(100, 50);
  const QString stepPrompt = MainForm->lblMsg->text();
  frmNumCircle w(MainForm);
  Activate(&w);
  EXPECT_EQ(w.txtX1->text(), "100");
  EXPECT_EQ(w.focusWidget(), w.txtX1);
  w.txtR->setFocus();
  QTest::keyClicks(w.txtR, "-");
  // The minus is refused and the 0 stays, so OK finds a radius of 0 and sends the focus back here.
  EXPECT_EQ(w.txtR->text(), "0");
  env.boxes->Expect("半径を 0以上にしてください。", platform::mb::OK, "数値入力-円");
  w.OKButton->click();
  EXPECT_EQ(w.focusWidget(), w.txtR);
  EXPECT_EQ(Cad::EntityCount, 0);
  Enter(w.txtR, "20.00049", w.txtX1);
  EXPECT_EQ(w.txtR->text(), "20");
  w.OKButton->click();
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Circle);
  EXPECT_FLOAT_EQ(Geom(1).X1, 100);
  EXPECT_FLOAT_EQ(Geom(1).X2, 20);
  // Adding the circle ends the round: the command waits for a new centre and the radius band is
  // off.
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
  EXPECT_EQ(Cad::Bands.CircleBandOn, 0);
  Enter(w.txtR, "0.5", w.txtX1);  // too small to keep, no message
  w.OKButton->click();
  EXPECT_EQ(Cad::EntityCount, 1);
  w.CancelButton->click();
  // The command has gone back to its first step, so the prompt for the centre is due and not the
  // one in force when the window opened.
  EXPECT_EQ(MainForm->lblMsg->text(), "'円'  中心点を指示して下さい。");
  EXPECT_NE(MainForm->lblMsg->text(), stepPrompt);
}

TEST_F(NumericInputTest, RectangleGrowsByTheSignsOfItsSides) {
  StartDrawCommand(Cad::DrawCommand::Rectangle);
  frmNumRectangle w(MainForm);
  EXPECT_EQ(MainForm->lblMsg->text(), "'矩形'  数値を入力して下さい。");
  Activate(&w);
  EXPECT_EQ(w.focusWidget(), w.txtX1);
  Enter(w.txtX1, "100", w.txtY1);
  Enter(w.txtY1, "50", w.txtLengX);
  // Both sides are still 0, but only the width is reported. The height gets its turn once the
  // width is accepted.
  env.boxes->Expect("横幅を 0以上にしてください。", platform::mb::OK, "数値入力-矩形");
  w.OKButton->click();
  EXPECT_EQ(w.focusWidget(), w.txtLengX);
  Enter(w.txtLengX, "-20", w.txtLengY);
  env.boxes->Expect("縦幅を 0以上にしてください。", platform::mb::OK, "数値入力-矩形");
  w.OKButton->click();
  EXPECT_EQ(w.focusWidget(), w.txtLengY);
  Enter(w.txtLengY, "-10", w.txtX1);
  w.OKButton->click();
  // The values stay in the boxes after OK, so a second press adds an identical rectangle.
  w.OKButton->click();
  ASSERT_EQ(Cad::EntityCount, 2);
  for (int i : {1, 2}) {
    // Negative sides grow to the left and downwards: 100 - 20 = 80 and 50 - 10 = 40. The stored
    // corner is the lower one, and the height is stored as a positive 10.
    EXPECT_FLOAT_EQ(Geom(i).X1, 80);
    EXPECT_FLOAT_EQ(Geom(i).Y1, 40);
    EXPECT_FLOAT_EQ(Geom(i).X2, 100);
    EXPECT_FLOAT_EQ(Geom(i).X3, 10);
  }
  w.CancelButton->click();
  EXPECT_EQ(MainForm->lblMsg->text(), "'矩形'  始点のコーナーを指示して下さい。");
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
}

TEST_F(NumericInputTest, WindowKeepsItsPlace) {
  StartDrawCommand(Cad::DrawCommand::Rectangle);
  platform::SaveSetting("Position", "NumRectangle", "1440,720");
  {
    frmNumRectangle w(MainForm);
    EXPECT_EQ(w.pos(), QPoint(platform::TwipsToPx(1440), platform::TwipsToPx(720)));
    w.CancelButton->click();
  }
  // Places are saved in twips but applied in whole pixels. The expected text goes through the same
  // conversion both ways, because the round trip need not return 1440 and 720.
  EXPECT_EQ(platform::GetSetting("Position", "NumRectangle"),
            QString("%1,%2").arg(platform::PxToTwips(platform::TwipsToPx(1440)))
                .arg(platform::PxToTwips(platform::TwipsToPx(720))));
}

TEST_F(NumericInputTest, ThePopUpItemOpensTheRunningCommandsWindow) {
  // Connects the menu actions, without which triggering the pop-up item would do nothing.
  ConnectMenuCommands(MainForm);
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(10, 20);
  DrawForm->Form_MouseMove(0, 0, 80, 20);
  ASSERT_EQ(Cad::Bands.LineBandOn, 1);
  // The screen differs from the image while a band is painted over it; this makes sure there is a
  // band to remove.
  ASSERT_NE(DrawForm->surface().Screen(), DrawForm->surface().Image());
  const QString stepPrompt = MainForm->lblMsg->text();
  bool bandGone = false;
  // Queued before the trigger, because that call returns only after the window is closed. The
  // Cancel click at the end is what lets it go on.
  WhenShown(*env.clock, "frmNumLine", [&](QWidget* w) {
    auto* line = static_cast<frmNumLine*>(w);
    // The band must be gone by the time the window is shown, so that screen and image are the same
    // again.
    bandGone = DrawForm->surface().Screen() == DrawForm->surface().Image();
    Enter(line->txtX3, "50", line->txtY3);
    line->OKButton->click();
    line->CancelButton->click();
  });
  MainForm->mnuPicNum->trigger();
  EXPECT_TRUE(bandGone);
  ASSERT_EQ(Cad::EntityCount, 1);
  // The start x = 10 plus the offset 50 gives 60, which is also where the next band has to begin.
  EXPECT_FLOAT_EQ(Geom(1).X2, 60);
  EXPECT_EQ(MainForm->lblMsg->text(), stepPrompt);
  // Not on the canvas any more: drawn anew at the next move, from the new start.
  EXPECT_EQ(Cad::Bands.LineBandOn, -1);
  DrawForm->Form_MouseMove(0, 0, 90, 50);
  EXPECT_EQ(Cad::Bands.LineBandOn, 1);
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X1, 60);
}

}  // namespace
}  // namespace Tessaly
