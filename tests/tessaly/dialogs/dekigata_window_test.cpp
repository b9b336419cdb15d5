// The as-built chart window: a spec row and a station row typed through its
// boxes with the refused limits and their texts, the clear buttons' answers,
// the autosave at closing read back at the next opening, and the launcher.
#include <gtest/gtest.h>

#include <QTest>

#include "common/app_path.h"
#include "dialog_driver.h"
#include "editor_fixture.h"
#include "tessaly/asbuilt/line_text.h"
#include "tessaly/dialogs/frm_deki_del.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/shell/menu_commands.h"

using dialogs_test::Activate;
using dialogs_test::WhenShown;

namespace {

class DekigataWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    AppPath = env.appPath().toStdString();
    QDir(env.root()).mkpath("Temp/Dekigata");
  }
  // Types into the focused control and presses Enter there.
  void Type(frmDekigata& w, const QString& text) {
    QWidget* box = w.focusWidget();
    ASSERT_NE(box, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(box)) combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
      edit->selectAll();
      // Typed key by key where the keys exist, else as an input method would.
      bool ascii = true;
      for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
      if (ascii) QTest::keyClicks(edit, text);
      else edit->insert(text);
    }
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Spec 1 of sheet 1 with a lower limit, as the spec page would hold it.
  void NameSpecOne(frmDekigata& w, const char* lower) {
    w.Data.SpecData(0, 1, 1) = "幅 w";
    w.Data.SpecData(0, 1, 3) = lower;
    w.FillSpecGrid();
  }
};

TEST_F(DekigataWindowTest, SpecRowTypedThroughTheEditorWithItsRefusals) {
  frmDekigata w(MainForm);
  Activate(&w);
  ASSERT_TRUE(w.Ready);
  EXPECT_EQ(w.MSFlexGrid1->rowCount(), 6);   // form 01: five specs
  EXPECT_EQ(w.MSFlexGrid2->rowCount(), 15);  // and fourteen stations
  w.SSTab1->setCurrentIndex(1);
  EXPECT_EQ(w.lblRowS->text(), "1");

  // Symbol, then spec name, each with Enter, build the name box's text.
  w.cmbSymbol->setFocus();
  Type(w, "w");
  ASSERT_EQ(w.focusWidget(), w.cmbSpecName);
  Type(w, "幅");
  ASSERT_EQ(w.focusWidget(), w.txtName);
  EXPECT_EQ(w.txtName->text(), "幅 w");
  QTest::keyClick(w.txtName, Qt::Key_Return);
  ASSERT_EQ(w.focusWidget(), w.txtUp);
  Type(w, "50");
  ASSERT_EQ(w.focusWidget(), w.txtDn);

  // A lower limit above the upper one is refused and keeps the box.
  env.boxes->Expect("50以下の数値を入力してください。", platform::mb::OK, "下限値");
  Type(w, "60");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtDn);
  EXPECT_EQ(w.SpecCell(1, 3), "");
  // "-" passes only while the box reads 0, a second "." never.
  w.txtDn->clear();
  QTest::keyClicks(w.txtDn, "-3-0..5");
  EXPECT_EQ(w.txtDn->text(), "-30.5");
  w.txtDn->setText("-30");
  QTest::keyClick(w.txtDn, Qt::Key_Return);
  ASSERT_EQ(w.focusWidget(), w.cmbUnit);
  Type(w, "m");
  // Stored, and the editor moves on to the next row's name.
  EXPECT_EQ(w.cmbUnit->findText("m"), 0);
  EXPECT_EQ(w.lblRowS->text(), "2");
  EXPECT_EQ(w.focusWidget(), w.txtName);
  EXPECT_EQ(w.Data.SpecData(0, 1, 1), "幅 w");
  EXPECT_EQ(w.Data.SpecData(0, 1, 2), "50");
  EXPECT_EQ(w.Data.SpecData(0, 1, 3), "-30");
  EXPECT_EQ(w.Data.SpecData(0, 1, 4), "m");
  EXPECT_EQ(w.SpecCell(1, 4), "m");

  // Row 2 has no name yet: its limit boxes send the focus back to it.
  env.boxes->Expect("[規格名+記号] または、文字を入力してください。", platform::mb::OK, "規格名");
  w.txtUp->setFocus();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtName);
  // Clicking row 4 while row 3 has no name does nothing.
  w.PickSpecCell(4, 1);
  EXPECT_EQ(w.lblRowS->text(), "2");

  // A limit left without Enter keeps its text; the grid shows its number.
  Type(w, "高さ h");
  w.txtUp->setText("1.50");
  w.txtDn->setFocus();
  EXPECT_EQ(w.Data.SpecData(0, 2, 2), "1.50");
  EXPECT_EQ(w.SpecCell(2, 2), "1.5");
}

