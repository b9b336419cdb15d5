// The text, dimension and arrow style dialogs driven offscreen: what they
// show from the settings, what OK writes and puts into the engine, their
// keys, and the checks that run when a box is left.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTest>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/view.h"
#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/dialogs/frm_dlg_arrow.h"
#include "tessaly/dialogs/frm_dlg_dim.h"
#include "tessaly/dialogs/frm_dlg_font.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::AllSettings;
using dialogs_test::ChangedSince;
using Keys = std::set<QString>;

namespace {

// Follows style values from the stored settings into the widgets of the font, dimension and arrow
// dialogs, then through OK back into the settings and, for dimensions and arrows, into
// Cad::DimStyle. The fixture clears the style keys, so a test starts from the defaults and stores
// what it needs before it builds a dialog. Tests of keys and focus call Activate first, since
// focus moves also trigger the range check. A warning is announced to env.boxes before the step
// that raises it, and writes are measured as differences between two settings snapshots.
class StyleDialogTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Deletes the full cross of 3 sections and 9 keys, 27 in all, so no key has to be matched to
    // its section. A leftover value would upset both the defaults and the sets of changed keys.
    for (const char* section : {"Font", "Dimension", "Dialog"})
      for (const char* key : {"FontName", "FontBold", "FontItalic", "FontSize", "FontOut", "ArrowSize", "Addline",
                              "Digit", "ArrowType"})
        platform::DeleteSetting(section, key);
  }
  // An installed family, spelt in upper case as a stored name may be.
  static QString InstalledFamily() { return QFontDatabase::families().value(0); }
};

TEST_F(StyleDialogTest, FontDialogShowsDefaultsAndOkWritesExactlyItsKeys) {
  frmDlgFont dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "文字スタイル管理");
  EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(dlg.cmbFontName->currentIndex(), -1);
  EXPECT_EQ(dlg.cmbFontStyle->currentText(), "標準");
  EXPECT_EQ(dlg.txtSize->text(), "0");
  EXPECT_EQ(dlg.txtOut->text(), "100");
  Activate(&dlg);
  EXPECT_EQ(dlg.focusWidget(), dlg.CancelButton);  // once, when shown

  const auto before = AllSettings();
  dlg.OKButton->click();
  // All five keys were deleted in SetUp, so the defaults shown in the boxes become stored values
  // here.
  EXPECT_EQ(ChangedSince(before), (Keys{"Font/FontName", "Font/FontBold", "Font/FontItalic", "Font/FontSize",
                                        "Font/FontOut"}));
  EXPECT_EQ(platform::GetSetting("Font", "FontName"), "");  // no font matched
  EXPECT_EQ(platform::GetSetting("Font", "FontBold"), "False");
  EXPECT_EQ(platform::GetSetting("Font", "FontOut"), "100");
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(StyleDialogTest, FontDialogReadsStoredStyle) {
  const QString family = InstalledFamily();
  ASSERT_FALSE(family.isEmpty());
  // Upper case shows that the lookup ignores case. OK then stores the spelling of the list entry,
  // not the one that was read.
  platform::SaveSetting("Font", "FontName", family.toUpper());
  platform::SaveSetting("Font", "FontBold", "True");
  platform::SaveSetting("Font", "FontItalic", "True");
  platform::SaveSetting("Font", "FontSize", "350");
  platform::SaveSetting("Font", "FontOut", "30");
  frmDlgFont dlg(MainForm);
  EXPECT_EQ(dlg.cmbFontName->currentText(), family);
  EXPECT_EQ(dlg.cmbFontStyle->currentText(), "太字 斜体");
  EXPECT_EQ(dlg.txtSize->text(), "350");
  EXPECT_EQ(dlg.txtOut->text(), "100");  // 30 is outside 50 .. 200
  // Entry 2 is italic alone: OK splits the one style choice into separate bold and italic
  // settings.
  dlg.cmbFontStyle->setCurrentIndex(2);
  dlg.OKButton->click();
  EXPECT_EQ(platform::GetSetting("Font", "FontName"), family);
  EXPECT_EQ(platform::GetSetting("Font", "FontBold"), "False");
  EXPECT_EQ(platform::GetSetting("Font", "FontItalic"), "True");
}

