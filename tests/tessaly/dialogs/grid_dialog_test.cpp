// The grid dialog: its boxes and keys, the step checks (which never bounce
// between boxes), and OK on the engine, the shown grid and the settings.
#include <gtest/gtest.h>

#include <QTest>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/dialogs/frm_dlg_grid.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::AllSettings;
using dialogs_test::ChangedSince;

namespace {

const char* const kZero = "0 以上の数値を入力してください。";
const char* const kTooSmall = "間隔が小さすぎます。もっと大きな数値を入力してください。";

class GridDialogTest : public EditorTest {
 protected:
  void Fill(frmDlgGrid& dlg, const char* sx, const char* sy, const char* gx, const char* gy) {
    dlg.txtSnapX->setText(sx);
    dlg.txtSnapY->setText(sy);
    dlg.txtGridX->setText(gx);
    dlg.txtGridY->setText(gy);
  }
};

TEST_F(GridDialogTest, MissingSettingsShowZeroAndKeysFilterAndEscEmpties) {
  frmDlgGrid dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "グリッド設定");
  for (dlg::TextBox* b : {dlg.txtSnapX, dlg.txtSnapY, dlg.txtGridX, dlg.txtGridY}) EXPECT_EQ(b->text(), "0");
  Activate(&dlg);
  ASSERT_EQ(dlg.focusWidget(), dlg.txtSnapX);
  EXPECT_EQ(dlg.txtSnapX->selectedText(), "0");
  QTest::keyClicks(dlg.txtSnapX, "1.2.5-");
  EXPECT_EQ(dlg.txtSnapX->text(), "1.25");
  QTest::keyClick(dlg.txtSnapX, Qt::Key_Escape);
  EXPECT_EQ(dlg.txtSnapX->text(), "");
  EXPECT_TRUE(dlg.isVisible());
}

TEST_F(GridDialogTest, EnterCopiesAStepIntoTheYBox) {
  frmDlgGrid dlg(MainForm);
  Activate(&dlg);
  dlg.txtSnapX->setFocus();
  QTest::keyClicks(dlg.txtSnapX, "2.5");
  QTest::keyClick(dlg.txtSnapX, Qt::Key_Return);
  EXPECT_EQ(dlg.txtSnapY->text(), "2.5");
  EXPECT_EQ(dlg.focusWidget(), dlg.txtSnapY);
  QTest::keyClick(dlg.txtSnapY, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtGridX);
  QTest::keyClicks(dlg.txtGridX, "10");
  QTest::keyClick(dlg.txtGridX, Qt::Key_Return);
  EXPECT_EQ(dlg.txtGridY->text(), "10");
  QTest::keyClick(dlg.txtGridY, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);
}

TEST_F(GridDialogTest, AnEmptyBoxIsRefusedOnceAndTheFocusComesBack) {
  frmDlgGrid dlg(MainForm);
  Activate(&dlg);
  dlg.txtSnapX->setFocus();
  QTest::keyClick(dlg.txtSnapX, Qt::Key_Escape);
  // The box left holds nothing; the one it went to holds "0" and is not
  // checked for losing the focus to the returned focus (a second box would fail).
  env.boxes->Expect(kZero, platform::mb::OK, "スナップ設定");
  QTest::keyClick(dlg.txtSnapX, Qt::Key_Return);
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(dlg.txtSnapY->text(), "0");  // not copied over
  EXPECT_EQ(dlg.txtSnapX->text(), "");
  EXPECT_EQ(dlg.focusWidget(), dlg.txtSnapX);

  // The same from a grid box, titled for the grid.
  QTest::keyClicks(dlg.txtSnapX, "3");
  dlg.txtGridY->setFocus();
  QTest::keyClicks(dlg.txtGridY, "4");
  QTest::keyClick(dlg.txtGridY, Qt::Key_Backspace);
  env.boxes->Expect(kZero, platform::mb::OK, "グリッド設定");
  dlg.txtSnapY->setFocus();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(dlg.focusWidget(), dlg.txtGridY);
}

