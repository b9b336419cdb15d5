// Drawing with the mouse on the real windows: each command click by click,
// its rubber band, undo, stop and close, and the point filters.
#include <gtest/gtest.h>

#include <QTest>

#include "tessaly/shell/command_menus.h"
#include "tessaly/engine/commands.h"
#include "drawing_canvas_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

// Runs the drawing commands through the drawing window's own mouse and key handlers, in world
// coordinates, and checks what lands in the shared Cad state. A test starts a command, gives its
// points one click at a time and then reads the entity count, the stored geometry, the prompt and
// the enabled menu items. Between clicks a move draws the rubber band, which shows as a difference
// between the surface's screen and its image. The geometry fields change meaning with the kind of
// entity, so the expected numbers have to be read per kind.
class DrawingTest : public DrawingCanvasTest {
 protected:
  // Moves the pointer with no button down, which is what makes a band follow it between two
  // clicks.
  void Move(float x, float y) { DrawForm->Form_MouseMove(0, 0, x, y); }
  QString Prompt() const { return MainForm->lblMsg->text(); }
  // Records are numbered from 1, so Geom(1) is the first entity and Geom(Cad::EntityCount) the
  // newest.
  const EntityGeometry& Geom(int i) const { return Cad::EntityGeom[i]; }
};

TEST_F(DrawingTest, LineTwoClicksWithItsBandAndPrompts) {
  StartDrawCommand(Cad::DrawCommand::Line);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);
  EXPECT_TRUE(MainForm->mnuDrawLine->isChecked());
  EXPECT_TRUE(MainForm->ToolbarLeft->Pressed(1));
  // Paper size is locked while a line is being drawn, but the layer can still be changed.
  EXPECT_FALSE(MainForm->cmbPaperSize->isEnabled());
  EXPECT_TRUE(MainForm->cmbLayer->isEnabled());
  EXPECT_EQ(Prompt(), "'直線'  始点を指示して下さい。");
  Click(10, 20);
  EXPECT_EQ(Prompt(), "'直線'  終点を指示して下さい。   [元に戻す(U)]");
  EXPECT_TRUE(MainForm->mnuPicUndo->isEnabled());
  Move(100, 20);
  // The band is on the screen layer only.
  EXPECT_NE(DrawForm->surface().Screen(), DrawForm->surface().Image());
  Click(100, 20);
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Line);
  EXPECT_FLOAT_EQ(Geom(1).X1, 10);
  EXPECT_FLOAT_EQ(Geom(1).X2, 100);
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(Prompt(), "'直線'  始点を指示して下さい。");
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);  // the command repeats

  // Two clicks on one point add nothing.
  Click(30, 30);
  Click(30, 30);
  EXPECT_EQ(Cad::EntityCount, 1);
}

TEST_F(DrawingTest, RectangleFromUpperRightIsStoredLowerLeftFirst) {
  StartDrawCommand(Cad::DrawCommand::Rectangle);
  Click(80, 90);
  Click(20, 40);
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Rectangle);
  const EntityGeometry& g = Geom(1);
  EXPECT_FLOAT_EQ(g.X1, 20);
  EXPECT_FLOAT_EQ(g.Y1, 40);
  // The record is a base line plus a width: (20, 40) to (80, 40), with 90 - 40 = 50 in X3. Y2 is
  // therefore 40 and not the clicked 90.
  EXPECT_FLOAT_EQ(g.X2, 80);
  EXPECT_FLOAT_EQ(g.Y2, 40);
  EXPECT_FLOAT_EQ(g.X3, 50);  // the width up from the base line
}