TEST_F(StyleDialogTest, FontDialogKeysAndRangeCheck) {
  frmDlgFont dlg(MainForm);
  Activate(&dlg);
  // Enter walks the chain; the size box takes digits only.
  dlg.cmbFontName->setFocus();
  QTest::keyClick(dlg.cmbFontName, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.cmbFontStyle);
  QTest::keyClick(dlg.cmbFontStyle, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtSize);
  EXPECT_EQ(dlg.txtSize->selectedText(), "0");
  // The dot, the letter and the minus are dropped, leaving 1, 5 and 2. The selected "0" is
  // replaced by the first digit, so the result is 152 and not 0152.
  QTest::keyClicks(dlg.txtSize, "1.5a-2");
  EXPECT_EQ(dlg.txtSize->text(), "152");
  // Enter goes from the size straight to OK; txtOut is not a stop on the way.
  QTest::keyClick(dlg.txtSize, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);

  // 250 is refused when the box is left; the focus goes on.
  dlg.txtOut->setFocus();
  QTest::keyClicks(dlg.txtOut, "250");
  // Must be announced before Enter: the key moves the focus, and the warning comes up while the
  // box is losing it, inside keyClick.
  env.boxes->Expect("50～200の範囲内を入力してください。", platform::mb::OK, "範囲拡大");
  QTest::keyClick(dlg.txtOut, Qt::Key_Return);
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(dlg.txtOut->text(), "100");
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::Exclamation | platform::mb::SetForeground);
}

TEST_F(StyleDialogTest, CancelAndEscPassWithoutChecksOrWriting) {
  // One snapshot spans all three ways out, so a write by any of them shows at the end. 999 is
  // above the limit of 200, so a check that ran would warn.
  const auto before = AllSettings();
  {
    frmDlgFont dlg(MainForm);
    Activate(&dlg);
    dlg.txtOut->setFocus();
    QTest::keyClicks(dlg.txtOut, "999");
    // A press on Cancel takes the focus from the box: no warning (none is expected).
    QTest::mouseClick(dlg.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
  }
  {
    frmDlgFont dlg(MainForm);
    Activate(&dlg);
    dlg.txtOut->setFocus();
    QTest::keyClicks(dlg.txtOut, "999");
    QTest::keyClick(dlg.txtOut, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
  }
  {
    frmDlgFont dlg(MainForm);
    Activate(&dlg);
    dlg.txtOut->setFocus();
    QTest::keyClicks(dlg.txtOut, "999");
    dlg.close();  // the close box
  }
  EXPECT_TRUE(ChangedSince(before).empty());
}

TEST_F(StyleDialogTest, LeavingCancelForAnotherControlRunsTheDeferredCheck) {
  frmDlgFont dlg(MainForm);
  Activate(&dlg);
  dlg.txtOut->setFocus();
  QTest::keyClicks(dlg.txtOut, "20");
  // Nothing is announced yet, because moving to Cancel must only put the check off: the user may
  // be about to drop the value.
  dlg.CancelButton->setFocus();
  env.boxes->Expect("50～200の範囲内を入力してください。", platform::mb::OK, "範囲拡大");
  // Any other target than Cancel brings the check back, so the 20, below the limit of 50, is reset
  // to 100 before OK can be pressed.
  dlg.OKButton->setFocus();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(dlg.txtOut->text(), "100");
}

TEST_F(StyleDialogTest, DimensionDialogOkWritesItsKeysAndReloadsTheEngine) {
  platform::SaveSetting("Dimension", "Digit", "3");
  // There are two arrow sizes: Dimension/ArrowSize goes with DimArrowSize, Dialog/ArrowSize with
  // ArrowSize. This dialog deals with the first alone, so txtArrow shows 0 and not 2.
  platform::SaveSetting("Dialog", "ArrowSize", "2");  // stays out of the engine
  Cad::DimStyle.ArrowSize = 7;
  Cad::DimStyle.ArrowType = 3;
  frmDlgDim dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "寸法スタイル管理");
  // Digit is the number of decimals, and the list shows it as a pattern: 3 gives "0.000".
  EXPECT_EQ(dlg.cmbDigit->currentText(), "0.000");
  EXPECT_EQ(dlg.txtArrow->text(), "0");
  Activate(&dlg);
  EXPECT_EQ(dlg.focusWidget(), dlg.CancelButton);

  // Enter walks the whole chain to OK.
  dlg.cmbFontName->setFocus();
  QWidget* expected[] = {dlg.cmbFontStyle, dlg.txtSize, dlg.txtArrow, dlg.txtAddline, dlg.cmbDigit, dlg.OKButton};
  for (QWidget* next : expected) {
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    // Stops at the first wrong step, since the next Enter goes to whatever holds the focus and
    // later failures would mislead.
    ASSERT_EQ(dlg.focusWidget(), next);
  }
  dlg.txtSize->setText("250");
  dlg.txtArrow->setText("300");
  dlg.txtAddline->clear();  // an emptied box is written empty, the engine takes 0
  dlg.cmbFontStyle->setCurrentIndex(1);

  const auto before = AllSettings();
  dlg.OKButton->click();
  // Digit is written as the 3 it was.
  EXPECT_EQ(ChangedSince(before),
            (Keys{"Dimension/FontName", "Dimension/FontBold", "Dimension/FontItalic", "Dimension/FontSize",
                  "Dimension/ArrowSize", "Dimension/Addline"}));
  EXPECT_EQ(platform::GetSetting("Dimension", "Digit"), "3");
  EXPECT_EQ(platform::GetSetting("Dimension", "Addline"), "");
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimFontSize, 250);
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimArrowSize, 300);
  EXPECT_FLOAT_EQ(Cad::DimStyle.DimAddline, 0);
  EXPECT_EQ(Cad::DimStyle.DimDigit, 3);
  // Entry 1 is bold, and a true flag is held as -1 in the engine.
  EXPECT_EQ(Cad::DimStyle.DimFontBold, -1);
  // The 7 and the 3 set at the start survive; a reload of the Dialog section would have made the
  // size 2.
  EXPECT_FLOAT_EQ(Cad::DimStyle.ArrowSize, 7);
  EXPECT_EQ(Cad::DimStyle.ArrowType, 3);
}

