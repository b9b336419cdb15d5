// The View menu's zoom window, centre, pan and layer items, the settings
// dialogs opened from the menus, and the Help menu, with their top-toolbar
// buttons.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "common/app_path.h"
#include "tessaly/shell/command_menus.h"
#include "tessaly/engine/commands.h"
#include "dialog_driver.h"
#include "tessaly/dialogs/frm_dlg_grid.h"
#include "platform/help.h"
#include "tessaly/shell/menu_commands.h"
#include "drawing_canvas_fixture.h"
#include "platform/process.h"

namespace Tessaly {
using dialogs_test::AtNextPump;
using dialogs_test::WhenShown;

namespace {

// Triggers the items of the View, Tools and Help menus and their toolbar buttons, and checks the
// view, the layers, the prompts and the checked marks that follow. Some commands hold up their
// caller: centring waits for a canvas click, and a settings dialog waits to be closed. For those
// the test queues an action first, which runs from inside the wait. The view commands may
// interrupt a drawing command, whose prompt has to be back when they end. Help and process
// services are replaced by recorders within the tests that need them.
const char* const kCentrePrompt = "'中心点'  中心の位置を指示して下さい。";
// Position of the centre button on the top toolbar, used both to press it and to read whether it
// is down.
constexpr int kCentre = 26;

class MenuCommandsTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();
    // The connections are made on the main window's actions, so the base fixture has to have built
    // that window first.
    ConnectMenuCommands(MainForm);
  }
  QString Prompt() const { return MainForm->lblMsg->text(); }
  // Returns a reference to the live view, so its values change with each zoom or pan. A test that
  // needs the old view has to copy it.
  const ViewRect& View() const { return Cad::ViewRects[5]; }
  bool CentrePressed() const { return MainForm->tbToolBar->Pressed(kCentre); }
  // The image holds the drawing alone and the screen may have a band on top, so any difference
  // between them means a band is showing.
  bool BandOnScreen() const { return DrawForm->surface().Screen() != DrawForm->surface().Image(); }
};

TEST_F(MenuCommandsTest, ZoomWindowInterruptsTheCommandAndRestoresIt) {
  StartDrawCommand(Cad::DrawCommand::Line);
  MainForm->mnuViewZoom->trigger();
  EXPECT_TRUE(MainForm->mnuViewZoom->isChecked());
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::FirstCorner);
  EXPECT_EQ(Prompt(), "'拡大' 最初のｺｰﾅｰを指示して下さい。");
  Click(100, 50);
  Click(200, 150);
  // 100 by 100 on a 4:3 canvas: widened to 133.3 about its centre.
  EXPECT_NEAR(View().X1, 150 - 200.0 / 3, 1e-3);
  EXPECT_NEAR(View().X2, 150 + 200.0 / 3, 1e-3);
  // The window's height already fits the canvas, so y keeps the clicked 50 to 150 and just the
  // width grows.
  EXPECT_NEAR(View().Y1, 50, 1e-3);
  EXPECT_NEAR(View().Y2, 150, 1e-3);
  EXPECT_FALSE(MainForm->mnuViewZoom->isChecked());
  // Finishing the zoom brings back the interrupted command's prompt, and the line can go on
  // without being started again.
  EXPECT_EQ(Prompt(), "'直線'  始点を指示して下さい。");
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::Line);
  // The button and the pop-up item start the same.
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("範囲拡大"));
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::FirstCorner);
  // Starting the zoom a second time while it waits for its first corner keeps it waiting; it does
  // not switch the mode off.
  MainForm->mnuPicZoom->trigger();
  EXPECT_EQ(Cad::View.ZoomWinState, Cad::ZoomStep::FirstCorner);
  EXPECT_TRUE(MainForm->mnuViewZoom->isChecked());
}

TEST_F(MenuCommandsTest, CentreModeWaitsForTheCanvasClick) {
  bool waited = false;
  // Triggering the item does not return until the mode ends, so the click is queued to run while
  // it waits.
  AtNextPump(*env.clock, [&] {
    waited = CentrePressed() && MainForm->mnuViewCenter->isChecked() && Prompt() == kCentrePrompt;
    Click(300, 200);
  });
  MainForm->mnuViewCenter->trigger();
  // Shows that the queued click really ran, and that button, menu mark and prompt were all set at
  // that moment.
  EXPECT_TRUE(waited);
  EXPECT_NEAR((View().X1 + View().X2) / 2, 300, 1e-3);
  EXPECT_NEAR((View().Y1 + View().Y2) / 2, 200, 1e-3);
  EXPECT_FALSE(CentrePressed());
  EXPECT_FALSE(MainForm->mnuViewCenter->isChecked());
  EXPECT_EQ(Prompt(), "");
}

