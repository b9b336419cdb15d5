// The development tool's window: typing rows through its boxes with the
// Enter chain and the row label, the refusals with their texts, the
// known-point pick through the canvas, and the keys its closing writes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTest>

#include "dialog_driver.h"
#include "drawing_canvas_fixture.h"
#include "editor_fixture.h"
#include "platform/process.h"
#include "tessaly/dialogs/frm_helon.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"

namespace Tessaly {
using dialogs_test::Activate;
using dialogs_test::AllSettings;
using dialogs_test::AtNextPump;
using dialogs_test::ChangedSince;

namespace {

// Each test builds a frmHelon over MainForm, activates it and works it through its own widgets,
// then reads the grids, labels, settings and message boxes that result. Focus carries the control
// flow: Enter moves it from box to box, and the helpers send their keys to whichever box holds it.
// Settings that shape a window are saved before it is built, and an expected message box is queued
// in env.boxes before the action that raises it. The second fixture further down runs over a
// drawing canvas, where rows and runs also add entities.
class HelonWindowTest : public EditorTest {
 protected:
  // Types the text into the focused box and presses Enter there.
  void Type(frmHelon& w, const char* text) {
    // The box is looked up anew on each call, so the Enter of one call picks the target of the
    // next. A failed ASSERT here leaves only this helper, not the test that called it.
    QWidget* box = w.focusWidget();
    ASSERT_NE(box, nullptr);
    // An empty text sends Enter alone, which accepts whatever value the box already proposes.
    if (*text) QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Row 1 on the known points, a triangle with these sides, ended by Enter.
  void FirstRow(frmHelon& w, std::initializer_list<const char*> sides) {
    // The tab comes first: the groups of tab 1 are disabled while another tab is current, and a
    // disabled box cannot take the focus.
    w.SSTab1->setCurrentIndex(1);
    w.SelectPlannedRow(1, 1);
    // Enter accepts the proposed 0, the known points. Focus then jumps to side 1, so the given
    // sides can follow directly without a connection side or a movement.
    Type(w, "");
    for (const char* side : sides) Type(w, side);
  }
  std::vector<QString> Row(frmHelon& w, int r) {
    std::vector<QString> out;
    // Columns 1 to 3 hold connection, connection side and movement, and 4 to 7 the four sides. The
    // area in column 8 and the known points in 9 to 12 are left out, since a run fills them.
    for (int c = 1; c <= 7; ++c) out.push_back(w.PlannedCell(r, c));
    return out;
  }
};

TEST_F(HelonWindowTest, RowsCommitByEnterAndTheLabelMovesOn) {
  platform::SaveSetting("Helon", "Draw", "1");  // 一括: ending a row draws nothing
  frmHelon w(MainForm);
  Activate(&w);
  EXPECT_EQ(w.SSTab1->currentIndex(), 0);
  // Row 0 is the heading and row n is figure n, so ten figures give 11 rows. The measured grid has
  // two rows per figure: 1 + 2 * 10 = 21.
  EXPECT_EQ(w.MSFlexGrid1->rowCount(), 11);
  EXPECT_EQ(w.MSFlexGrid2->rowCount(), 21);
  w.SSTab1->setCurrentIndex(1);
  EXPECT_EQ(w.lblRow->text(), "1");
  // Row 1 has no earlier figure to attach to. With these two boxes off, Enter in txtCon goes
  // straight on to txtL1.
  EXPECT_FALSE(w.txtSide->isEnabled());
  EXPECT_FALSE(w.txtMove->isEnabled());

  // Row 1 sits on the known points: its connection box offers 0.
  w.SelectPlannedRow(1, 1);
  ASSERT_EQ(w.focusWidget(), w.txtCon);
  EXPECT_EQ(w.txtCon->text(), "0");
  Type(w, "");
  EXPECT_EQ(w.txtCon->text(), "既知点");
  EXPECT_EQ(w.focusWidget(), w.txtL1);
  Type(w, "10");
  Type(w, "8");
  Type(w, "6");
  // The accepted 0 is stored as the word, in both the connection and the side column, and the
  // movement stays empty.
  EXPECT_EQ(Row(w, 1), (std::vector<QString>{"既知点", "既知点", "", "10", "8", "6", ""}));
  EXPECT_EQ(w.lblRow->text(), "2");
  // The light yellow background marks the current row; it has to leave row 1 when it reaches row
  // 2.
  EXPECT_EQ(w.MSFlexGrid1->item(2, 1)->background().color(), QColor(255, 255, 192));
  EXPECT_EQ(w.MSFlexGrid1->item(1, 1)->background().style(), Qt::NoBrush);
  ASSERT_EQ(w.focusWidget(), w.txtCon);
  EXPECT_EQ(w.txtCon->text(), "1");  // the row before, proposed

  // Row 2 on side 3 of figure 1: its 辺１ follows that side.
  Type(w, "");
  ASSERT_EQ(w.focusWidget(), w.txtSide);
  EXPECT_EQ(w.txtSide->text(), "3");
  // Side 3 of figure 1 is 6, so txtL1 is filled with 6 and the focus goes to the movement first.
  Type(w, "");
  EXPECT_EQ(w.txtL1->text(), "6");
  EXPECT_EQ(w.focusWidget(), w.txtMove);
  // Enter takes movement 0, the next Enter takes the copied 6, and then 5 and 4 are typed. That
  // gives the row 1, 3, 0, 6, 5, 4.
  Type(w, "");
  Type(w, "");
  Type(w, "5");
  Type(w, "4");
  EXPECT_EQ(Row(w, 2), (std::vector<QString>{"1", "3", "0", "6", "5", "4", ""}));
  EXPECT_EQ(w.lblRow->text(), "3");
  EXPECT_TRUE(w.ListModified);
  EXPECT_TRUE(env.boxes->shown.empty());
}

TEST_F(HelonWindowTest, ARefusedConnectionSideAndTrapezoidKeepTheRow) {
  platform::SaveSetting("Helon", "Draw", "1");
  frmHelon w(MainForm);
  Activate(&w);
  FirstRow(w, {"10", "8", "6"});
  ASSERT_EQ(w.lblRow->text(), "2");

  // A figure attaches only to an earlier one.
  env.boxes->Expect("0 ～ 1の数値を入力してください。", platform::mb::OK, "接続番号入力エラー");
  Type(w, "5");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtCon);
  EXPECT_EQ(w.txtCon->text(), "1");  // its proposal again
  // A refused connection is not written to the grid, so the cell is still empty.
  EXPECT_EQ(w.PlannedCell(2, 1), "");