TEST_F(DekigataWindowTest, StationRowTypedWithItsRefusalsAndDifference) {
  platform::SaveSetting("Dekigata", "NumDigit", "0.00");
  frmDekigata w(MainForm);
  Activate(&w);
  NameSpecOne(w, "10");
  w.SSTab1->setCurrentIndex(2);
  ASSERT_EQ(w.lblRowD->text(), "1");
  ASSERT_EQ(w.CurrentSpec, 1);
  ASSERT_TRUE(w.fraDatain2->isEnabled());

  w.txtSokuten->setFocus();
  Type(w, "No.1");
  ASSERT_EQ(w.focusWidget(), w.txtPlan);
  env.boxes->Expect("10以上の数値を入力してください。", platform::mb::OK, "設計値");
  Type(w, "5");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtPlan);
  EXPECT_EQ(w.txtSurvey->text(), "");
  EXPECT_EQ(w.Data.StationData(0, 1, 2), "");
  Type(w, "12.5");
  // The empty measured box offers the design value.
  ASSERT_EQ(w.focusWidget(), w.txtSurvey);
  EXPECT_EQ(w.txtSurvey->text(), "12.5");
  env.boxes->Expect("10以上の数値を入力してください。", platform::mb::OK, "実測値");
  Type(w, "9");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtSurvey);
  Type(w, "12.25");
  EXPECT_EQ(w.Data.StationData(0, 1, 1), "No.1");
  EXPECT_EQ(w.Data.StationData(0, 1, 2), "12.5");
  EXPECT_EQ(w.Data.StationData(0, 1, 3), "12.25");
  EXPECT_EQ(w.Data.StationData(0, 1, 4), "0.25");
  EXPECT_EQ(w.StationCell(1, 2), "12.50");  // the digit format shows it
  EXPECT_EQ(w.StationCell(1, 4), "0.25");
  // The only named spec done, the next row's station box takes over.
  EXPECT_EQ(w.lblRowD->text(), "2");
  EXPECT_EQ(w.focusWidget(), w.txtSokuten);

  // The other method recomputes the stored difference.
  w.SSTab1->setCurrentIndex(0);
  w.optCal[1]->setChecked(true);
  EXPECT_EQ(w.Data.StationData(0, 1, 4), "-0.25");
  EXPECT_EQ(w.StationCell(1, 4), "-0.25");

  // A click in the design box of a row without a station name is told.
  w.SSTab1->setCurrentIndex(2);
  w.PickStationCell(2, 2, 0);
  ASSERT_EQ(w.focusWidget(), w.txtSokuten);
  env.boxes->Expect("測点名を入力してください。", platform::mb::OK, "測点");
  QTest::mouseClick(w.txtPlan, Qt::LeftButton);
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtSokuten);
  // A column of a spec without a name is refused.
  env.boxes->Expect("[規格値]名が入力されていません。", platform::mb::OK, "出来形管理図");
  w.StationGridMouseDown(1, 6);
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(DekigataWindowTest, ClearButtonsActOnTheDialogsAnswer) {
  struct Case {
    int option;  // -1: いいえ
    bool sheet1, sheet2;  // what is left of spec 2 on sheets 1 and 2
  };
  for (const Case& c : {Case{0, false, true}, Case{1, false, true}, Case{2, false, false}, Case{-1, true, true}}) {
    SCOPED_TRACE(c.option);
    frmDekigata w(MainForm);
    Activate(&w);
    for (int s : {0, 1})
      for (int r : {1, 2}) w.Data.SpecData(s, r, 1) = "spec" + std::to_string(r);
    w.FillSpecGrid();
    w.SSTab1->setCurrentIndex(1);
    w.PickSpecCell(2, 1);
    WhenShown(*env.clock, "frmDekiDel", [&](QWidget* d) {
      auto* dialog = static_cast<frmDekiDel*>(d);
      EXPECT_EQ(dialog->lblMessage->text(), "セルのデータを削除しますか。");
      if (c.option < 0) {
        dialog->CancelButton->click();
        return;
      }
      dialog->optDel[c.option]->setChecked(true);
      dialog->OKButton->click();
    });
    w.cmdDel[1]->click();
    EXPECT_EQ(w.Data.SpecData(0, 2, 1).empty(), !c.sheet1);
    EXPECT_EQ(w.Data.SpecData(1, 2, 1).empty(), !c.sheet2);
    EXPECT_EQ(w.SpecCell(2, 1).isEmpty(), !c.sheet1);
    // "SINGLE" leaves the row above, "いいえ" even the editor's boxes.
    EXPECT_EQ(w.Data.SpecData(0, 1, 1).empty(), c.option >= 1);
    EXPECT_EQ(w.txtName->text().isEmpty(), c.option >= 0);
    EXPECT_TRUE(w.Tag.isEmpty());
  }

  // The title block's clear without a text to act on says so.
  frmDekigata w(MainForm);
  Activate(&w);
  env.boxes->Expect("削除項目が見つかりません。", platform::mb::OK, "出来形管理図");
  w.cmdDelete_Click();
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(DekigataWindowTest, ClosingWritesTheChartThatTheNextOpeningReads) {
  {
    frmDekigata w(MainForm);
    Activate(&w);
    NameSpecOne(w, "1");
    w.Data.StationData(0, 1, 1) = "No.1";
    w.Data.StationData(0, 1, 2) = "12.34";
    w.cmdNumDigit->setCurrentIndex(1);
    w.DigitFormat = "0.0";
    w.txtHTitle->setText("表題");
    w.CancelButton->click();
    EXPECT_TRUE(Cad::Cmd.ActiveToolName.empty());
  }
  const auto bytes = Dekigata::ReadAppFile(env.file("Temp/Dekigata.dat").toStdString());
  ASSERT_TRUE(bytes);
  const std::vector<std::string> lines = Dekigata::SplitLines(*bytes);
  // A default form-01 chart: 22 header lines and eight sheets of 249.
  ASSERT_EQ(lines.size(), 22u + 8 * 249);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
            (std::vector<std::string>{"出来形管理図", "Vesion", "3.0", "書式", " 0 ", "", "表題"}));
  EXPECT_EQ(lines[20], "0.0");
  EXPECT_EQ(lines[23], " 1 ");  // the window starts every sheet on the open drawing's sketch
  EXPECT_EQ(lines[26], "幅 w");

  frmDekigata again(MainForm);
  Activate(&again);
  EXPECT_EQ(again.Data.StationData(0, 1, 2), "12.34");
  EXPECT_EQ(again.cmdNumDigit->currentText(), "0.0");
  EXPECT_EQ(again.HeaderCell(1), "幅 w");
  EXPECT_EQ(again.StationCell(1, 2), "12.3");
  EXPECT_EQ(again.txtHTitle->text(), "表題");
  EXPECT_EQ(again.lblRowD->text(), "1");

  // The read command tells of a file that is not there.
  const QString missing = env.file("nothing.dat");
  env.dialogs->Answer(missing);
  env.boxes->Expect("ﾌｧｲﾙ[" + missing + "]が見つかりません。", platform::mb::OK, "読み込み");
  again.SSTab1->setCurrentIndex(3);
  again.cmdRead->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(again.txtFname->text(), missing);
}

TEST_F(DekigataWindowTest, TheToolMenuOpensTheWindowUntilItCloses) {
  ConnectMenuCommands(MainForm);
  bool seen = false;
  WhenShown(*env.clock, "frmDekigata", [&](QWidget* w) {
    seen = true;
    EXPECT_EQ(Cad::Cmd.ActiveToolName, "frmDekigata");
    EXPECT_FALSE(static_cast<frmDekigata*>(w)->fraPic->isHidden());
    static_cast<frmDekigata*>(w)->CancelButton->click();
  });
  MainForm->mnuToolDekigata->trigger();
  EXPECT_TRUE(seen);
  EXPECT_TRUE(Cad::Cmd.ActiveToolName.empty());
  EXPECT_EQ(Cad::Cmd.ToolBusy, 0);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->objectName() == "frmDekigata" && w->isVisible());
}

}  // namespace