TEST_F(DrawingTest, PolylineOfThreePointsClosedWithC) {
  StartDrawCommand(Cad::DrawCommand::Polyline);
  EXPECT_FALSE(MainForm->cmbLayer->isEnabled());  // all six combos off
  Click(10, 10);
  EXPECT_TRUE(MainForm->mnuPicNum->isEnabled());
  // Stop needs one stored segment and close needs two, so they become available at the second and
  // third click.
  EXPECT_FALSE(MainForm->mnuPicStop->isEnabled());
  Click(60, 10);
  EXPECT_TRUE(MainForm->mnuPicStop->isEnabled());
  EXPECT_FALSE(MainForm->mnuPicClose->isEnabled());
  DrawForm->Form_KeyDown(67);  // C before the third point: nothing
  // Each click after the first stores a segment at once, so two points already make one entity.
  EXPECT_EQ(Cad::EntityCount, 1);
  Click(60, 50);
  EXPECT_TRUE(MainForm->mnuPicClose->isEnabled());
  EXPECT_EQ(Prompt(), "'連続線'  次の点を指示して下さい。   [元に戻す(U)/中断(D)/閉じる(C)]");
  DrawForm->Form_KeyDown(67);
  ASSERT_EQ(Cad::EntityCount, 2);
  // X3 numbers the segments within their chain and Y3 marks the closed end. Closing sets that mark
  // without storing a third segment, so the count stays at 2.
  EXPECT_FLOAT_EQ(Geom(1).X3, 1);
  EXPECT_FLOAT_EQ(Geom(2).X3, 2);
  EXPECT_FLOAT_EQ(Geom(2).Y3, 1);  // closed on its last segment
  EXPECT_FLOAT_EQ(Geom(1).Y3, 0);
  EXPECT_EQ(Prompt(), "'連続線'  始点を指示して下さい。");
  // PolyStart has moved up to the entity count, so the next chain begins behind these two records.
  EXPECT_EQ(Cad::Cmd.PolyStart, 2);
  EXPECT_FALSE(MainForm->mnuPicClose->isEnabled());
}

TEST_F(DrawingTest, UndoTakesBackOnlyTheChainBeingDrawn) {
  Cad::AddEntity(3, Cad::CurrentProperties(), 0, 0, 5, 5, 1, 0);  // a chain from before this command
  StartDrawCommand(Cad::DrawCommand::Polyline);
  Click(10, 10);
  DrawForm->Form_KeyDown(85);  // U at the first point: nothing stored, nothing removed
  EXPECT_EQ(Cad::EntityCount, 1);
  // The first point was dropped, so the next click is a starting point again.
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
  Click(10, 10);
  Click(50, 10);
  ASSERT_EQ(Cad::EntityCount, 2);
  // Takes the segment away but keeps its starting point: the count falls from 2 to 1 and the step
  // returns to 1, waiting for a second point.
  DrawForm->Form_KeyDown(85);
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Cmd.CmdStep, 1);
  EXPECT_FALSE(MainForm->mnuPicStop->isEnabled());
  DrawForm->Form_KeyDown(85);
  // The key before this one gave up the starting point; this one finds the chain empty and must
  // not reach into the older record.
  DrawForm->Form_KeyDown(85);
  EXPECT_EQ(Cad::EntityCount, 1);  // the older chain stays
}

TEST_F(DrawingTest, StopLeavesAnOpenChain) {
  StartDrawCommand(Cad::DrawCommand::Polyline);
  Click(0, 0);
  Click(40, 0);
  Click(40, 40);
  DrawForm->Form_KeyDown(68);
  EXPECT_EQ(Cad::EntityCount, 2);
  // Stopping keeps both segments and leaves the closed mark at 0, where C would have set it to 1
  // on the last one.
  EXPECT_FLOAT_EQ(Geom(2).Y3, 0);
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
}

TEST_F(DrawingTest, CollinearArcPointsAreRefusedWithTheirMessage) {
  StartDrawCommand(Cad::DrawCommand::Arc);
  Click(0, 0);
  Click(10, 10);
  // (0, 0), (10, 10) and (20, 20) lie on one line, and no circle passes through all three.
  env.boxes->Expect("3点が直列のため作成できません。", platform::mb::OK, "円　弧");
  Click(20, 20);
  EXPECT_EQ(Cad::EntityCount, 0);
  // All three points are dropped, not just the last, yet the command goes on: the next three
  // clicks draw an arc without starting it again.
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
  EXPECT_EQ(Prompt(), "'円弧'  始点を指示して下さい。");
  Click(0, 0);
  Click(10, 10);
  Click(20, 0);
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Arc3P);
}

