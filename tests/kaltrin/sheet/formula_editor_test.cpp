// The formula editor driven as the user does: the keypad's context rules,
// the reference and box buttons, "BS" taking back whole references, the
// keyboard filter, and registering a box formula with its colour.
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

class EditorTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    sheet.Names[0].Name = "体積";
    sheet.Names[0].IsNumeric = 1;
    for (int n : {1, 2, 3, 12}) {
      sheet.Boxes[n - 1].Used = -1;
      sheet.Boxes[n - 1].Left = static_cast<float>(600 + 600 * (n % 6));
      sheet.Boxes[n - 1].Top = static_cast<float>(600 + 300 * (n / 6));
    }
    platform::SaveSetting("Dialog", "Tab", "2");
    WriteFile();
    w = Open();
    ASSERT_EQ(w->SSTab1->currentIndex(), 2);
  }
  // Presses a keypad key by caption, a row or length button ("n1", "L1")
  // or a box button ("a3") by its name.
  void Press(const QString& key) {
    for (QPushButton* k : w->cmdKey)
      if (k->text() == key) return Click(k);
    for (QPushButton* c : w->cmdCal)
      if (c->text() == key) return Click(c);
    for (int n = 1; n <= 30; ++n)
      if (w->cmdTxt[n]->text() == key) return Click(w->cmdTxt[n]);
    ADD_FAILURE() << "no key " << key.toStdString();
  }
  void PressAll(const QStringList& keys) {
    for (const QString& k : keys) Press(k);
  }
  frmCalculate* w = nullptr;
};

TEST_F(EditorTest, KeypadElementsStandInFiveRowsByNumber) {
  const char* captions[24] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", " ",
                              "=", "/", "*", "-", "+", "^", "√", "π", "(", ")", "BS", "AC"};
  for (int e = 0; e < 24; ++e) EXPECT_EQ(w->cmdKey[e]->text(), captions[e]) << "element " << e;
  const std::vector<std::vector<int>> rows = {
      {13, 14, 15, 16, 22}, {7, 8, 9, 17, 23}, {4, 5, 6, 18, 19}, {1, 2, 3, 20, 21}, {0, 10, 11, 12}};
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const QRect key = w->cmdKey[rows[r][i]]->geometry();
      EXPECT_EQ(key.y(), w->cmdKey[rows[r][0]]->y()) << "element " << rows[r][i];
      if (r > 0) {
        EXPECT_GT(key.y(), w->cmdKey[rows[r - 1][0]]->y());
      }
      if (i > 0) {
        EXPECT_GT(key.x(), w->cmdKey[rows[r][i - 1]]->geometry().right()) << "element " << rows[r][i];
      }
    }
  }
}

TEST_F(EditorTest, KeypadFollowsTheTextSoFar) {
  EXPECT_FALSE(w->cmdKey[0]->isVisible());  // no kind chosen yet
  Press("1");
  EXPECT_EQ(w->Beeps, 1);
  Click(w->optCalType[0]);
  Click(w->optName[0]);
  EXPECT_EQ(w->lblCalName->text(), "算式：(体積)");
  ASSERT_TRUE(w->txtCal->isEnabled());
  EXPECT_TRUE(w->cmdKey[0]->isVisible());

  const struct {
    QStringList keys;
    QString text;
    int beeps;
  } cases[] = {
      {{"1", ".", "5", "."}, "1.5", 1},            // the number has its point
      {{"1", ".", "5", "*", "2", "."}, "1.5*2.", 0},
      {{"(", "1", "+", "2", ")", "3"}, "(1+2)", 1},
      {{"=", "-", "*", ")"}, "", 4},               // nothing to follow
      {{"√", "9", "π"}, "√9", 1},
      {{"π", "(", "π"}, "π", 2},
      {{"1", "+", "+", "-", "*"}, "1+", 3},
      {{"1", "*", "-", "2"}, "1*-2", 0},
      {{"1", " ", "=", "="}, "1 =", 1},
      {{"n1", "5", "(", "*", "L1"}, "n1*L1", 2},   // no digit or "(" after a reference
      {{"a12", "*", "a3", "BS"}, "a12*", 0},      // a reference goes whole
      {{"a12", "BS"}, "", 0},
      {{"n1", "BS"}, "", 0},
      {{"1", "2", "BS"}, "1", 0},
  };
  for (const auto& c : cases) {
    Press("AC");
    w->Beeps = 0;
    PressAll(c.keys);
    EXPECT_EQ(w->txtCal->text(), c.text) << c.keys.join(' ').toStdString();
    EXPECT_EQ(w->Beeps, c.beeps) << c.keys.join(' ').toStdString();
    EXPECT_TRUE(w->txtCal->hasFocus());
  }

  // The keyboard lets formula characters through, letters as the language spells them.
  Press("AC");
  Keys(w->txtCal, "A1+N2*lx");
  EXPECT_EQ(w->txtCal->text(), "a1+n2*L");
  QTest::keyClick(w->txtCal, Qt::Key_Escape);
  EXPECT_EQ(w->txtCal->text(), "");
}

TEST_F(EditorTest, BoxFormulaIsBuiltFromBoxButtonsAndRegisteredWithItsColour) {
  Click(w->optCalType[1]);
  EXPECT_FALSE(w->optName[0]->isEnabled());
  EXPECT_TRUE(w->cmdTxt[1]->isEnabled());  // on the figure
  EXPECT_FALSE(w->cmdTxt[4]->isEnabled());  // still in the palette
  PressAll({"a1", "a1"});
  EXPECT_EQ(w->txtCal->text(), "a1=");
  EXPECT_EQ(w->Beeps, 1);  // a1 is being defined
  PressAll({"5", "√", "a2", "*", "2"});
  EXPECT_EQ(w->Beeps, 3);  // no digit right after "=", no root in a box formula
  EXPECT_EQ(w->txtCal->text(), "a1=a2*2");
  Click(w->cmdWrite);
  EXPECT_EQ(w->Boxes[1].Formula, "a1=a2*2");
  EXPECT_EQ(w->Boxes[1].FormulaType, 2);
  EXPECT_EQ(sheet::BackColor(w->cmdTxt[1]), SheetColor::Calculation);
  EXPECT_EQ(w->txtCal->text(), "");
  EXPECT_FALSE(w->cmdWrite->isEnabled());

  // A calculation box is no operand; a bare head goes with one "BS".
  PressAll({"a2", "a1"});
  EXPECT_EQ(w->txtCal->text(), "a2=");
  EXPECT_EQ(w->Beeps, 4);
  Press("BS");
  EXPECT_EQ(w->txtCal->text(), "");

  // Its formula comes back on an empty editor; AC and 確定 take it away.
  Press("a1");
  EXPECT_EQ(w->txtCal->text(), "a1=a2*2");
  EXPECT_EQ(w->LoadedBoxFormula, 1);
  Press("AC");
  Click(w->cmdWrite);
  EXPECT_EQ(w->Boxes[1].FormulaType, 0);
  EXPECT_EQ(w->Boxes[1].Formula, "");
  EXPECT_EQ(sheet::BackColor(w->cmdTxt[1]), SheetColor::ButtonFace);

  // Saved with the sheet.
  Keys(w->txtCal, "a12=a3");
  Click(w->cmdWrite);
  MainForm->mnuFileSave->trigger();
  EXPECT_EQ(Reread().Boxes[11].Formula, "a12=a3");
  EXPECT_EQ(Reread().Boxes[11].FormulaType, 1);
}

}  // namespace
}  // namespace Kaltrin