  Type(w, "");
  ASSERT_EQ(w.focusWidget(), w.txtSide);
  // The side passes two checks: first the general range 1 to 4, which 7 fails, then whether the
  // connected figure has that side, which 4 fails below.
  env.boxes->Expect("「接続辺」は1～4の数値を入力してください。", platform::mb::OK, "接続辺入力エラー");
  Type(w, "7");
  EXPECT_EQ(w.focusWidget(), w.txtSide);
  // Figure 1 is a triangle: it has no side 4.
  env.boxes->Expect("「接続辺」4 は使用できません、他の番号を入力してください。", platform::mb::OK, "接続辺入力エラー");
  // Selects what the box holds, so that the 4 replaces it instead of being added to it.
  QTest::keyClick(w.txtSide, Qt::Key_A, Qt::ControlModifier);
  Type(w, "4");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.focusWidget(), w.txtSide);
  w.txtSide->selectAll();
  Type(w, "2");
  // Side 2 of figure 1 is 8, and the shared side takes over that length.
  EXPECT_EQ(w.txtL1->text(), "8");

  // A trapezoid needs one side at 0.
  QTest::mouseClick(w.optFig4, Qt::LeftButton);
  EXPECT_TRUE(w.txtL4->isEnabled());
  // The click went to another control, so the chain is taken up again by hand. Type writes to
  // whatever has the focus.
  w.txtMove->setFocus();
  // Movement 0 and side 8 are accepted, then 3, 5 and 2 are typed. None of 8, 3, 5 and 2 is 0, so
  // the figure is refused at the last side.
  Type(w, "");
  Type(w, "");
  Type(w, "3");
  Type(w, "5");
  ASSERT_EQ(w.focusWidget(), w.txtL4);
  env.boxes->Expect("「辺１～４」に誤りがあります、正しい数値を入力してください。", platform::mb::OK,
                    "接続番号入力エラー");
  Type(w, "2");
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(w.lblRow->text(), "2");
  // The last side is already in its cell when the figure is refused. The refusal only holds back
  // the step to row 3, and the focus rests on the tab bar instead of a box.
  EXPECT_EQ(w.PlannedCell(2, 7), "2");
  EXPECT_EQ(w.focusWidget(), w.SSTab1->tabBar());
}

TEST_F(HelonWindowTest, AKnownPointPickFillsTheBoxes) {
  frmHelon w(MainForm);
  Activate(&w);
  ASSERT_EQ(w.SSTab1->currentIndex(), 0);
  // The click below does not return until the pick is over, so the answer has to be queued before
  // it. Setting DrawCmd to Answered is what ends the wait.
  AtNextPump(*env.clock, [] {
    EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::KnownPoint);
    Cad::Bands.RubberBand = {2.5f, 3.5f, 1002.4f, 3.5f};
    Cad::Cmd.DrawCmd = Cad::DrawCommand::Answered;
  });
  w.cmdLine->click();
  // Halves round to the even number: 2.5 becomes 2 and 3.5 becomes 4, while 1002.4 becomes 1002. A
  // level line running to the right shows as 180, not 0.
  EXPECT_EQ(w.txtX1->text(), "2");
  EXPECT_EQ(w.txtY1->text(), "4");
  EXPECT_EQ(w.txtX2->text(), "1002");
  EXPECT_EQ(w.txtAngle->text(), "180");
  // An answered pick goes on to the planned tab by itself, unlike a cancelled one with no row
  // waiting.
  EXPECT_EQ(w.SSTab1->currentIndex(), 1);
}

