// Ending the drawing and editing commands, Esc on the canvas, and the View
// menu's zoom, fit, previous-view and redraw items with their buttons.
#include "tessaly/engine/commands.h"
#include "open_drawing_fixture.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/shell/view_commands.h"

namespace Tessaly {
namespace {

// Checks what is left on the window, the canvas and the store after a command ends or a view item
// runs. A test puts the window into a busy state by hand, often with DrawBand, calls the ending
// function or the Esc key, and ExpectIdleCanvas then looks for leftovers. ViewCommandsTest adds
// connected menu items and toolbar buttons on top of the same 200 x 100 view. Sampled pixels are
// world points in that view, so they hold only after it has been restored.
class EndCommandsTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    Cad::SetView(0, 0, 200, 100);
    Cad::RedrawAll();
  }
  // A figure on the temporary layer, as a rubber band leaves it.
  void DrawBand() {
    // AutoRedraw goes off before the line so that the band lands on the temporary layer. It and
    // DrawMode stay changed afterwards, so ExpectIdleCanvas passes only if the ended command puts
    // both back.
    platform::Surface& s = surface();
    s.AutoRedraw = false;
    s.DrawMode = 7;
    s.Line(10, 80, 190, 80, Cad::Rgb(0, 255, 255));
  }
  // Samples the middle of the band, so an entity drawn through (100, 80) would be taken for a band
  // left behind.
  bool BandShown() { return surface().Point(100, 80) != kWhite; }
  void ExpectIdleCanvas() {
    EXPECT_FALSE(BandShown());
    EXPECT_TRUE(surface().AutoRedraw);
    // 13 is the copy pen; with AutoRedraw on, later drawing goes into the persistent image again.
    EXPECT_EQ(surface().DrawMode, 13);
  }
};

TEST_F(EndCommandsTest, EndDrawCommandRestoresTheMainWindowEvenWithNoCommand) {
  frmMain* m = MainForm;
  DrawBand();
  // This test sets no running command, so the buttons, labels and combos have to come back without
  // depending on which command was active.
  m->ToolbarLeft->SetPressed(3, true);
  m->mnuDrawPolyline->setChecked(true);
  for (QLabel* l : {m->lblNumTitle1, m->lblNumTitle2, m->lblNum1, m->lblNum2}) l->setVisible(true);
  m->mnuPicNum->setEnabled(true);
  for (QWidget* w : std::initializer_list<QWidget*>{m->cmbPaperSize, m->cmbScale, m->cmbLayer, m->ImgCmbColor})
    w->setEnabled(false);

  Cad::EndDrawCommand();
  ExpectIdleCanvas();
  for (int pos = 1; pos <= 11; ++pos) EXPECT_FALSE(m->ToolbarLeft->Pressed(pos)) << pos;
  for (QAction* a : m->mnuDraw->actions()) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
  // isHidden reads the label's own state; isVisible would also be false whenever the window around
  // it is not shown, and would prove nothing.
  for (QLabel* l : {m->lblNumTitle1, m->lblNumTitle2, m->lblNum1, m->lblNum2}) EXPECT_TRUE(l->isHidden());
  EXPECT_FALSE(m->mnuPicNum->isEnabled());
  for (QWidget* w : std::initializer_list<QWidget*>{m->cmbPaperSize, m->cmbScale, m->cmbLayer, m->ImgCmbColor})
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(EndCommandsTest, EndDrawCommandClearsTheRunningCommandAndKeepsTheDrawing) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::RedrawAll();
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Polyline;
  Cad::Cmd.CmdStep = 2;
  Cad::Bands.LineBandOn = -1;
  // A marker value: ending the command clears its kind, step and band flag, but must leave
  // PolyStart as it was.
  Cad::Cmd.PolyStart = 7;
  MainForm->lblMsg->setText("'連続線'  次の点を指示して下さい。   [元に戻す(U)/中断(D)]");
  DrawBand();
  Cad::EndDrawCommand();
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(Cad::Cmd.CmdStep, 0);
  EXPECT_EQ(Cad::Bands.LineBandOn, 0);
  EXPECT_EQ(Cad::Cmd.PolyStart, 7);
  EXPECT_EQ(MainForm->lblMsg->text(), "");
  ExpectIdleCanvas();
  // The band has to go without taking the stored line with it.
  EXPECT_EQ(surface().Point(100, 50), kRed);
  EXPECT_EQ(DrawForm->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(EndCommandsTest, EndEditCommandDrawsTheSelectionBackAndShowsZero) {
  frmMain* m = MainForm;
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  AddTestEntity(EntityKind::Line, 20, 30, 180, 30);
  Cad::EntityFlags[1] = Cad::EntityFlags[2] = "1";
  // RedrawAll draws nothing of the marked entities while the selection count is 0, so the count is
  // set along with the flags and before the redraw.
  Cad::Ui().SetSelectionCount(2);
  m->lblSelect->setVisible(true);
  m->lblSelectNum->setVisible(true);
  Cad::RedrawAll();
  EXPECT_NE(surface().Point(101, 50), kRed);  // highlighted
  Cad::Cmd.EditCmd = Cad::EditCommand::Move;
  Cad::Cmd.PickMode = "データの移動";
  m->ToolbarRight->SetPressed(3, true);
  m->mnuModifiMove->setChecked(true);
  // Trim is checked although Move is running: the loop over the menu's actions expects every mark
  // gone, not just that of the active command.
  m->mnuModifiTrim->setChecked(true);
  DrawBand();

  Cad::EndEditCommand();
  EXPECT_EQ(Cad::EntityFlags[1], "");
  EXPECT_EQ(Cad::EntityFlags[2], "");
  // A single sample could fall on a lucky spot of a dotted highlight, so three points along each
  // line must be back in the entity's colour.
  for (float x : {100.0f, 101.0f, 102.0f}) {
    EXPECT_EQ(surface().Point(x, 50), kRed) << x;
    EXPECT_EQ(surface().Point(x, 30), kRed) << x;
  }
  EXPECT_EQ(m->lblSelectNum->text(), "0");
  EXPECT_TRUE(m->lblSelect->isHidden());
  EXPECT_TRUE(m->lblSelectNum->isHidden());
  for (int pos = 1; pos <= 10; ++pos) EXPECT_FALSE(m->ToolbarRight->Pressed(pos)) << pos;
  for (QAction* a : m->mnuModifi->actions()) EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::None);
  EXPECT_EQ(Cad::Cmd.PickMode, "");
  ExpectIdleCanvas();
}

TEST_F(EndCommandsTest, EndingACommandDuringAnArmedPanFirstReturnsToTheViewBeforeIt) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::RedrawAll();
  // Both endings must undo a pan, whichever kind of command is running; DrawCmd is a drawing
  // command in both rounds.
  for (void (*end)() : {Cad::EndDrawCommand, Cad::EndEditCommand}) {
    Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
    Cad::BeginPan();
    // Proves that the pan has really changed the surface's scale, otherwise the checks after end()
    // would pass without any restoring.
    ASSERT_EQ(surface().ScaleMode, 3);
    end();
    EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
    EXPECT_FALSE(DrawForm->PicMove->isVisibleTo(DrawForm));
    // The scale holds left, top, width and a negative height, as y grows upwards: the view (0,
    // 0)-(200, 100) reads 0, 100, 200, -100.
    ExpectRect(Scale(), 0, 100, 200, -100);
    EXPECT_EQ(surface().Point(100, 50), kRed);
    ExpectIdleCanvas();
  }
}

