// The development settings dialog: what it shows from the store, its entry
// rules, and which keys OK, Cancel and the close box write.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QTest>

#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/dialogs/frm_helon_set.h"
#include "tessaly/shell/frm_main.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::AllSettings;
using dialogs_test::ChangedSince;

namespace {

using HelonSetTest = EditorTest;

TEST_F(HelonSetTest, MissingSettingsGiveTheDefaultsAndOkWritesThem) {
  frmHelonSet dlg(MainForm);
  EXPECT_EQ(dlg.windowTitle(), "設定");
  EXPECT_EQ(dlg.SSTab1->currentIndex(), 0);
  EXPECT_TRUE(dlg.optType[0]->isChecked());
  EXPECT_EQ(dlg.cmbLayer->currentIndex(), 0);
  EXPECT_EQ(dlg.ImgCmbColor->Text(), "白/黒");
  // A missing decimal count leaves the box empty while its scroll bar stands at 0, and OK writes
  // the empty text back. The area size shows "0" instead.
  EXPECT_EQ(dlg.txtDimDecimal->text(), "");
  EXPECT_EQ(dlg.FlatScrollBar1->value(), 0);
  EXPECT_EQ(dlg.txtAreaSize->text(), "0");
  EXPECT_TRUE(dlg.optMM->isChecked());
  // The frame of the tab in front is enabled and the other is not; a stored Option of 1 turns this
  // round.
  EXPECT_TRUE(dlg.fraLayer->isEnabled());
  EXPECT_FALSE(dlg.fraDecimal->isEnabled());

  Activate(&dlg);
  EXPECT_EQ(dlg.focusWidget(), dlg.CancelButton);
  // Taken after the dialog is up, so the comparison below covers what OK writes and not what
  // opening may have written.
  const auto before = AllSettings();
  dlg.OKButton->click();
  const auto after = AllSettings();
  for (const char* k : {"Helon", "HelonDim", "HelonNo", "HelonKeisen", "HelonArea"}) {
    EXPECT_EQ(after.at(QString("Layer/") + k), "") << k;
    EXPECT_EQ(after.at(QString("Color/") + k), "1") << k;
  }
  EXPECT_EQ(after.at("Param/DimDecimal"), "");
  EXPECT_EQ(after.at("Dialog/DimText"), "0");
  EXPECT_EQ(after.at("Dialog/Unit"), "0");
  EXPECT_EQ(after.at("Dialog/Option"), "0");
  EXPECT_EQ(after.at("Layer/LayerOpt"), "0");
  // The whole set is compared, so a key written in addition fails as well as one left out. A key
  // counts as changed even if its new value is empty, as "Layer/Helon" is.
  EXPECT_EQ(ChangedSince(before),
            (std::set<QString>{"Layer/Helon", "Layer/HelonDim", "Layer/HelonNo", "Layer/HelonKeisen",
                               "Layer/HelonArea", "Color/Helon", "Color/HelonDim", "Color/HelonNo",
                               "Color/HelonKeisen", "Color/HelonArea", "Param/DimDecimal", "Param/AreaDecimal",
                               "Param/DimLink", "Dialog/DimText", "Dialog/AreaText", "Param/NumProp",
                               "Dialog/Unit", "Dialog/Option", "Layer/LayerOpt", "Position/Option"}));
}

TEST_F(HelonSetTest, AColourOutOfRangeReadsAsTheFirstAndAChoiceChangesOnlyItsKind) {
  // The list holds 15 colours stored as 1 to 15, so 16 and 0 lie just outside either end.
  // HelonNo's 16 is seen below as colour 1.
  platform::SaveSetting("Color", "HelonNo", "16");
  platform::SaveSetting("Color", "HelonDim", "0");
  platform::SaveSetting("Color", "Helon", "3");
  platform::SaveSetting("Layer", "Helon", "構造物");
  // Pictures of the main window's colour list, one shade each.
  for (int i = 0; i < MainForm->ImgCmbColor->count(); ++i) {
    QPixmap shade(16, 16);
    // With i up to 14 the red part runs from 0 to 140 and the green from 200 down to 60, so each
    // picture has a colour of its own and a shifted index is noticed.
    shade.fill(QColor(10 * i, 200 - 10 * i, 100));
    MainForm->ImgCmbColor->setItemIcon(i, QIcon(shade));
  }
  frmHelonSet dlg(MainForm);
  // Index 2 is chosen further down, so the list needs at least three entries.
  ASSERT_GT(dlg.cmbLayer->count(), 2);
  EXPECT_EQ(dlg.cmbLayer->currentText(), "構造物");
  EXPECT_EQ(dlg.ImgCmbColor->Text(), "緑");
  // Each colour shows the main window's picture for it.
  ASSERT_EQ(dlg.ImgCmbColor->count(), 15);
  for (int i = 0; i < dlg.ImgCmbColor->count(); ++i)
    EXPECT_EQ(dlg.ImgCmbColor->itemIcon(i).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(10 * i, 200 - 10 * i, 100)) << i;
  Activate(&dlg);
  // The buttons stand for the kinds by index: 0 is Helon, 1 HelonDim and 2 HelonNo, as the saved
  // keys show.
  QTest::mouseClick(dlg.optType[2], Qt::LeftButton);
  EXPECT_EQ(dlg.ImgCmbColor->Text(), "白/黒");
  EXPECT_EQ(dlg.ItemColors[2], 1);
  QTest::mouseClick(dlg.optType[1], Qt::LeftButton);
  dlg.ImgCmbColor->setFocus();
  dlg.ImgCmbColor->SelectItem(4);  // 青
  dlg.cmbLayer->setFocus();
  dlg.cmbLayer->setCurrentIndex(2);
  // Leaving kind 1 before OK shows that its colour and layer are kept while another kind is on
  // display. OK then writes every kind, and LayerOpt gets the index of the one shown last.
  QTest::mouseClick(dlg.optType[2], Qt::LeftButton);
  dlg.OKButton->click();
  const auto after = AllSettings();
  EXPECT_EQ(after.at("Color/HelonDim"), "4");
  EXPECT_EQ(after.at("Layer/HelonDim"), dlg.cmbLayer->itemText(2));
  EXPECT_EQ(after.at("Color/HelonNo"), "1");
  EXPECT_EQ(after.at("Layer/HelonNo"), "");
  EXPECT_EQ(after.at("Color/Helon"), "3");
  EXPECT_EQ(after.at("Layer/Helon"), "構造物");
  EXPECT_EQ(after.at("Layer/LayerOpt"), "2");
}

TEST_F(HelonSetTest, DecimalAndSizeBoxesFilterAndFallBack) {
  platform::SaveSetting("Dialog", "Option", "1");
  frmHelonSet dlg(MainForm);
  EXPECT_EQ(dlg.SSTab1->currentIndex(), 1);
  EXPECT_TRUE(dlg.fraDecimal->isEnabled());
  Activate(&dlg);
  dlg.txtDimDecimal->setFocus();
  QTest::keyClicks(dlg.txtDimDecimal, "7");
  EXPECT_EQ(dlg.txtDimDecimal->text(), "");  // refused
  QTest::keyClicks(dlg.txtDimDecimal, "3");
  EXPECT_EQ(dlg.FlatScrollBar1->value(), 3);
  // Escape empties the box and the bar falls back to 0; Return then fills in that 0 before moving
  // on.
  QTest::keyClick(dlg.txtDimDecimal, Qt::Key_Escape);
  EXPECT_EQ(dlg.FlatScrollBar1->value(), 0);
  QTest::keyClick(dlg.txtDimDecimal, Qt::Key_Return);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtAreaDecimal);
  EXPECT_EQ(dlg.txtDimDecimal->text(), "0");
  QTest::keyClick(dlg.txtAreaDecimal, Qt::Key_Return);
  ASSERT_EQ(dlg.focusWidget(), dlg.txtDimSize);
  // The second point is dropped, so the text stays a number.
  QTest::keyClicks(dlg.txtDimSize, "1.5.");
  EXPECT_EQ(dlg.txtDimSize->text(), "1.5");
  QTest::keyClick(dlg.txtDimSize, Qt::Key_Return);
  // The area size still holds the "0" shown for a missing setting, and Return replaces it with 1.
  QTest::keyClick(dlg.txtAreaSize, Qt::Key_Return);
  EXPECT_EQ(dlg.txtAreaSize->text(), "1");
  EXPECT_EQ(dlg.focusWidget(), dlg.OKButton);
  // Letter keys act by the tab shown.
  QTest::keyClick(dlg.OKButton, Qt::Key_M);
  EXPECT_TRUE(dlg.optM->isChecked());
  // On this tab S leads to the dimension size box.
  QTest::keyClick(dlg.OKButton, Qt::Key_S);
  EXPECT_EQ(dlg.focusWidget(), dlg.txtDimSize);
}