TEST_F(HelonWindowTest, EachTabEnablesItsOwnGroupsOnly) {
  frmHelon w(MainForm);
  Activate(&w);
  // The outer index is the tab number, so t == tab below is the expected enabled state.
  const std::vector<std::vector<QWidget*>> groups = {
      {w.fraKititen, w.fraSupport, w.fraShow, w.fraRows},
      {w.fraDatain, w.fraDrawtype, w.MSFlexGrid1, w.cmdDrawTab2, w.cmdExcel, w.cmdSave, w.cmdClr},
      {w.fraSurvey, w.fraDrawtypeS, w.MSFlexGrid2, w.cmdDrawS, w.cmdExcelS, w.cmdSaveS, w.cmdClrS},
      {w.fraFilename, w.cmdGetXls, w.cmdDrawTab3},
      {w.fraMensekiTxt, w.fraMensekiOut},
  };
  // Tab 0 is already current, so its pass checks the state the window opened with. The later jumps
  // skip neighbours, so no tab can rely on the one next to it having been shown before.
  for (int tab : {0, 3, 1, 4, 2}) {
    w.SSTab1->setCurrentIndex(tab);
    for (int t = 0; t < 5; ++t)
      for (QWidget* g : groups[size_t(t)]) EXPECT_EQ(g->isEnabled(), t == tab) << g->objectName().toStdString() << " on tab " << tab;
    EXPECT_TRUE(w.cmdKyuseku->isEnabled()) << "the area-table buttons are never disabled";
    // With nothing drawn there is nothing to undo, so this button stays off on tab 2 as well,
    // although the groups around it are on.
    EXPECT_FALSE(w.cmdUndoS->isEnabled());
  }
}

TEST_F(HelonWindowTest, TheTitleBoxesFollowTheirCheckBoxesFromTheFirstPaint) {
  // One setting is off and the other on, so that both looks are checked before any click.
  platform::SaveSetting("Helon", "ChkDimOut", "0");
  platform::SaveSetting("Helon", "ChkCalOut", "1");
  frmHelon w(MainForm);
  Activate(&w);
  ASSERT_TRUE(w.FirstPaintDone);
  w.SSTab1->setCurrentIndex(4);
  const QColor face = QApplication::palette().color(QPalette::Button), base = QApplication::palette().color(QPalette::Base);
  // If the style gave both roles the same colour, the comparisons below would prove nothing.
  ASSERT_NE(face, base);
  for (dlg::TextBox* box : w.txtABC) {
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->palette().color(QPalette::Base), face);
  }
  EXPECT_TRUE(w.txtCal->isEnabled());
  EXPECT_EQ(w.txtCal->palette().color(QPalette::Base), base);
  // Each click flips one check box: txtABC goes from off to on, and txtCal from on to off. The
  // colour has to change together with the enabled state.
  w.chkSunpo->click();
  w.chkSansiki->click();
  EXPECT_TRUE(w.txtABC[1]->isEnabled());
  EXPECT_EQ(w.txtABC[1]->palette().color(QPalette::Base), base);
  EXPECT_FALSE(w.txtCal->isEnabled());
  EXPECT_EQ(w.txtCal->palette().color(QPalette::Base), face);
}

TEST_F(HelonWindowTest, TheMouseOverTheWindowTakesTheFocusAndAClickClearsTheNotice) {
  frmHelon w(MainForm);
  Activate(&w);
  // The main window takes the activation back, so that the mouse move has something to change.
  Activate(MainForm);
  ASSERT_NE(QApplication::activeWindow(), &w);
  const QPointF inside(5, w.height() - 5);
  QMouseEvent move(QEvent::MouseMove, inside, w.mapToGlobal(inside), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &move);
  // Activation arrives through the event loop, so the result can be read only after the events
  // have been processed.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &w);
  w.Message->setText("ヘロン作図を終了しました。");
  QTest::mouseClick(&w, Qt::LeftButton, {}, inside.toPoint());
  EXPECT_EQ(w.Message->text(), "");
}

