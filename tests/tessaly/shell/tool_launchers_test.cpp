// The tool launchers: the name of the tool waited for, one tool at a time,
// the toolbars while it runs and the redraw after the development tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "dialog_driver.h"
#include "drawing_canvas_fixture.h"
#include "tessaly/dialogs/frm_helon.h"
#include "tessaly/shell/menu_commands.h"
#include "tessaly/store/cad_state.h"

namespace Tessaly {
using dialogs_test::WhenShown;

namespace {

class ToolLaunchersTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();
    ConnectMenuCommands(MainForm);
  }
  void TearDown() override {
    Pendrex::ShowAsBuiltWindow = nullptr;
    DrawingCanvasTest::TearDown();
  }
};

TEST_F(ToolLaunchersTest, TheDevelopmentToolIsWaitedForAndBlocksASecondTool) {
  bool asBuiltOpened = false;
  Pendrex::ShowAsBuiltWindow = [&] { asBuiltOpened = true; };
  WhenShown(*env.clock, "frmHelon", [&](QWidget* w) {
    EXPECT_EQ(Cad::Cmd.ActiveToolName, "frmHelon");
    EXPECT_EQ(Cad::Cmd.ToolBusy, -1);
    EXPECT_FALSE(MainForm->ToolbarLeft->isEnabled());
    EXPECT_FALSE(MainForm->ToolbarRight->isEnabled());
    // Neither tool opens a second time meanwhile; the toolbars come back.
    MainForm->mnuToolHelon->trigger();
    MainForm->mnuToolDekigata->trigger();
    EXPECT_FALSE(asBuiltOpened);
    EXPECT_TRUE(MainForm->ToolbarLeft->isEnabled());
    EXPECT_EQ(Cad::Cmd.ActiveToolName, "frmHelon");
    static_cast<frmHelon*>(w)->CancelButton->click();
  });
  MainForm->mnuToolHelon->trigger();
  EXPECT_TRUE(Cad::Cmd.ActiveToolName.empty());
  EXPECT_EQ(Cad::Cmd.ToolBusy, 0);
  EXPECT_TRUE(MainForm->ToolbarLeft->isEnabled());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "frmHelon" && w->isVisible());

  MainForm->tbToolBar->onButtonClick("出来形管理図", 0);
  EXPECT_TRUE(asBuiltOpened);
  EXPECT_EQ(Cad::Cmd.ToolBusy, 0);
}

TEST_F(ToolLaunchersTest, WithoutItsWindowTheAsBuiltToolOpensNothing) {
  Pendrex::ShowAsBuiltWindow = nullptr;
  MainForm->mnuToolDekigata->trigger();
  EXPECT_TRUE(Cad::Cmd.ActiveToolName.empty());
  EXPECT_EQ(Cad::Cmd.ToolBusy, 0);
  EXPECT_TRUE(MainForm->ToolbarRight->isEnabled());
}

}  // namespace
}  // namespace Tessaly