TEST_F(HelonSetTest, AStoredDimLinkMakesTheAreaDecimalsFollowAndOkKeepsTheHiddenChoices) {
  platform::SaveSetting("Dialog", "Option", "1");
  platform::SaveSetting("Param", "DimDecimal", "2");
  // Differs from the 2 of DimDecimal on purpose: the box showing 2 below proves that the link
  // overrides the stored 0.
  platform::SaveSetting("Param", "AreaDecimal", "0");
  platform::SaveSetting("Param", "DimLink", "1");
  platform::SaveSetting("Param", "NumProp", "1");
  frmHelonSet dlg(MainForm);
  Activate(&dlg);
  EXPECT_FALSE(dlg.chkColumn->isVisible());
  EXPECT_EQ(dlg.cmbNumPrp->currentText(), "0.0###");
  EXPECT_EQ(dlg.txtAreaDecimal->text(), "2");
  for (QWidget* w : std::initializer_list<QWidget*>{dlg.lblList, dlg.txtAreaDecimal, dlg.FlatScrollBar2})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The link also works live: moving the first bar changes the area decimals at once, and OK saves
  // the followed value.
  dlg.FlatScrollBar1->setValue(3);
  EXPECT_EQ(dlg.txtAreaDecimal->text(), "3");
  QTest::keyClick(dlg.OKButton, Qt::Key_L);  // the box is hidden: L leaves it alone
  EXPECT_TRUE(dlg.chkColumn->isChecked());
  dlg.OKButton->click();
  const auto after = AllSettings();
  EXPECT_EQ(after.at("Param/AreaDecimal"), "3");
  EXPECT_EQ(after.at("Param/DimLink"), "1");
  EXPECT_EQ(after.at("Param/NumProp"), "1");

  // Without the link the two decimals stand apart.
  platform::SaveSetting("Param", "DimLink", "0");
  // Both decimals were saved as 3 by the OK above. Moving the first to 4 while the area stays at 3
  // shows that the link is off.
  frmHelonSet apart(MainForm);
  apart.FlatScrollBar1->setValue(4);
  EXPECT_EQ(apart.txtAreaDecimal->text(), "3");
  EXPECT_TRUE(apart.txtAreaDecimal->isEnabled());
}