TEST_F(HelonWindowTest, ClosingWritesTheWindowsKeysAndNoOthers) {
  // Set by hand because the window is built directly here; closing it has to clear the name.
  Cad::Cmd.ActiveToolName = "frmHelon";
  // Closing does not destroy the window. The test owns it and deletes it at the end, so it must
  // not delete itself on close.
  auto* w = new frmHelon(MainForm);
  Activate(w);
  // Taken after the window is up, so that keys written while opening are not counted as written by
  // closing.
  const auto before = AllSettings();
  w->chkDim->setChecked(true);
  w->CancelButton->click();  // nothing changed in the lists: no question
  EXPECT_TRUE(Cad::Cmd.ActiveToolName.empty());
  EXPECT_TRUE(env.boxes->shown.empty());
  std::set<QString> expected = {"Position/Helon"};
  // The sets are compared whole: a surplus key fails the test just as a missing one does.
  // Helon/maxRow is not in the list, as the row count was not changed here.
  for (const char* k : {"tab", "x1", "y1", "x2", "y2", "Angle", "Leng", "chkAL", "DimOut", "FaceNoOut", "Kititen",
                        "Explode", "Draw", "ChkDimOut", "ChkCalOut", "TxtNo", "TxtA", "TxtB", "TxtC", "TxtCal",
                        "TxtArea", "TxtTotal"})
    expected.insert(QString("Helon/") + k);
  // Column 0 is stored too: 0 to 12 in the planned grid and 0 to 4 in the measured one.
  for (int c = 0; c < 13; ++c) expected.insert(QString("Helon/ColWidth%1").arg(c));
  for (int c = 0; c < 5; ++c) expected.insert(QString("Helon/ColWidthS%1").arg(c));
  EXPECT_EQ(ChangedSince(before), expected);
  // DimOut follows the box checked above. Draw is "0" for 単体, the mode a window starts in when
  // nothing else was saved.
  EXPECT_EQ(AllSettings().at("Helon/DimOut"), "1");
  EXPECT_EQ(AllSettings().at("Helon/Draw"), "0");
  delete w;
}

TEST_F(HelonWindowTest, MeasuredSidesStayWhereThePlannedFigureHasThem) {
  platform::SaveSetting("Helon", "Draw", "1");
  frmHelon w(MainForm);
  Activate(&w);
  FirstRow(w, {"10", "0", "6"});  // a right triangle
  w.SSTab1->setCurrentIndex(2);
  // Figure n has its measured sides in row 2n - 1 and the planned copy in row 2n. Figure 1
  // therefore uses rows 1 and 2.
  EXPECT_EQ(w.MeasuredCell(2, 1), "10");  // the planned copy
  EXPECT_EQ(w.MeasuredCell(2, 2), "0");

  w.MSFlexGrid2->setFocus();  // as a press in the grid does
  w.SelectMeasuredRow(2, 1);  // the copy row offers its value
  ASSERT_EQ(w.focusWidget(), w.txtSL[0]);
  EXPECT_EQ(w.txtSL[0]->text(), "10");
  // The copy row was selected, yet the typed value goes to the measured row above it. It is stored
  // as a number, so 9.50 reads 9.5.
  QTest::keyClicks(w.txtSL[0], "9.50");
  QTest::keyClick(w.txtSL[0], Qt::Key_Return);
  EXPECT_EQ(w.MeasuredCell(1, 1), "9.5");
  EXPECT_EQ(w.MSFlexGrid2->item(1, 1)->foreground().color(), QColor(Qt::red));
  QTest::keyClicks(w.txtSL[1], "3");  // no planned side 2: dropped
  QTest::keyClick(w.txtSL[1], Qt::Key_Return);
  // Planned side 2 is 0, so there is nothing to measure it against and the cell stays empty.
  EXPECT_EQ(w.MeasuredCell(1, 2), "");
  QTest::keyClicks(w.txtSL[2], "0");  // Enter with 0 empties the box, no message
  QTest::keyClick(w.txtSL[2], Qt::Key_Return);
  EXPECT_EQ(w.MeasuredCell(1, 3), "");
  EXPECT_EQ(w.lblSRow->text(), "2");
  EXPECT_FALSE(w.txtSL[3]->isEnabled());
  EXPECT_TRUE(env.boxes->shown.empty());
}

