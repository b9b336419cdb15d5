// The options dialog: background colour, the send-object program, the
// remembered tab, and OK on an open drawing.
#include <gtest/gtest.h>

#include <QTest>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/view.h"
#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/dialogs/frm_option.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::AllSettings;
using dialogs_test::ChangedSince;
using Keys = std::set<QString>;

namespace {

// Opens frmOption on the main window, works its widgets directly and checks what closing it leaves
// in the settings, in Cad::Palette and on the canvas. The dialog takes its settings when it is
// built, so a test stores or deletes keys first. AllSettings taken just before the closing step
// and ChangedSince after it yield the keys whose values differ. FileNew supplies the drawing; a
// test that skips it covers the dialog without one.
class OptionDialogTest : public EditorTest {};

TEST_F(OptionDialogTest, MissingBackColorChoosesWhiteAndOkWritesIt) {
  platform::DeleteSetting("Color", "BackColor");
  FileNew();
  ASSERT_NE(DrawForm, nullptr);
  // Black beforehand, so the white found after OK must have come from the dialog.
  DrawForm->surface().BackColor = Cad::Rgb(0, 0, 0);
  frmOption dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "オプション");
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(dlg.optWhite->isChecked());
  EXPECT_TRUE(dlg.picColor->isHidden());
  EXPECT_EQ(dlg.SSTab1->currentIndex(), 0);
  EXPECT_TRUE(dlg.optApp[0]->isChecked());
  EXPECT_FALSE(dlg.txtAppFile->isEnabled());
  const auto before = AllSettings();
  dlg.OKButton->click();
  // The program boxes and the tab are in the set although the test touches none of them: OK writes
  // them regardless.
  EXPECT_EQ(ChangedSince(before), (Keys{"Color/BackColor", "Dialog/DxfAppName", "Dialog/DxfRunFile",
                                        "Dialog/DxfRunOpt", "Dialog/DlgOption"}));
  EXPECT_EQ(platform::GetSetting("Color", "BackColor"), "White");
  EXPECT_EQ(DrawForm->surface().BackColor, Cad::Rgb(255, 255, 255));
  // Colour 1 is kept opposite to the background, black on white and white on black, so that lines
  // drawn in it stay visible.
  EXPECT_EQ(Cad::Palette.Colors[1], Cad::Rgb(0, 0, 0));
  EXPECT_EQ(DrawForm->surface().Image().pixel(5, 5), qRgb(255, 255, 255));  // redrawn on white
}

// What counts is the choice standing at OK: a detour over black that ends on white again is no
// change.
TEST_F(OptionDialogTest, BlackThenWhiteAgainWritesNoColourAndRedrawsNothing) {
  FileNew();
  DrawForm->surface().Resize(800, 600);
  Cad::SetView(0, 0, 400, 300);
  Cad::RedrawAll();
  // The line runs from x 10 to 200 at y 150, so the point (100, 150) checked below lies on it and
  // stays white until something redraws.
  Cad::AddEntity(1, Cad::CurrentProperties(), 10, 150, 200, 150, 0, 0);  // stored, not drawn
  frmOption dlg(MainForm);
  dlg.optBlack->setChecked(true);
  EXPECT_FALSE(dlg.picColor->isHidden());
  dlg.optWhite->setChecked(true);
  const auto before = AllSettings();
  dlg.OKButton->click();
  EXPECT_EQ(ChangedSince(before).count("Color/BackColor"), 0u);
  EXPECT_EQ(DrawForm->surface().Point(100, 150), Cad::Rgb(255, 255, 255));
}

// FileNew is not called, so OK has no canvas to repaint and must manage with storing the setting.
TEST_F(OptionDialogTest, BlackWithoutADrawingOnlyWritesTheSetting) {
  frmOption dlg(MainForm);
  dlg.optBlack->setChecked(true);
  dlg.OKButton->click();
  EXPECT_EQ(platform::GetSetting("Color", "BackColor"), "Black");
}

// The canvas colour chosen is applied as chosen; the current colour stays
// the one in use, whatever the settings file says meanwhile.
TEST_F(OptionDialogTest, BlackOnADrawingComesFromTheChoiceNotFromTheSettingsFile) {
  FileNew();
  const i16 current = Cad::CurColor;
  // If OK reloaded the current colour from the settings, this value would show up as a changed
  // CurColor below.
  platform::SaveSetting("Scale", "Color", "牡丹");  // another program's write
  frmOption dlg(MainForm);
  dlg.optBlack->setChecked(true);
  dlg.OKButton->click();
  EXPECT_EQ(platform::GetSetting("Color", "BackColor"), "Black");
  EXPECT_EQ(Cad::Palette.BackColorName, "Black");
  EXPECT_EQ(DrawForm->surface().BackColor, Cad::Rgb(0, 0, 0));
  EXPECT_EQ(Cad::Palette.Colors[1], Cad::Rgb(255, 255, 255));
  EXPECT_EQ(Cad::CurColor, current);
}