TEST_F(DrawingTest, CircleEllipseDimensionArrowAndLeader) {
  StartDrawCommand(Cad::DrawCommand::Circle);
  Click(100, 100);
  Click(100, 130);
  ASSERT_EQ(Cad::EntityCount, 1);
  // X2 holds the radius, here 130 - 100 = 30.
  EXPECT_FLOAT_EQ(Geom(1).X2, 30);

  StartDrawCommand(Cad::DrawCommand::Ellipse);
  Click(200, 100);
  Click(203, 140);  // mostly vertical: the first axis is vertical
  Click(200, 100);  // on the centre's horizontal: nothing, still waiting
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::Cmd.CmdStep, 2);
  Click(220, 130);
  ASSERT_EQ(Cad::EntityCount, 2);
  EXPECT_EQ(Cad::Entities[2].Kind, EntityKind::Ellipse);
  // The first axis takes the vertical part of the click, 140 - 100 = 40. The sideways 3 is
  // ignored; the true distance would be about 40.1.
  EXPECT_FLOAT_EQ(Geom(2).X2, 40);
  // Y2 is the ratio of the axes: the last click lies 220 - 200 = 20 beside the centre, and 40 / 20
  // = 2. A click with no sideways distance would leave nothing to divide by, which is why the one
  // before was passed over.
  EXPECT_FLOAT_EQ(Geom(2).Y2, 2);

  StartDrawCommand(Cad::DrawCommand::Dimension);
  Click(10, 200);
  Click(60, 200);
  Move(35, 220);
  Click(35, 220);
  ASSERT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(Cad::Entities[3].Kind, EntityKind::Dimension);
  // The third click sets where the dimension line lies; its height, 220, is kept in Y3.
  EXPECT_FLOAT_EQ(Geom(3).Y3, 220);

  StartDrawCommand(Cad::DrawCommand::Arrow);
  EXPECT_TRUE(MainForm->cmbPaperSize->isEnabled());  // the arrow leaves paper and scale alone
  Click(10, 250);
  Move(50, 260);
  // The button is pressed at (70, 270) without a move there first, so the band still ends at x =
  // 50, and that is the end stored.
  DrawForm->Form_MouseDown(1, 0, 70, 270);  // ends at the band's free end
  ASSERT_EQ(Cad::EntityCount, 4);
  EXPECT_FLOAT_EQ(Geom(4).X2, 50);

  StartDrawCommand(Cad::DrawCommand::Leader);
  EXPECT_TRUE(MainForm->ToolbarLeft->Pressed(10));
  Click(100, 250);
  Click(120, 270);
  Click(121, 280);  // a tail shorter than the view width / 80: none
  ASSERT_EQ(Cad::EntityCount, 5);
  // The third click is 1 unit sideways from the second, too short for a tail, so the third point
  // falls back onto the second, (120, 270).
  EXPECT_FLOAT_EQ(Geom(5).X3, 120);
  EXPECT_FLOAT_EQ(Geom(5).Y3, 270);
}

TEST_F(DrawingTest, EscLeavesNoBandOnTheCanvas) {
  StartDrawCommand(Cad::DrawCommand::Circle);
  Click(100, 100);
  Move(150, 120);
  EXPECT_NE(DrawForm->surface().Screen(), DrawForm->surface().Image());
  DrawForm->Form_KeyDown(27);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  // Screen and image are equal again, which proves the band was erased and not just forgotten.
  EXPECT_EQ(DrawForm->surface().Screen(), DrawForm->surface().Image());
  EXPECT_FALSE(MainForm->ToolbarLeft->Pressed(4));
  EXPECT_EQ(Prompt(), "");
}

TEST_F(DrawingTest, GridSnapAndOrthoOnEveryClick) {
  Cad::Mode.GridMode = -1;
  Cad::Mode.CrossMode = -1;
  Cad::Mode.SnapX = Cad::Mode.SnapY = 10;
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(12, 19);  // snapped to (10, 20)
  // From (10, 20) the click is 47 across and 13 up, so the line is kept horizontal at y = 20, and
  // 57 goes to the nearest grid step, 60.
  Click(57, 33);  // ortho: horizontal from the first point, then the grid
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_FLOAT_EQ(Geom(1).X1, 10);
  EXPECT_FLOAT_EQ(Geom(1).Y1, 20);
  EXPECT_FLOAT_EQ(Geom(1).X2, 60);
  EXPECT_FLOAT_EQ(Geom(1).Y2, 20);
  // On the diagonal the line is vertical.
  Click(10, 20);
  // 30 across and 30 up is a tie, and the tie goes to the vertical: x stays 10.
  Click(40, 50);
  EXPECT_FLOAT_EQ(Geom(2).X2, 10);
}