TEST_F(HelonSetTest, CancelKeepsTheEditsOutAndTheCloseBoxWritesNoTab) {
  platform::SaveSetting("Dialog", "Unit", "1");
  {
    // The inner block destroys this dialog first, so the second one can show nothing but what
    // reached the store.
    frmHelonSet dlg(MainForm);
    Activate(&dlg);
    dlg.SSTab1->setCurrentIndex(1);
    dlg.optMM->setChecked(true);
    const auto before = AllSettings();
    dlg.CancelButton->click();
    // Cancel still saves where the user was, that is the tab and the selected options, but not the
    // unit, which stays at 1.
    EXPECT_EQ(ChangedSince(before), (std::set<QString>{"Dialog/Option", "Layer/LayerOpt", "Position/Option"}));
    EXPECT_EQ(AllSettings().at("Dialog/Unit"), "1");
  }
  frmHelonSet dlg(MainForm);
  // Tab 1 comes from the Option that Cancel saved, and metres from the stored unit that the
  // discarded edit left alone.
  EXPECT_EQ(dlg.SSTab1->currentIndex(), 1);
  EXPECT_TRUE(dlg.optM->isChecked());
  Activate(&dlg);
  // The store holds 1, so moving to tab 0 makes a write by the close box visible as a change.
  dlg.SSTab1->setCurrentIndex(0);
  const auto before = AllSettings();
  dlg.close();
  EXPECT_EQ(ChangedSince(before).count("Dialog/Option"), 0u);
}

}  // namespace
}  // namespace Tessaly