TEST_F(OptionDialogTest, ProgramTabRemembersItselfOnEveryUnload) {
  platform::SaveSetting("Dialog", "DlgOption", "1");
  platform::SaveSetting("Dialog", "DxfRunOpt", "1");
  platform::SaveSetting("Dialog", "DxfAppName", "Viewer");
  platform::SaveSetting("Dialog", "DxfRunFile", "/opt/viewer/viewer");
  {
    frmOption dlg(MainForm);
    EXPECT_EQ(dlg.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(dlg.optApp[1]->isChecked());
    EXPECT_TRUE(dlg.txtAppName->isEnabled());
    EXPECT_EQ(dlg.txtAppFile->text(), "/opt/viewer/viewer");
    dlg.SSTab1->setCurrentIndex(0);
    const auto before = AllSettings();
    dlg.CancelButton->click();
    // Cancel drops the other choices but still stores the tab, here moved from 1 to 0.
    EXPECT_EQ(ChangedSince(before), (Keys{"Dialog/DlgOption"}));
    EXPECT_EQ(platform::GetSetting("Dialog", "DlgOption"), "0");
  }
  {
    frmOption dlg(MainForm);
    dlg.SSTab1->setCurrentIndex(1);
    dlg.close();  // the close box
    EXPECT_EQ(platform::GetSetting("Dialog", "DlgOption"), "1");
  }
}

TEST_F(OptionDialogTest, ProgramBoxesKeysAndTheFileChoice) {
  platform::SaveSetting("Dialog", "DxfRunOpt", "1");
  platform::SaveSetting("Dialog", "DxfRunFile", "/opt/old");
  frmOption dlg(MainForm);
  // A page behind another is hidden and cannot hold the focus, so the program page comes to the
  // front before the focus checks.
  dlg.SSTab1->setCurrentIndex(1);
  Activate(&dlg);
  dlg.txtAppName->setFocus();
  QTest::keyClicks(dlg.txtAppName, "Viewer");
  QTest::keyClick(dlg.txtAppName, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtAppFile);
  EXPECT_EQ(dlg.txtAppFile->selectedText(), "/opt/old");
  // Esc empties this box and goes no further; the dialog has to stay open.
  QTest::keyClick(dlg.txtAppFile, Qt::Key_Escape);
  EXPECT_EQ(dlg.txtAppFile->text(), "");
  EXPECT_TRUE(dlg.isVisible());
  QTest::keyClick(dlg.txtAppFile, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);

  // The answer is queued before the click, because the button asks for the file and uses the reply
  // before click() returns.
  env.dialogs->Answer("/opt/viewer/viewer");
  dlg.cmdFileBib->click();
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  EXPECT_EQ(env.dialogs->requests[0].title, "ファイル名を指定");
  EXPECT_TRUE(env.dialogs->requests[0].filter.startsWith("アプリケーション (*.exe)|*.exe"));
  EXPECT_FALSE(env.dialogs->requests[0].save);
  EXPECT_EQ(dlg.txtAppFile->text(), "/opt/viewer/viewer");
  env.dialogs->Answer("");  // cancelled
  dlg.cmdFileBib->click();
  // The path in the box is offered as the starting file name, and a cancelled choice leaves it
  // there.
  EXPECT_EQ(env.dialogs->requests[1].fileName, "/opt/viewer/viewer");
  EXPECT_EQ(dlg.txtAppFile->text(), "/opt/viewer/viewer");

  // The program boxes are written while disabled as well.
  dlg.optApp[0]->setChecked(true);
  EXPECT_FALSE(dlg.cmdFileBib->isEnabled());
  dlg.OKButton->click();
  EXPECT_EQ(platform::GetSetting("Dialog", "DxfRunOpt"), "0");
  EXPECT_EQ(platform::GetSetting("Dialog", "DxfAppName"), "Viewer");
  EXPECT_EQ(platform::GetSetting("Dialog", "DxfRunFile"), "/opt/viewer/viewer");
  EXPECT_EQ(platform::GetSetting("Dialog", "DlgOption"), "1");
}

}  // namespace
}  // namespace Tessaly