// The grids are a view of the session's lists: a run, the list file or an
// import writes the lists, and the grids follow.
TEST_F(HelonWindowTest, TheGridsFollowTheListsWhoeverWritesThem) {
  frmHelon w(MainForm);
  Activate(&w);
  // A reference to the session's own object, not a copy: the writes below reach the grids without
  // any call to the window.
  auto& lists = w.session.Grids;
  lists.SetPlannedCell(1, 4, "12.50");
  // The sum is 0.30000000000000004 as a double. A number is shortened for display, whereas a text
  // such as "12.50" stays exactly as given.
  lists.SetPlannedNumber(1, 8, 0.1 + 0.2);
  lists.SetMeasuredCell(1, 2, "3");
  EXPECT_EQ(w.MSFlexGrid1->item(1, 4)->text(), "12.50");
  EXPECT_EQ(w.MSFlexGrid1->item(1, 8)->text(), "0.3");
  EXPECT_EQ(w.MSFlexGrid2->item(1, 2)->text(), "3");
  EXPECT_EQ(w.MSFlexGrid2->item(1, 2)->foreground().color(), QColor(Qt::red));
  // Twelve figures need 1 + 12 and 1 + 2 * 12 rows. Growing must number the new rows and keep what
  // was already entered.
  lists.Resize(12);
  EXPECT_EQ(w.MSFlexGrid1->rowCount(), 13);
  EXPECT_EQ(w.MSFlexGrid2->rowCount(), 25);
  EXPECT_EQ(w.MSFlexGrid1->item(12, 0)->text(), "12");
  EXPECT_EQ(w.MSFlexGrid1->item(1, 4)->text(), "12.50");

  Helon::FigureGrids other;
  other.SetUp(2);
  other.SetPlannedCell(2, 5, "7");
  // Replaces the contents in one assignment. The window has to stay attached to the session's
  // lists although `other` never had a window, and old cells must be cleared while the headings
  // stay.
  lists = other;
  EXPECT_EQ(w.MSFlexGrid1->rowCount(), 3);
  EXPECT_EQ(w.MSFlexGrid1->item(2, 5)->text(), "7");
  EXPECT_EQ(w.MSFlexGrid1->item(1, 4)->text(), "");
  EXPECT_EQ(w.MSFlexGrid2->item(1, 2)->text(), "");
  EXPECT_EQ(w.MSFlexGrid1->horizontalHeaderItem(4)->text(), "辺１");
}

// 保存 clears the changed mark only when the list file was written, so a
// closing after a failed save still offers to save.
TEST_F(HelonWindowTest, ASavedListIsNotOfferedAgainUnlessTheSaveFailed) {
  platform::SaveSetting("Helon", "Draw", "1");
  auto* w = new frmHelon(MainForm);
  Activate(w);
  FirstRow(*w, {"10", "8", "6"});
  ASSERT_TRUE(w->ListModified);

  QDir(env.file("Temp")).removeRecursively();
  // A plain file in place of the folder makes it impossible to create the list file inside it.
  env.writeFile("Temp", "not a folder");
  // Two boxes come in this order: the question, and after the failed write the notice.
  env.boxes->Expect("一覧表のデータを保存しますか。", platform::mb::Yes, "ﾃﾞｰﾀの保存");
  env.boxes->Expect("ﾘｽﾄﾌｧｲﾙを保存できませんでした。");
  w->cmdSave->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_TRUE(w->ListModified) << "nothing was written";

  // The folder has to be restored before the second attempt, which then writes the file and clears
  // the mark.
  QFile::remove(env.file("Temp"));
  ASSERT_TRUE(QDir().mkpath(env.file("Temp")));
  env.boxes->Expect("一覧表のデータを保存しますか。", platform::mb::Yes, "ﾃﾞｰﾀの保存");
  w->cmdSave->click();
  EXPECT_FALSE(w->ListModified);
  EXPECT_TRUE(QFile::exists(env.file("Temp/helon.tmp")));
  w->CancelButton->click();  // asks nothing more
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_TRUE(env.boxes->failures.empty());
  delete w;
}

TEST_F(HelonWindowTest, TheMaximumRowNumberIsAppliedWhenLeftAndClosingAsksToSave) {
  frmHelon* w = new frmHelon(MainForm);
  Activate(w);
  w->txtMaxNo->setFocus();
  QTest::keyClick(w->txtMaxNo, Qt::Key_A, Qt::ControlModifier);
  // The x is filtered out while typing. The 0 is let through and raised to the minimum of 1 only
  // when the box is left.
  QTest::keyClicks(w->txtMaxNo, "0x");
  EXPECT_EQ(w->txtMaxNo->text(), "0");
  QTest::keyClick(w->txtMaxNo, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->chkDim);
  EXPECT_EQ(w->txtMaxNo->text(), "1");
  // One figure leaves 1 + 1 planned and 1 + 2 measured rows.
  EXPECT_EQ(w->MSFlexGrid1->rowCount(), 2);
  EXPECT_EQ(w->MSFlexGrid2->rowCount(), 3);
  // Letter keys act on tab 0 from its check boxes and buttons.
  QTest::keyClick(w->chkDim, Qt::Key_M);
  EXPECT_TRUE(w->chkDim->isChecked());
  // K reaches its own check box although the focus is on chkDim.
  QTest::keyClick(w->chkDim, Qt::Key_K);
  EXPECT_TRUE(w->chkKititen->isChecked());
  // No cell was edited: changing the number of rows alone marks the lists as changed, so closing
  // has to ask.
  ASSERT_TRUE(w->ListModified);
  env.boxes->Expect("一覧表のデータが変更されています、保存しますか。", platform::mb::Yes, "ﾃﾞｰﾀの保存");
  w->CancelButton->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(AllSettings().at("Helon/maxRow"), "1");
  EXPECT_EQ(AllSettings().at("Helon/Kititen"), "1");
  delete w;
}