TEST_F(EndCommandsTest, EscEndsTheCommandAndTheViewModes) {
  frmMain* m = MainForm;
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
  m->mnuDrawLine->setChecked(true);
  m->ToolbarLeft->SetPressed(1, true);
  Cad::View.ZoomWinState = Cad::ZoomStep::SecondCorner;
  // These marks belong to view modes and an editing command, not to the running line command; Esc
  // has to clear them all the same.
  for (QAction* a : {m->mnuViewZoom, m->mnuViewCenter, m->mnuViewLyrOff1, m->mnuModifiExtend}) a->setChecked(true);
  m->tbToolBar->SetPressed(26, true);
  for (QAction* a : {m->mnuPicClose, m->mnuPicStop, m->mnuPicUndo}) a->setEnabled(true);

  DrawForm->Form_KeyDown(27);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::Off);
  EXPECT_FALSE(m->ToolbarLeft->Pressed(1));
  for (QAction* a : {m->mnuDrawLine, m->mnuViewZoom, m->mnuViewCenter, m->mnuViewLyrOff1, m->mnuModifiExtend})
    EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString();
  EXPECT_FALSE(m->tbToolBar->Pressed(26));
  for (QAction* a : {m->mnuPicClose, m->mnuPicStop, m->mnuPicUndo}) EXPECT_FALSE(a->isEnabled());
}

class ViewCommandsTest : public EndCommandsTest {
 protected:
  void SetUp() override {
    EndCommandsTest::SetUp();
    ConnectViewCommands(MainForm);
    ConnectViewCommands(MainForm);  // a second call must not double the commands
  }
  // The ASSERT leaves only this helper, so after a missing key the calling test goes on with its
  // own checks.
  void ClickButton(const char* key) {
    const int pos = MainForm->tbToolBar->IndexOfKey(QString::fromUtf8(key));
    ASSERT_GT(pos, 0) << key;
    MainForm->tbToolBar->Click(pos);
  }
};