TEST_F(GridDialogTest, AClickOnOkThatRefusesTheBoxLeftDoesNothingElse) {
  frmDlgGrid dlg(MainForm);
  Fill(dlg, "5", "5", "10", "10");
  Activate(&dlg);
  dlg.txtGridY->setFocus();
  QTest::keyClick(dlg.txtGridY, Qt::Key_Escape);
  const auto before = AllSettings();
  env.boxes->Expect(kZero, platform::mb::OK, "グリッド設定");
  QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
  EXPECT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.focusWidget(), dlg.txtGridY);
  EXPECT_TRUE(ChangedSince(before).empty());
  // Mended, the next click goes through.
  QTest::keyClicks(dlg.txtGridY, "10");
  QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FLOAT_EQ(Cad::Mode.GridY, 10);
}

TEST_F(GridDialogTest, OkRefusesStepsTheSnapCannotWalk) {
  const auto before = AllSettings();
  const float snapX = Cad::Mode.SnapX;
  frmDlgGrid dlg(MainForm);
  Activate(&dlg);
  // A zero that never had the focus reaches OK, which refuses it.
  Fill(dlg, "5", "5", "0", "10");
  env.boxes->Expect(kZero, platform::mb::OK, "グリッド設定");
  QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtGridX);
  EXPECT_TRUE(dlg.isVisible());
  // A step so small that the paper (42000 wide at A3 1/100) holds billions.
  Fill(dlg, "0.00001", "5", "10", "10");
  env.boxes->Expect(kTooSmall, platform::mb::OK, "スナップ設定");
  QTest::mouseClick(dlg.OKButton, Qt::LeftButton);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtSnapX);
  EXPECT_EQ(dlg.txtSnapX->text(), "");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_FLOAT_EQ(Cad::Mode.SnapX, snapX);
  EXPECT_TRUE(ChangedSince(before).empty());
  // The tiny step is refused when the box is left as well.
  dlg.txtSnapX->setFocus();
  QTest::keyClicks(dlg.txtSnapX, "0.001");
  env.boxes->Expect(kTooSmall, platform::mb::OK, "スナップ設定");
  dlg.txtSnapY->setFocus();
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(GridDialogTest, OkSetsTheEngineAndWritesTheFourSteps) {
  frmDlgGrid dlg(MainForm);
  Fill(dlg, "2.5", "5", "10", "20");
  const auto before = AllSettings();
  dlg.OKButton->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FLOAT_EQ(Cad::Mode.SnapX, 2.5f);
  EXPECT_FLOAT_EQ(Cad::Mode.SnapY, 5);
  EXPECT_FLOAT_EQ(Cad::Mode.GridX, 10);
  EXPECT_FLOAT_EQ(Cad::Mode.GridY, 20);
  EXPECT_EQ(ChangedSince(before), (std::set<QString>{"Scale/SnapX", "Scale/SnapY", "Scale/GridX", "Scale/GridY"}));
  EXPECT_EQ(platform::GetSetting("Scale", "SnapX"), "2.5");
}

TEST_F(GridDialogTest, OkRepaintsAShownGridAtTheNewSpacing) {
  FileNew();
  ASSERT_NE(DrawForm, nullptr);
  DrawForm->resize(800, 600);
  DrawForm->surface().Resize(800, 600);
  Cad::SetView(0, 0, 400, 300);
  Cad::Mode.GridMode = -1;
  Cad::Mode.GridX = Cad::Mode.GridY = 10;
  Cad::RedrawAll();
  const platform::Surface& s = DrawForm->surface();
  const auto white = Cad::Rgb(255, 255, 255);
  ASSERT_NE(s.Point(30, 30), white);
  frmDlgGrid dlg(MainForm);
  Fill(dlg, "5", "5", "20", "20");
  dlg.OKButton->click();
  EXPECT_EQ(s.Point(30, 30), white);  // the old grid erased
  EXPECT_NE(s.Point(40, 40), white);
}

}  // namespace
}  // namespace Tessaly