TEST_F(StyleDialogTest, DimensionDialogRedrawsAnOpenDrawing) {
  platform::SaveSetting("Dimension", "Digit", "9");
  FileNew();
  DrawForm->surface().Resize(800, 600);
  Cad::SetView(0, 0, 400, 300);
  Cad::RedrawAll();
  Cad::AddEntity(1, Cad::CurrentProperties(), 10, 150, 200, 150, 0, 0);  // stored, not drawn yet
  // Makes sure the point on the new line is still white, so that a colour there after OK proves a
  // redraw.
  ASSERT_EQ(DrawForm->surface().Point(100, 150), Cad::Rgb(255, 255, 255));
  frmDlgDim dlg(MainForm);
  // The stored 9 is cut to the last entry, 4, and OK writes that 4 back even though the list was
  // not touched.
  EXPECT_EQ(dlg.cmbDigit->currentIndex(), 4);  // kept to the decimals a dimension can show
  dlg.OKButton->click();
  EXPECT_NE(DrawForm->surface().Point(100, 150), Cad::Rgb(255, 255, 255));
  EXPECT_EQ(platform::GetSetting("Dimension", "Digit"), "4");
}

TEST_F(StyleDialogTest, ArrowDialogShowsThePlacementAndStoresTheCopiedSize) {
  frmDlgArrow dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "矢印スタイル管理");
  // Type 1 puts the arrow on the left, 2 on both ends, 3 on the right. The sketch shows it by
  // switching the L and R lines, and the checks sample some of them for each type.
  EXPECT_TRUE(dlg.optType[2]->isChecked());  // missing type: both ends
  EXPECT_TRUE(dlg.sketch->LineL1.Visible);
  EXPECT_TRUE(dlg.sketch->LineR2.Visible);
  EXPECT_EQ(dlg.txtArrow->text(), "0");
  dlg.optType[1]->setChecked(true);
  EXPECT_TRUE(dlg.sketch->LineL2.Visible);
  EXPECT_FALSE(dlg.sketch->LineR1.Visible);
  dlg.optType[3]->setChecked(true);
  EXPECT_FALSE(dlg.sketch->LineL1.Visible);
  EXPECT_TRUE(dlg.sketch->LineR1.Visible);

  Activate(&dlg);
  dlg.txtArrow->setFocus();
  QTest::keyClicks(dlg.txtArrow, "3.5");
  EXPECT_EQ(dlg.txtArrow->text(), "35");
  QTest::keyClick(dlg.txtArrow, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);

  // Stored after the dialog was built, so cmdPut has to read the setting at the click. The copied
  // 3.5 keeps its dot, which the key filter would have dropped.
  platform::SaveSetting("Dimension", "ArrowSize", "3.5");
  dlg.cmdPut->click();
  EXPECT_EQ(dlg.txtArrow->text(), "3.5");
  const auto before = AllSettings();
  dlg.OKButton->click();
  // Dimension/ArrowSize is only the source of the copy and stays as it was.
  EXPECT_EQ(ChangedSince(before), (Keys{"Dialog/ArrowSize", "Dialog/ArrowType"}));
  EXPECT_EQ(platform::GetSetting("Dialog", "ArrowSize"), "3.5");
  EXPECT_EQ(platform::GetSetting("Dialog", "ArrowType"), "3");
  EXPECT_EQ(Cad::DimStyle.ArrowType, 3);
  EXPECT_FLOAT_EQ(Cad::DimStyle.ArrowSize, 3.5f);
}

TEST_F(StyleDialogTest, ArrowDialogTypeFromSettings) {
  const struct {
    const char* stored;
    // Types outside 1 .. 3 fall back to 2, both ends, the same as a missing one.
    int chosen;
  } cases[] = {{"1", 1}, {"3", 3}, {"0", 2}, {"7", 2}, {"-1", 2}};
  for (const auto& c : cases) {
    platform::SaveSetting("Dialog", "ArrowType", c.stored);
    frmDlgArrow dlg(MainForm);
    EXPECT_TRUE(dlg.optType[c.chosen]->isChecked()) << c.stored;
    dlg.CancelButton->click();
    // Cancel leaves even an unusable value such as "7" as it was stored; the fallback is for
    // display until OK.
    EXPECT_EQ(platform::GetSetting("Dialog", "ArrowType"), c.stored);
  }
}

}  // namespace
}  // namespace Tessaly
