// The output size dialog: its boxes from the settings, the digit filter,
// Enter copying a size in range, the range warning, and the answer in the
// main window's Tag with the settings written only on OK.
#include <gtest/gtest.h>

#include <QTest>

#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/dialogs/frm_size.h"

namespace Tessaly {
using dialogs_test::Activate;

namespace {

const char* const kRange = "10～300の範囲内を入力してください。";

class SizeDialogTest : public EditorTest {};

TEST_F(SizeDialogTest, BoxesTakeFourDigitsAndEnterCopiesASizeInRange) {
  frmSize dlg(&MainForm->Tag, MainForm);
  EXPECT_EQ(dlg.windowTitle(), "図面出力設定");
  EXPECT_EQ(dlg.txtZumen->text(), "100");
  EXPECT_EQ(dlg.txtFont->text(), "100");
  Activate(&dlg);
  dlg.txtZumen->setFocus();
  EXPECT_EQ(dlg.txtZumen->selectedText(), "100");
  QTest::keyClicks(dlg.txtZumen, "1a-5. 07");
  EXPECT_EQ(dlg.txtZumen->text(), "1507");  // four digits at most
  dlg.txtZumen->setText("150");
  QTest::keyClick(dlg.txtZumen, Qt::Key_Return);
  EXPECT_EQ(dlg.txtFont->text(), "150");
  EXPECT_EQ(dlg.focusWidget(), dlg.txtFont);
  QTest::keyClick(dlg.txtFont, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);
}

TEST_F(SizeDialogTest, ASizeOutOfRangeIsWarnedAndKeepsTheFocus) {
  frmSize dlg(&MainForm->Tag, MainForm);
  Activate(&dlg);
  dlg.txtZumen->setFocus();
  dlg.txtZumen->setText("5");
  env.boxes->Expect(kRange, platform::mb::OK, "範囲");
  QTest::keyClick(dlg.txtZumen, Qt::Key_Return);
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(dlg.txtFont->text(), "100");  // not copied
  EXPECT_EQ(dlg.focusWidget(), dlg.txtZumen);
}

TEST_F(SizeDialogTest, OkWritesTheSettingsAndCancelLeavesThem) {
  platform::SaveSetting("Param", "KtRatio", "80");
  platform::SaveSetting("Param", "FontRatio", "120");
  {
    frmSize dlg(&MainForm->Tag, MainForm);
    EXPECT_EQ(dlg.txtZumen->text(), "80");
    EXPECT_EQ(dlg.txtFont->text(), "120");
    dlg.txtZumen->setText("60");
    dlg.CancelButton_Click();
    EXPECT_EQ(MainForm->Tag, "Cancel");
    EXPECT_EQ(platform::GetSetting("Param", "KtRatio"), "80");
  }
  frmSize dlg(&MainForm->Tag, MainForm);
  dlg.txtZumen->setText("60");
  dlg.txtFont->setText("250");
  dlg.OKButton_Click();
  EXPECT_EQ(MainForm->Tag, "OK");
  EXPECT_EQ(platform::GetSetting("Param", "KtRatio"), "60");
  EXPECT_EQ(platform::GetSetting("Param", "FontRatio"), "250");
}

}  // namespace
}  // namespace Tessaly