// A warning box that takes the keyboard as a real one does: while it is up
// another window is the active one.
class FocusTakingBoxes : public platform::MessageBoxService {
 public:
  int Show(const QString& text, int, const QString&) override {
    shown.push_back(text);
    other.show();
    other.activateWindow();
    // Window changes are delivered as events. Pumping here lets the tool's window really lose the
    // keyboard, and pumping after the hide lets it get it back before the call returns.
    QApplication::processEvents();
    other.hide();
    QApplication::processEvents();
    return platform::mb::OK;
  }
  QWidget other;
  std::vector<QString> shown;
};

TEST_F(HelonWindowTest, AfterARefusedConnectionTheRowTypedOnIsCheckedAndKeptWhole) {
  platform::SaveSetting("Helon", "Draw", "1");
  frmHelon w(MainForm);
  Activate(&w);
  FirstRow(w, {"10", "8", "6"});
  ASSERT_EQ(w.lblRow->text(), "2");
  auto boxes = std::make_shared<FocusTakingBoxes>();
  // Exchanged only after the first row is in, and set back to env.boxes at the end so that the
  // fixture's own service is in place again.
  platform::SetMessageBoxService(boxes);
  auto typeOn = [&](const char* text) {
    Type(w, text);
    // Lets whatever the refusal has posted run before the next keys are sent.
    QApplication::processEvents();
  };
  typeOn("5");
  // Exactly one box: losing and regaining the keyboard must not run the check a second time.
  ASSERT_EQ(boxes->shown.size(), 1u);
  EXPECT_EQ(boxes->shown[0], "0 ～ 1の数値を入力してください。");
  EXPECT_TRUE(w.isActiveWindow()) << "the window has the keyboard again";
  EXPECT_EQ(w.focusWidget(), w.txtCon);
  typeOn("1");
  typeOn("7");
  ASSERT_EQ(boxes->shown.size(), 2u) << "the side is checked as before the refusal";
  EXPECT_EQ(boxes->shown[1], "「接続辺」は1～4の数値を入力してください。");
  // The 2 has to replace the refused 7. Movement 0 and side 8, copied from side 2 of figure 1, are
  // accepted with Enter, then 5 and 4 end the row.
  for (const char* text : {"2", "", "", "5", "4"}) typeOn(text);
  EXPECT_EQ(Row(w, 2), (std::vector<QString>{"1", "2", "0", "8", "5", "4", ""}));
  EXPECT_EQ(w.lblRow->text(), "3");
  platform::SetMessageBoxService(env.boxes);
}