TEST_F(MenuCommandsTest, CentreTwiceLeavesTheMode) {
  // A copy, not a reference, because it is compared with the view after the mode has ended.
  const ViewRect before = View();
  // The second press comes from inside the first one's wait, as a user's would. It ends the mode,
  // and the view stays where it was.
  AtNextPump(*env.clock, [&] { MainForm->tbToolBar->Click(kCentre); });
  MainForm->tbToolBar->Click(kCentre);
  EXPECT_FALSE(CentrePressed());
  EXPECT_FALSE(MainForm->mnuViewCenter->isChecked());
  EXPECT_EQ(Prompt(), "");
  EXPECT_FLOAT_EQ(View().X1, before.X1);
}

TEST_F(MenuCommandsTest, ACommandStartedMeanwhileEndsTheCentreModeAndKeepsItsPrompt) {
  // The new command sets its own prompt while the centre mode is still waiting. Ending the mode
  // must not blank that prompt, as it does when no command is running.
  AtNextPump(*env.clock, [] { StartDrawCommand(Cad::DrawCommand::Line); });
  MainForm->mnuViewCenter->trigger();
  EXPECT_FALSE(CentrePressed());
  EXPECT_FALSE(MainForm->mnuViewCenter->isChecked());
  EXPECT_EQ(Prompt(), "'直線'  始点を指示して下さい。");
}

TEST_F(MenuCommandsTest, PanByTheLeftButton) {
  const float left = View().X1;
  MainForm->mnuViewMove->trigger();
  EXPECT_TRUE(MainForm->mnuViewMove->isChecked());
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Armed);
  EXPECT_EQ(Prompt(), "'画面移動'  マウスの左ボタンを押したまま指示して下さい。");
  // The canvas works in pixels during the pan: 40 pixels right.
  DrawForm->Form_MouseDown(1, 0, 100, 100);
  DrawForm->Form_MouseUp(1, 0, 140, 100);
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Off);
  // The drawing follows the pointer, so dragging right moves the view's left edge to the left.
  // Here 40 pixels are 20 world units, two pixels to a unit.
  EXPECT_NEAR(View().X1, left - 20, 1e-3);
  EXPECT_FALSE(MainForm->mnuViewMove->isChecked());
  // A pan ends with the button's release, so it has to be armed anew; the pop-up item does that
  // just as the menu item does.
  MainForm->mnuPicMove->trigger();
  EXPECT_EQ(Cad::View.PanState, Cad::PanStep::Armed);
}

TEST_F(MenuCommandsTest, LayerItemsAndButtons) {
  // List positions start at 0 and layers at 1, so position 2 makes layer 3 the current one, which
  // is the one left visible below.
  MainForm->cmbLayer->SetListIndex(2);
  MainForm->mnuViewLyrOff->trigger();
  // Layer 300 is checked as well, to show that hiding reaches far down the layer table and not
  // just its first entries.
  for (int i : {1, 2, 4, 300}) EXPECT_EQ(Cad::Layers[i].Visible, 0) << i;
  EXPECT_EQ(Cad::Layers[3].Visible, -1);
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("すべてのﾚｲﾔを表示"));
  for (int i : {1, 2, 3, 4, 300}) EXPECT_EQ(Cad::Layers[i].Visible, -1) << i;
  MainForm->cmbLayer->SetListIndex(0);
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("現在のﾚｲﾔ以外を非表示"));
  EXPECT_EQ(Cad::Layers[1].Visible, -1);
  EXPECT_EQ(Cad::Layers[2].Visible, 0);
}

TEST_F(MenuCommandsTest, LayerPicksStartTheirEditingCommands) {
  MainForm->mnuViewLyrOff1->trigger();
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::HideOtherLayers);
  EXPECT_EQ(Cad::Cmd.PickMode, "線の検索");
  EXPECT_TRUE(MainForm->mnuViewLyrOff1->isChecked());
  EXPECT_EQ(Prompt(), "'選択したﾃﾞｰﾀの画層以外を非表示'  データを選択して下さい。");
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("選択したﾃﾞｰﾀのﾚｲﾔを非表示"));
  EXPECT_EQ(Cad::Cmd.EditCmd, Cad::EditCommand::HidePickedLayer);
  // The two layer picks exclude each other: starting the second clears the first one's mark.
  EXPECT_FALSE(MainForm->mnuViewLyrOff1->isChecked());
  EXPECT_TRUE(MainForm->mnuViewLyrOff2->isChecked());
  EXPECT_EQ(Prompt(), "'選択したﾃﾞｰﾀの画層を非表示'  データを選択して下さい。");
}

