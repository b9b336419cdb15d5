// Formulas registered through the editor and what the quantity tab shows:
// the row's quantity in metres at the sheet's decimals, its display form,
// a box computed from others on Enter, and a formula that is refused.
#include "common/cp932.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

// Drives a real sheet window to enter formulas by button and as text, then checks what the window
// shows, keeps and saves. The sheet, the settings and the unit list are put in place before Open,
// so that the window loads with them. One test follows a formula from the buttons through storing,
// typed box values and display to a reread of the file; the other checks that a refused formula
// leaves the row without one.
class QuantityTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    // Box a1 is index 0 in the file's sheet but index 1 in the window's Boxes and txtBtn, hence
    // the n - 1 here.
    for (int n : {1, 2, 3}) {
      sheet.Boxes[n - 1].Used = -1;
      sheet.Boxes[n - 1].Left = static_cast<float>(900 * n);
      sheet.Boxes[n - 1].Top = 1200;
    }
    platform::SaveSetting("Dialog", "Tab", "2");
    platform::SaveSetting("Dialog", "Digit", "2");
    env.writeFile("List/Unit.lst", QByteArray::fromStdString(cp932::FromUtf8("m3\r\nm2\r\n")));
    WriteFile();
    w = Open();
  }
  void Type(sheet::TextBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    Keys(box, text);
  }
  frmCalculate* w = nullptr;
};

TEST_F(QuantityTest, RegisteredFormulasGiveTheShownQuantityAndBoxes) {
  EXPECT_EQ(w->cmbUnit->currentText(), "m2");  // the sorted list's first
  Click(w->optCalType[0]);
  Click(w->optName[0]);
  for (QPushButton* b : {static_cast<QPushButton*>(w->cmdTxt[1]), w->cmdKey[14], static_cast<QPushButton*>(w->cmdTxt[2])})
    Click(b);
  ASSERT_EQ(w->txtCal->text(), "a1*a2");
  w->cmbUnit->SetListIndex(1);
  Click(w->cmdWrite);
  EXPECT_EQ(w->NameRows[0].Formula, "a1*a2");
  EXPECT_EQ(w->NameRows[0].Unit, "m3");
  EXPECT_FALSE(w->optName[0]->isChecked());

  Click(w->optCalType[1]);
  // With this type chosen, the first box pressed becomes the target: a3 is followed by "=" without
  // a key for it.
  Click(w->cmdTxt[3]);
  Click(w->cmdTxt[1]);
  Click(w->cmdKey[16]);  // "+"
  Click(w->cmdTxt[2]);
  ASSERT_EQ(w->txtCal->text(), "a3=a1+a2");
  Click(w->cmdWrite);
  EXPECT_EQ(w->Boxes[3].FormulaType, 2);

  w->SSTab1->setCurrentIndex(0);
  EXPECT_FALSE(w->txtBtn[3]->isEnabled());
  Click(w->optCalName[0]);
  EXPECT_EQ(w->lblUnitT0->text(), "m3");
  EXPECT_EQ(w->lblAns->text(), "0.00");
  QTest::mouseClick(w->txtBtn[1], Qt::LeftButton);
  Type(w->txtBtn[1], "1500");
  Enter(w->txtBtn[1]);
  ASSERT_TRUE(w->txtBtn[2]->hasFocus());
  Type(w->txtBtn[2], "2000");
  Enter(w->txtBtn[2]);
  EXPECT_EQ(w->txtBtn[3]->text(), "3500");  // unrounded, in millimetres
  // a1*a2 is 1.5 m × 2 m = 3.00, while a3 stays 1500 + 2000 in the millimetres typed.
  EXPECT_EQ(w->lblAns->text(), "3.00");     // square metres at two decimals
  EXPECT_EQ(w->lblCalculate->text(), " 1.5×2");
  w->cmbDigit->SetListIndex(0);
  EXPECT_EQ(w->lblAns->text(), "3");

  MainForm->mnuFileSave->trigger();
  const auto saved = Reread();
  EXPECT_EQ(saved.Names[0].Formula, "a1*a2");
  EXPECT_EQ(saved.Boxes[2].Formula, "a3=a1+a2");
  EXPECT_EQ(saved.Boxes[0].Value, 1500);
  EXPECT_EQ(saved.Boxes[2].Result, 3500);
}

TEST_F(QuantityTest, RefusedNameFormulaIsWarnedAndNotStored) {
  Click(w->optCalType[0]);
  Click(w->optName[0]);
  const struct {
    QString formula, warning;
  } cases[] = {
      {"a1+", "算式の中に誤りがあります.　　"},
      {"a7*2", "算式の中に誤りがあります.「a7」が見つかりません。　　"},
      {"(a1+a2", "算式の中の \"(\" の数が違います.　　"},
  };
  // A refused text stays in the input for correction, so each pass overwrites the one before it.
  for (const auto& c : cases) {
    w->txtCal->setText(c.formula);
    env.boxes->Expect(c.warning, platform::mb::OK, "計算式エラー");
    Click(w->cmdWrite);
    EXPECT_EQ(w->NameRows[0].Formula, "") << c.formula.toStdString();
    EXPECT_EQ(w->txtCal->text(), c.formula);
  }
}

}  // namespace
}  // namespace Kaltrin