TEST_F(HelonWindowTest, ClosingRightAfterTheArrowsSavesTheCountShown) {
  frmHelon* w = new frmHelon(MainForm);
  Activate(w);
  // Three steps take the default 10 to 13. The grid follows at once (1 + 13 rows), without the
  // number box having to be left.
  for (int i = 0; i < 3; ++i) w->UpDown1->stepUp();
  EXPECT_EQ(w->txtMaxNo->text(), "13");
  EXPECT_EQ(w->MSFlexGrid1->rowCount(), 14);
  env.boxes->Expect("一覧表のデータが変更されています、保存しますか。", platform::mb::Yes, "ﾃﾞｰﾀの保存");
  w->CancelButton->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(AllSettings().at("Helon/maxRow"), "13");
  QFile list(env.file("Temp/helon.tmp"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  // The first line is the row count with a space on either side. After it come 16 lines per row,
  // 13 * 16 = 208 in all.
  EXPECT_EQ(list.readLine(), " 13 \r\n");
  EXPECT_EQ(list.readAll().count('\n'), 13 * 16);
  delete w;
}

}  // namespace

namespace {

// These tests need a canvas that holds entities. The typing helpers belong to the other fixture,
// so keys are sent and cells read directly here.
class HelonWindowDrawingTest : public DrawingCanvasTest {};

// 単体: ending a row draws its figure at once and offers the undo.
TEST_F(HelonWindowDrawingTest, ASingleModeRowDrawsAndUndoTakesItBack) {
  frmHelon w(MainForm);
  Activate(&w);
  // The known points must be set before the row is ended, because ending it draws from them and
  // copies them into columns 9 to 12.
  w.txtX1->setText("0");
  w.txtY1->setText("0");
  w.txtX2->setText("1000");
  w.txtY2->setText("0");
  const int before = Cad::EntityCount;
  w.SSTab1->setCurrentIndex(1);
  // No Draw setting was saved, so the window starts in 単体; in 一括 the last Enter would draw
  // nothing.
  ASSERT_TRUE(w.optSingle->isChecked());
  w.SelectPlannedRow(1, 1);
  QTest::keyClick(w.txtCon, Qt::Key_Return);
  for (const char* side : {"10", "8", "6"}) {
    QTest::keyClicks(w.focusWidget(), side);
    QTest::keyClick(w.focusWidget(), Qt::Key_Return);
  }
  EXPECT_EQ(w.PlannedCell(1, 9), "0");  // the known points went into the row
  EXPECT_EQ(w.PlannedCell(1, 11), "1000");
  EXPECT_GT(Cad::EntityCount, before);
  EXPECT_EQ(w.lblRow->text(), "2");
  ASSERT_TRUE(w.cmdUndo->isEnabled());
  w.cmdUndo->click();
  // The undo removes all that the row drew and makes row 1 current again. It goes back one step
  // only, so the button is off afterwards.
  EXPECT_EQ(Cad::EntityCount, before);
  EXPECT_EQ(w.lblRow->text(), "1");
  EXPECT_FALSE(w.cmdUndo->isEnabled());
}

// A run shows the areas it wrote at once; both waits on the canvas hide the
// window, so the whole canvas can be clicked, and show it again.
TEST_F(HelonWindowDrawingTest, RunsShowTheirAreasAndTheWaitsOnTheCanvasHideTheWindow) {
  frmHelon w(MainForm);
  Activate(&w);
  w.txtMaxNo->setText("1");
  // Setting the text from code does not count as leaving the box, so the new row count is applied
  // by hand.
  w.ApplyMaxRow();
  w.SSTab1->setCurrentIndex(1);
  EXPECT_EQ(w.fraDatain->title(), "入力 / ﾐﾘﾒｰﾄﾙ");
  const char* row[12] = {"既知点", "既知点", "", "3000", "4000", "5000", "", "", "0", "0", "20000", "0"};
  // row[c - 1] belongs to column c: three sides in 4 to 6, and the points (0, 0) and (20000, 0) in
  // 9 to 12.
  for (int c = 1; c <= 12; ++c) w.SetPlannedCell(1, c, row[c - 1]);
  w.optAll->setChecked(true);
  w.cmdDrawTab2->click();
  // Sides are in millimetres and the area in square metres: 3000 * 4000 / 2 = 6,000,000 mm², which
  // is 6. The grid item is read, not the list, to see that the view was refreshed.
  EXPECT_EQ(w.MSFlexGrid1->item(1, 8)->text(), "6") << "the area cell as the run wrote it";

  bool hidden = false;
  // The click below waits inside its handler, so the look at the window and the cancelling have to
  // be queued first.
  AtNextPump(*env.clock, [&] {
    hidden = !w.isVisible();
    Cad::Cmd.SheetPlaceState = Cad::PlaceState::None;  // cancelled
  });
  w.cmdKyuseku->click();
  EXPECT_TRUE(hidden) << "hidden while the table waits for its place";
  EXPECT_TRUE(w.isVisible());

  w.SSTab1->setCurrentIndex(0);
  hidden = false;
  // Starts as true, so that the false checked later can only come from the refused inner call.
  bool second = true;
  AtNextPump(*env.clock, [&] {
    hidden = !w.isVisible();
    // The window's button cannot start another wait inside this one.
    second = Helon::PickKnownPointsFor(w.session, false);
    Cad::Cmd.DrawCmd = Cad::DrawCommand::None;  // cancelled
  });
  w.cmdLine->click();
  EXPECT_TRUE(hidden) << "hidden while the canvas takes the known points";
  EXPECT_FALSE(second);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.SSTab1->currentIndex(), 0) << "a cancelled pick with no row waiting stays";
}

// Each export hands over a new workbook; the first stays as it was written.
TEST_F(HelonWindowDrawingTest, TwoExportsGiveTwoWorkbooks) {
  // Notes the files handed over for opening, so no spreadsheet program is started.
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  frmHelon w(MainForm);
  Activate(&w);
  w.SSTab1->setCurrentIndex(1);
  w.SetPlannedCell(1, 4, "3000");
  // A lock left behind by a spreadsheet program that ended long ago holds nothing.
  char host[256] = {};
  // The array is zeroed and its last byte is not offered, so the name stays terminated even if it
  // is cut off.
  gethostname(host, sizeof host - 1);
  env.writeFile("Temp/.~lock.Book0.xlsx#", QByteArray(",nobody,") + host + ",27.12.2026 10:45,file:///nowhere;");
  w.cmdExcel->click();
  ASSERT_EQ(processes->opened.size(), 1u);
  EXPECT_EQ(processes->opened[0], env.file("Temp/Book1.xlsx"));
  QFile first(env.file("Temp/Book1.xlsx"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  // The bytes of the first workbook are kept, to show that the second export did not write into
  // it.
  const QByteArray written = first.readAll();
  first.close();
  w.SetPlannedCell(1, 4, "4000");
  w.cmdExcel->click();
  ASSERT_EQ(processes->opened.size(), 2u);
  EXPECT_EQ(processes->opened[1], env.file("Temp/Book2.xlsx"));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), written);
  platform::SetProcessService(nullptr);
}

// The workbook buttons: the export opens the written workbook, the import
// brings it back into the lists, the file choice names no hidden button,
// and drawing from the workbook draws, writes back into a copy and closes.
TEST_F(HelonWindowDrawingTest, TheWorkbookButtonsExportImportAndDraw) {
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  auto* w = new frmHelon(MainForm);
  Activate(w);
  w->txtMaxNo->setText("2");
  w->ApplyMaxRow();
  w->SSTab1->setCurrentIndex(1);
  // Row 2 sits on side 2 of figure 1 and shares its length of 4000. Only columns 1 to 7 are copied
  // in below; the area is left for a run.
  const char* rows[2][8] = {{"既知点", "既知点", "0", "3000", "4000", "5000", "", ""},
                            {"1", "2", "0", "4000", "", "3000", "", ""}};
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 7; ++c) w->SetPlannedCell(r, c, rows[r - 1][c - 1]);
  for (int c = 9; c <= 12; ++c) w->SetPlannedCell(1, c, c == 11 ? "20000" : "0");
  // A copy by value, so clearing the cells below does not touch it and it can serve as the
  // expected result of the import.
  const Helon::FigureGrids listed = w->session.Grids;

  w->cmdExcel->click();
  EXPECT_TRUE(w->isVisible()) << "shown again after the export";
  const QString book = env.file("Temp/Book1.xlsx");
  ASSERT_EQ(processes->opened.size(), 1u);
  EXPECT_EQ(processes->opened[0], book);

  // Emptied first, so that whatever is found after the import must have come from the workbook.
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 12; ++c) w->SetPlannedCell(r, c, "");
  w->SSTab1->setCurrentIndex(3);
  env.dialogs->Answer(book);
  w->cmdBib1->click();
  EXPECT_EQ(w->txtFname->text(), book);
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  EXPECT_TRUE(env.dialogs->requests[0].filter.endsWith("|*.xlsx"));
  EXPECT_EQ(w->Message->text(), "") << "the notice names a button the window does not show";
  w->txtFname->setFocus();
  QTest::keyClick(w->txtFname, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->cmdGetXls) << "Enter in the file name goes on to the import";

  w->cmdGetXls->click();
  EXPECT_EQ(w->SSTab1->currentIndex(), 1);
  EXPECT_EQ(w->txtMaxNo->text(), "2");
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 7; ++c)
      EXPECT_EQ(w->PlannedCell(r, c).toStdString(), listed.PlannedCell(r, c)) << r << "," << c;
  EXPECT_EQ(w->MSFlexGrid1->item(2, 4)->text(), "4000");
  EXPECT_EQ(AllSettings().at("Helon/xlsFilename"), book);
  // An import counts as a change to the lists, which is why drawing from the workbook asks about
  // saving next.
  EXPECT_TRUE(w->ListModified);

  // Drawing from the workbook asks about the changed lists, draws its figures and closes.
  const int before = Cad::EntityCount;
  w->SSTab1->setCurrentIndex(3);
  // No drops the question but not the drawing, which still goes ahead.
  env.boxes->Expect("一覧表のデータが変更されています、保存しますか。", platform::mb::No, "ﾃﾞｰﾀの保存");
  w->cmdDrawTab3->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_GT(Cad::EntityCount, before);
  // The window has closed itself, but the object remains and is deleted by the test.
  EXPECT_TRUE(w->Unloaded());
  ASSERT_EQ(processes->opened.size(), 2u);
  // The imported workbook is left alone; the results go into a second file beside it.
  EXPECT_EQ(processes->opened[1], env.file("Temp/Book1 (2).xlsx")) << "written back into a copy";
  delete w;
  platform::SetProcessService(nullptr);
}

}  // namespace
}  // namespace Tessaly
