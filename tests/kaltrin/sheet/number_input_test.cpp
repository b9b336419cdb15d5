// Typed numbers on the quantity tab: the keys a box or a row input takes,
// what leaving stores, and where Enter sends the focus.
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

class NumberInputTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    sheet.Names[0].IsNumeric = 1;
    sheet.Names[2].Name = "面積";
    sheet.Names[2].IsNumeric = 1;
    sheet.Names[1].IsNumeric = 0;
    sheet.Lengths[1].Shown = 0;
    for (int n : {1, 2, 3}) {
      sheet.Boxes[n - 1].Used = -1;
      sheet.Boxes[n - 1].Left = static_cast<float>(900 * n);
      sheet.Boxes[n - 1].Top = 1200;
    }
    sheet.Boxes[1].Formula = "a2=a1";
    sheet.Boxes[1].FormulaType = 1;
    platform::SaveSetting("Dialog", "Tab", "0");
    platform::SaveSetting("Dialog", "Digit", "2");
    WriteFile();
    w = Open();
    ASSERT_EQ(w->SSTab1->currentIndex(), 0);
  }
  frmCalculate* w = nullptr;
};

TEST_F(NumberInputTest, BoxesTakeDigitsAndOnePointAndStoreWhatIsLeft) {
  EXPECT_EQ(w->txtBtn[1]->text(), "0");  // placed, nothing typed
  EXPECT_FALSE(w->txtBtn[2]->isEnabled());  // computed by its formula
  EXPECT_TRUE(w->txtBtn[4]->isHidden());
  w->txtBtn[1]->setFocus();
  w->txtBtn[1]->clear();
  Keys(w->txtBtn[1], "-12.5.x3");
  EXPECT_EQ(w->txtBtn[1]->text(), "12.53");
  QTest::keyClick(w->txtBtn[1], Qt::Key_Backspace);
  EXPECT_EQ(w->txtBtn[1]->text(), "12.5");
  w->txtBtn[3]->setFocus();  // leaving stores the value
  EXPECT_EQ(w->Boxes[1].Value, 12.5);
  Keys(w->txtBtn[3], "123456789");
  EXPECT_EQ(w->txtBtn[3]->text(), "1234567");
  w->txtBtn[3]->setText("1.00000000000001");  // a result is shown whole
  EXPECT_EQ(w->txtBtn[3]->text(), "1.00000000000001");
  QTest::keyClick(w->txtBtn[3], Qt::Key_Escape);
  w->txtBtn[1]->setFocus();
  EXPECT_EQ(w->Boxes[3].Value, 0);
}

TEST_F(NumberInputTest, EnterWalksOnOverDisabledBoxesUntilTheClickedOne) {
  QTest::mouseClick(w->txtBtn[1], Qt::LeftButton);
  EXPECT_EQ(w->LastClickedBox, 1);
  Enter(w->txtBtn[1]);
  EXPECT_TRUE(w->txtBtn[3]->hasFocus());  // a2 has a formula
  EXPECT_EQ(w->SheetModified, -1);
  Enter(w->txtBtn[3]);
  EXPECT_TRUE(w->SSTab1->hasFocus());  // back at the clicked box
  w->LastClickedBox = 0;
  w->txtBtn[3]->setFocus();
  Enter(w->txtBtn[3]);
  EXPECT_TRUE(w->txtBtn[1]->hasFocus());  // round to a1
}

TEST_F(NumberInputTest, TheWindowShowsTheSheetChangedUntilItIsSaved) {
  EXPECT_FALSE(w->isWindowModified()) << "loading is no change";
  w->txtBtn[1]->setFocus();
  w->txtBtn[1]->clear();
  Keys(w->txtBtn[1], "250");
  Enter(w->txtBtn[1]);
  EXPECT_EQ(w->txtBtn[2]->text(), "250");  // recomputed
  EXPECT_TRUE(w->isWindowModified());
  MainForm->mnuFileSave->trigger();
  EXPECT_FALSE(w->isWindowModified());
  EXPECT_EQ(Reread().Boxes[1].Result, 250);

  w->SSTab1->setCurrentIndex(1);
  Click(w->chkName[1]);
  EXPECT_TRUE(w->isWindowModified());
  env.boxes->Expect("データの変更を保存しますか.", platform::mb::No, "データの保存");
  MainForm->mnuFileClose->trigger();
}

TEST_F(NumberInputTest, RowNumbersRoundOnLeavingAndEnterRunsOnToLengthsThenBoxes) {
  EXPECT_FALSE(w->txtNum[1]->isVisible());  // takes no number
  w->txtNum[0]->setFocus();
  Keys(w->txtNum[0], "12.5.");
  Enter(w->txtNum[0]);
  EXPECT_TRUE(w->txtNum[2]->hasFocus());
  EXPECT_EQ(w->txtNum[0]->text(), "12.50");
  EXPECT_EQ(w->NameRows[0].Number, 12.5);
  Enter(w->txtNum[2]);
  EXPECT_TRUE(w->txtNum[18]->hasFocus());  // L1; L2 is not shown
  Enter(w->txtNum[18]);
  EXPECT_TRUE(w->txtBtn[1]->hasFocus());

  // Coarser decimals re-round what is shown; the stored number stays.
  w->cmbDigit->SetListIndex(0);
  EXPECT_EQ(w->txtNum[0]->text(), "12");
  EXPECT_EQ(w->NameRows[0].Number, 12.5);
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(Reread().Names[0].Number, 12);  // the shown text is what is saved
}

TEST_F(SheetTest, StoredNumbersOpenAtTheRememberedDecimalsAndSurviveASave) {
  sheet.Names[0].Name = "体積";
  sheet.Names[0].IsNumeric = 1;
  sheet.Names[0].Number = 12.5;
  sheet.Lengths[0].Value = 25;
  platform::SaveSetting("Dialog", "Tab", "0");
  platform::SaveSetting("Dialog", "Digit", "1");
  WriteFile();
  frmCalculate* w = Open();
  EXPECT_EQ(w->txtNum[0]->text(), "12.5");
  EXPECT_EQ(w->txtNum[18]->text(), "25.0");
  EXPECT_EQ(w->SheetModified, 0);

  w->SSTab1->setCurrentIndex(1);
  Click(w->chkName[1]);  // another row changes; the numbers are written as shown
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(Reread().Names[0].Number, 12.5);
  EXPECT_EQ(Reread().Lengths[0].Value, 25);
}

}  // namespace
}  // namespace Kaltrin