TEST_F(MenuCommandsTest, ABandStaysUnlessTheDialogRedrewTheCanvas) {
  StartDrawCommand(Cad::DrawCommand::Line);
  Click(10, 20);
  DrawForm->Form_MouseMove(0, 0, 80, 20);
  ASSERT_EQ(Cad::Bands.LineBandOn, 1);
  ASSERT_TRUE(BandOnScreen());
  // The text style dialog draws nothing: the band is still there and moves on as it is.
  WhenShown(*env.clock, "frmDlgFont", [](QWidget* w) { static_cast<dlg::DialogForm*>(w)->OKButton->click(); });
  MainForm->mnuToolsFontStyle->trigger();
  EXPECT_EQ(Cad::Bands.LineBandOn, 1);
  EXPECT_TRUE(BandOnScreen());
  // The dimension dialog redraws the drawing, which takes the band away.
  WhenShown(*env.clock, "frmDlgDim", [](QWidget* w) { static_cast<dlg::DialogForm*>(w)->OKButton->click(); });
  MainForm->mnuToolsDimStyle->trigger();
  EXPECT_FALSE(BandOnScreen());
  // -1 records that the band is still wanted but no longer on the screen. The next move draws it
  // afresh and sets the state back to 1.
  EXPECT_EQ(Cad::Bands.LineBandOn, -1);
  DrawForm->Form_MouseMove(0, 0, 90, 30);
  EXPECT_EQ(Cad::Bands.LineBandOn, 1);
  EXPECT_TRUE(BandOnScreen());
}

TEST_F(MenuCommandsTest, GridAndOptionDialogsFromTheMenus) {
  WhenShown(*env.clock, "frmDlgGrid", [](QWidget* w) {
    auto* grid = static_cast<frmDlgGrid*>(w);
    // The same value goes into all four boxes; the checks then follow one into the drawing mode
    // and another into the saved settings.
    for (dlg::TextBox* b : {grid->txtSnapX, grid->txtSnapY, grid->txtGridX, grid->txtGridY}) b->setText("5");
    grid->OKButton->click();
  });
  MainForm->mnuToolsGrid->trigger();
  EXPECT_FLOAT_EQ(Cad::Mode.SnapX, 5);
  EXPECT_EQ(platform::GetSetting("Scale", "GridY"), "5");
  WhenShown(*env.clock, "frmOption", [](QWidget* w) { static_cast<dlg::DialogForm*>(w)->CancelButton->click(); });
  MainForm->mnuViewOptions->trigger();
  // Opened from the menu, the options start on their first tab, and that tab number is what is
  // stored.
  EXPECT_EQ(platform::GetSetting("Dialog", "DlgOption"), "0");
}

TEST_F(MenuCommandsTest, HelpContents) {
  auto help = std::make_shared<platform::RecordingHelp>();
  platform::SetHelpService(help);
  // The help file name is global, so it is put back at the end for the tests that follow.
  const QString kept = HelpFile;
  // With no help file named, the user gets a message and the help service is never called.
  HelpFile.clear();
  env.boxes->Expect("ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。",
                    platform::mb::OK, MainForm->windowTitle());
  MainForm->mnuHelpContents->trigger();
  EXPECT_TRUE(help->contents.empty());
  HelpFile = env.appPath() + "Tessaly.hlp";
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("ﾍﾙﾌﾟ"));
  ASSERT_EQ(help->contents.size(), 1u);
  EXPECT_EQ(help->contents[0], HelpFile);
  // A failure reported by the service is shown to the user word for word in a message box.
  help->failure = "ヘルプ ファイル Tessaly.html が見つかりません。";
  env.boxes->Expect(help->failure, platform::mb::OK, MainForm->windowTitle());
  MainForm->mnuHelpContents->trigger();
  EXPECT_TRUE(env.boxes->AllSeen());
  // Two boxes for three calls: the successful one in the middle showed none.
  ASSERT_EQ(env.boxes->shown.size(), 2u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::Information);
  HelpFile = kept;
  platform::SetHelpService(nullptr);
}

TEST_F(MenuCommandsTest, TutorialLauncherStartsOnlyWhenInstalled) {
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  MainForm->mnuHelpVazaraance->trigger();
  // The launcher's file does not exist yet, so the item starts nothing.
  EXPECT_TRUE(processes->started.empty());

  env.writeFile("Guidance/vazara", "#!/bin/sh\n");
  // The file is given the right to run, as an installed launcher would have.
  QFile(env.file("Guidance/vazara")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  MainForm->tbToolBar->Click(MainForm->tbToolBar->IndexOfKey("操作説明"));
  ASSERT_EQ(processes->started.size(), 1u);
  EXPECT_EQ(processes->started[0].program, env.file("Guidance/vazara"));
  EXPECT_TRUE(processes->started[0].arguments.isEmpty());

  // Without a program folder nothing is looked for in the current folder.
  const std::string kept = AppPath;
  // With an empty folder the launcher's path would become a relative one, and a program of that
  // name in the current folder might be started.
  AppPath.clear();
  MainForm->mnuHelpVazaraance->trigger();
  AppPath = kept;
  // Still the one start from the toolbar button; the call without a program folder added none.
  EXPECT_EQ(processes->started.size(), 1u);
  platform::SetProcessService(nullptr);
}

}  // namespace
}  // namespace Tessaly