TEST_F(DrawingTest, GridSnapStaysInsideTheViewAndTiesGoDown) {
  Cad::Mode.GridMode = -1;
  Cad::Mode.SnapX = Cad::Mode.SnapY = 10;
  Cad::SetView(-3, 0, 97, 75);
  platform::Surface& s = DrawForm->surface();
  // The view ends at x = 97, so although 96 is nearest to 100 the answer is 90, the last grid line
  // that can be seen.
  float x = 96, y = 15;  // 100 lies beyond the right edge; 15 ties between 10 and 20
  DrawForm->SnapToGrid(x, y);
  EXPECT_FLOAT_EQ(x, 90);
  EXPECT_FLOAT_EQ(y, 10);
  // A step lost in the precision of survey coordinates ends at once.
  Cad::SetView(1e7f, 1e7f, 1e7f + 100, 1e7f + 75);
  // Near 1e7 neighbouring floats are 1 apart, so adding 1e-6 changes nothing and stepping along
  // the grid would never advance. The call has to return all the same, with x not left of the
  // view.
  Cad::Mode.SnapX = Cad::Mode.SnapY = 1e-6f;
  x = 1e7f + 50, y = 1e7f + 30;
  DrawForm->SnapToGrid(x, y);
  EXPECT_GE(x, static_cast<float>(s.ScaleLeft));
  // A step of zero gives no grid in x, so the coordinate comes back unchanged.
  Cad::Mode.SnapX = 0;
  x = 5;
  DrawForm->SnapToGrid(x, y);
  EXPECT_FLOAT_EQ(x, 5);
}

TEST_F(DrawingTest, RealMouseEventsReachTheCommand) {
  StartDrawCommand(Cad::DrawCommand::Line);
  const platform::Surface& s = DrawForm->surface();
  auto px = [&](double x, double y) { return QPoint(int(s.ToPixelX(x)), int(s.ToPixelY(y))); };
  QTest::mouseClick(DrawForm, Qt::LeftButton, {}, px(10, 10));
  QTest::mouseMove(DrawForm, px(100, 10));
  QTest::mouseClick(DrawForm, Qt::LeftButton, {}, px(100, 10));
  ASSERT_EQ(Cad::EntityCount, 1);
  // The points were cut to whole pixels on the way in, so the stored end can be off by part of a
  // pixel's width in world units.
  EXPECT_NEAR(Geom(1).X2, 100, 0.6);
}

TEST_F(DrawingTest, SavedAndReopenedRecordsAreTheSame) {
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(10, 10);
  Click(90, 40);
  StartDrawCommand(Cad::DrawCommand::Circle);
  Click(50, 50);
  Click(50, 70);
  const QString path = env.file("line.kzc");
  env.dialogs->Answer(path);
  FileSaveAs();
  // Saving clears the modified flag, so the FileClose below asks no question.
  EXPECT_EQ(Cad::Modified, 0);
  // The records are copied before closing empties the store. The copy starts at slot 1, so
  // before[i] belongs to entity i + 1.
  const std::vector<EntityGeometry> before(Cad::EntityGeom.begin() + 1, Cad::EntityGeom.begin() + 3);
  FileClose();
  ASSERT_TRUE(OpenDrawingFile(path));
  ASSERT_EQ(Cad::EntityCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FLOAT_EQ(Cad::EntityGeom[i + 1].X1, before[i].X1);
    EXPECT_FLOAT_EQ(Cad::EntityGeom[i + 1].X2, before[i].X2);
    EXPECT_FLOAT_EQ(Cad::EntityGeom[i + 1].Y2, before[i].Y2);
  }
  EXPECT_EQ(DrawForm->Caption(), path);
}

}  // namespace
}  // namespace Tessaly