TEST_F(ViewCommandsTest, ZoomItemsAndButtonsZoomOnceAboutTheCentre) {
  const struct {
    QAction* frmMain::*item;
    const char* key;
    int position;
    float width;
  } cases[] = {
      {&frmMain::mnuViewExpand, "拡大", 24, 200 / 1.3f},
      {&frmMain::mnuViewReduction, "縮小", 25, 200 * 1.3f},
  };
  Cad::ViewRects[1] = {0, 0, 4200, 2970};  // A3 at 1/10: zoom in down to a diagonal of 52.5
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(MainForm->tbToolBar->IndexOfKey(QString::fromUtf8(c.key)), c.position);
    for (int by = 0; by < 2; ++by) {
      // Each route starts from the same view; otherwise the button's zoom would build on the menu
      // item's. The starting diagonal of 223.6 shrinks to 172.0 when zooming in, well above the
      // limit.
      Cad::SetView(0, 0, 200, 100);
      if (by == 0) (MainForm->*c.item)->trigger();
      else ClickButton(c.key);
      // A command connected twice would zoom twice, giving a width of 200 / 1.69 = 118.3 instead
      // of 153.8, so this also checks the repeated connecting in SetUp.
      EXPECT_NEAR(Scale().X2, c.width, 1e-3);
      EXPECT_NEAR(Scale().X1 + Scale().X2 / 2, 100, 1e-3);
    }
  }
}

TEST_F(ViewCommandsTest, WholePaperAndWholeFigureViews) {
  AddTestEntity(EntityKind::Line, 10, 10, 110, 30);
  MainForm->mnuViewZukeiDraw->trigger();
  // The line spans 100 x 20. Five units on either side make the width 110, the 2:1 canvas makes
  // the height 55, and centring on y = 20 gives -7.5 to 47.5.
  ExpectRect(Cad::ViewRects[5], 5, -7.5f, 115, 47.5f);
  // Items and buttons take turns between two different views, so one that did nothing would leave
  // the previous rectangle and fail.
  ClickButton("図面全体表示");
  // The paper is 42000 x 29700 at this scale; its height fills the canvas and the 2:1 shape widens
  // the view to 2 x 29700 = 59400.
  ExpectRect(Cad::ViewRects[5], 0, 0, 59400, 29700);  // A3 at 1/100, anchored at the origin
  Cad::SetView(0, 0, 200, 100);
  ClickButton("図形全体表示");
  ExpectRect(Cad::ViewRects[5], 5, -7.5f, 115, 47.5f);
  MainForm->mnuViewZumenDraw->trigger();
  ExpectRect(Cad::ViewRects[5], 0, 0, 59400, 29700);
}

TEST_F(ViewCommandsTest, WholePaperDuringALineCommandKeepsItsPromptAndCollapsesTheBand) {
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
  Cad::Cmd.CmdStep = 1;
  Cad::Bands.LineBandOn = -1;
  Cad::Bands.RubberBand = {10, 10, 40, 30};
  surface().AutoRedraw = false;
  surface().DrawMode = 7;
  MainForm->lblMsg->setText("'直線'  終点を指示して下さい。   [元に戻す(U)]");
  MainForm->mnuViewZumenDraw->trigger();
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);
  EXPECT_EQ(MainForm->lblMsg->text(), "'直線'  終点を指示して下さい。   [元に戻す(U)]");
  // The line command is still waiting for its end point, so the pen and layer of its band must
  // survive the full redraw.
  EXPECT_EQ(surface().DrawMode, 7);
  EXPECT_FALSE(surface().AutoRedraw);
  // The band shrinks onto its start (10, 10), since the end (40, 30) belonged to the view just
  // left.
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X2, 10);
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.Y2, 10);
}

TEST_F(ViewCommandsTest, PreviousViewEndsADrawingCommandButNotAnEditingCommand) {
  // Setting a second view makes the one from SetUp the previous view.
  Cad::SetView(1000, 1000, 1400, 1200);
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Circle;
  MainForm->mnuDrawCircle->setChecked(true);
  MainForm->mnuViewBefore->trigger();
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_FALSE(MainForm->mnuDrawCircle->isChecked());
  ExpectRect(Scale(), 0, 100, 200, -100);

  Cad::Cmd.EditCmd = Cad::EditCommand::Copy;
  Cad::Cmd.PickMode = "線の検索";
  MainForm->mnuMmodiCopy->setChecked(true);
  ClickButton("前画面表示");
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::Copy);
  EXPECT_EQ(Cad::Cmd.PickMode, "線の検索");
  EXPECT_TRUE(MainForm->mnuMmodiCopy->isChecked());
  // Going back is itself a view change: the first step returned to the 200 x 100 view, so the
  // second leads to the view at (1000, 1000) again.
  ExpectRect(Scale(), 1000, 1200, 400, -200);
}

TEST_F(ViewCommandsTest, RedrawItemAndButtonDrawTheStoreAgain) {
  AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  // Adding to the store draws nothing by itself, so the red pixel further down can only come from
  // the redraw.
  EXPECT_EQ(surface().Point(100, 50), kWhite);
  MainForm->mnuViewRetryDraw->trigger();
  EXPECT_EQ(surface().Point(100, 50), kRed);
  // Changing the stored colour shows that the button reads the store afresh instead of repeating
  // the old image.
  Cad::Entities[1].Color = 4;  // blue
  ClickButton("図形描画");
  EXPECT_EQ(surface().Point(100, 50), Cad::Rgb(0, 0, 255));
}

}  // namespace
}  // namespace Tessaly
