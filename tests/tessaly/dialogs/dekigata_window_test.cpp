// The as-built chart window: the form types, the title block's lists, a spec
// row and a station row typed through its boxes with the refused limits and
// their texts, the grid columns dragged by their caption edges, the clear
// buttons' answers, the autosave at closing read back at the next opening,
// the sketch of the open drawing, and the launcher.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "common/app_path.h"
#include "dialog_driver.h"
#include "dialog_session_fixture.h"
#include "drawing_canvas_fixture.h"
#include "store_entities.h"
#include "editor_fixture.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/line_text.h"
#include "tessaly/asbuilt/report_driver.h"
#include "tessaly/dialogs/frm_deki_del.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/shell/menu_commands.h"
#include "platform/settings.h"
#include "platform/twips.h"

namespace Tessaly {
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
  // Spec 1 of sheet 1 with a lower limit, as its entry page would hold it.
  void NameSpecOne(frmDekigata& w, const char* lower) {
    w.Data.SpecData(0, 1, 1) = "幅 w";
    w.Data.SpecData(0, 1, 3) = lower;
    w.FillSpecGrid();
  }
  // Each spec name stands over its three station columns, the first caption over two.
  static void HeaderFollowsStations(const frmDekigata& w) {
    EXPECT_EQ(w.MSFlexGrid3->columnWidth(0), w.MSFlexGrid2->columnWidth(0) + w.MSFlexGrid2->columnWidth(1));
    for (int k = 1; k <= w.SpecRows(); ++k) {
      SCOPED_TRACE(k);
      int three = 0;
      for (int c = 3 * k - 1; c <= 3 * k + 1; ++c) three += w.MSFlexGrid2->columnWidth(c);
      EXPECT_EQ(w.MSFlexGrid3->columnWidth(k), three);
    }
  }
};

TEST_F(DekigataWindowTest, FormTypesSetSheetsRowsAndTitleRows) {
  struct Case {
    int form;
    int sheets, specRows, stationRows;
    bool rowBox, allTitles;
  };
  frmDekigata w(MainForm);
  Activate(&w);
  // Forms 04 and 05 keep the station rows that the row box shows.
  for (const Case& c : {Case{0, 8, 5, 14, true, true}, Case{1, 8, 5, 9, true, true}, Case{2, 8, 5, 9, false, true},
                        Case{3, 1, 4, 9, true, false}, Case{4, 1, 5, 9, true, false}}) {
    SCOPED_TRACE(c.form);
    w.cmbLayout->setCurrentIndex(c.form);
    EXPECT_EQ(w.SheetCount, c.sheets);
    EXPECT_EQ(w.SpecRows(), c.specRows);
    EXPECT_EQ(w.StationRows(), c.stationRows);
    EXPECT_EQ(w.MSFlexGrid2->columnCount(), 3 * c.specRows + 2);
    EXPECT_EQ(w.txtMaxNoD->isEnabledTo(w.fraDRow), c.rowBox);
    EXPECT_EQ(w.SSTab2->tabText(1), c.sheets > 1 ? "Sheet2" : "");
    EXPECT_EQ(w.SSTab3->tabText(0), "Sheet1");
    for (int row : {0, 1, 5}) EXPECT_EQ(w.Combo1[row]->isEnabled(), c.allTitles);
    EXPECT_TRUE(w.Combo1[3]->isEnabled());
    EXPECT_EQ(w.txtHTitle->isEnabled(), c.allTitles);
  }

  // The row box: 25 becomes form 01's largest count, 0 becomes 9; lowering
  // the count empties the rows beyond it on every sheet.
  w.cmbLayout->setCurrentIndex(0);
  NameSpecOne(w, "");
  w.SSTab1->setCurrentIndex(2);
  w.Data.StationData(3, 12, 1) = "No.12";
  struct Entry {
    const char* typed;
    int rows;
  };
  for (const Entry& e : {Entry{"25", 20}, Entry{"0", 9}}) {
    SCOPED_TRACE(e.typed);
    w.txtMaxNoD->setFocus();
    w.txtMaxNoD->setText(e.typed);
    w.UpDown2->setFocus();
    EXPECT_EQ(w.txtMaxNoD->text(), QString::number(e.rows));
    EXPECT_EQ(w.StationRows(), e.rows);
    EXPECT_EQ(w.UpDown2->value(), e.rows);
  }
  EXPECT_EQ(w.Data.StationData(3, 12, 1), "");
  // Form 03: the row box stays off while its frame follows the current station row.
  w.cmbLayout->setCurrentIndex(2);
  w.Data.StationData(0, 1, 1) = "No.1";
  w.FillStationGrid();
  w.PickStationCell(2, 2, 0);
  ASSERT_EQ(w.lblRowD->text(), "2");
  EXPECT_TRUE(w.fraDRow->isEnabled());
  EXPECT_FALSE(w.txtMaxNoD->isEnabledTo(w.fraDRow));
  // Forms 04 and 05: an empty sheet tab hides the grids.
  w.cmbLayout->setCurrentIndex(3);
  w.SSTab3->setCurrentIndex(2);
  EXPECT_TRUE(w.MSFlexGrid2->isHidden());
  EXPECT_EQ(w.lblRowS->text(), "0");
}

TEST_F(DekigataWindowTest, GridColumnsFitAndSpecNamesStandOverTheirColumns) {
  {
    // No width settings yet: the designed widths.
    frmDekigata w(MainForm);
    Activate(&w);
    w.SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(w.MSFlexGrid1->horizontalScrollBar()->maximum(), 0) << "a spec grid hides some of its columns";
    HeaderFollowsStations(w);
    // Captions and row numbers, also of a row the scroll bar adds, show as fixed cells.
    w.UpDown2->setValue(15);
    const QColor face = w.palette().button().color();
    for (const QTableWidgetItem* fixed : {w.MSFlexGrid1->item(0, 3), w.MSFlexGrid1->item(5, 0), w.MSFlexGrid2->item(0, 0),
                                          w.MSFlexGrid2->item(15, 0)}) {
      ASSERT_NE(fixed, nullptr);
      EXPECT_EQ(fixed->background().color(), face) << fixed->text().toStdString();
    }
    // Scrolled to the last spec, the header has gone as far as the stations.
    w.SSTab1->setCurrentIndex(2);
    QApplication::processEvents();
    QScrollBar* stations = w.MSFlexGrid2->horizontalScrollBar();
    ASSERT_GT(stations->maximum(), 0);
    stations->setValue(stations->maximum());
    EXPECT_EQ(w.MSFlexGrid3->horizontalScrollBar()->value(), stations->value());
    // The row numbers and station names stay in view, and a press there picks as on the grid.
    w.MSFlexGrid2->verticalScrollBar()->setValue(3);
    const QPoint stationFour(w.MSFlexGrid2->columnWidth(0) + 5,
                             w.MSFlexGrid2->rowHeight(0) + w.MSFlexGrid2->rowHeight(4) / 2);
    QWidget* shown = w.MSFlexGrid2->childAt(stationFour + QPoint(w.MSFlexGrid2->frameWidth(), w.MSFlexGrid2->frameWidth()));
    auto* fixed = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
    ASSERT_NE(fixed, nullptr) << "the station names scrolled away";
    EXPECT_EQ(fixed->indexAt(stationFour), fixed->model()->index(4, 1));
    env.boxes->Expect("[規格値]名が入力されていません。", platform::mb::OK, "出来形管理図");
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, stationFour);
    EXPECT_TRUE(env.boxes->AllSeen());
    // The captions stay over the columns scrolled beneath them.
    const QPoint lastCaption(w.MSFlexGrid2->viewport()->width() - 5, w.MSFlexGrid2->rowHeight(0) / 2);
    shown = w.MSFlexGrid2->childAt(lastCaption + QPoint(w.MSFlexGrid2->frameWidth(), w.MSFlexGrid2->frameWidth()));
    fixed = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
    ASSERT_NE(fixed, nullptr) << "the caption row scrolled away";
    EXPECT_EQ(fixed->indexAt(lastCaption), fixed->model()->index(0, w.MSFlexGrid2->columnCount() - 1));
    w.MSFlexGrid2->setColumnWidth(3, 120);
    w.CancelButton->click();
  }
  // The widths written at closing come back, the header still over its columns.
  frmDekigata again(MainForm);
  Activate(&again);
  EXPECT_EQ(again.MSFlexGrid2->columnWidth(3), 120);
  EXPECT_EQ(again.MSFlexGrid2->columnWidth(6), 120);
  HeaderFollowsStations(again);
  // A caption's access key shows underlined, not as "&".
  for (const QLabel* label : again.findChildren<QLabel*>()) {
    if (label->text().contains('&')) {
      EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
  }
}

TEST_F(DekigataWindowTest, CaptionEdgesDragToResizeColumnsKeptAtClosing) {
  struct Case {
    int page;  // of the main tabs
    int column, dx;
    const char* key;
  };
  // A spec grid's own caption row, and the station grid's caption row and
  // its corner over the fixed columns, both fixed cells laid over the grid.
  const Case cases[] = {{1, 1, -20, "ColWidthS1"}, {2, 3, 30, "ColWidthD3"}, {2, 1, 25, "ColWidthD1"}};
  std::vector<int> widths;
  {
    frmDekigata w(MainForm);
    Activate(&w);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      w.SSTab1->setCurrentIndex(c.page);
      QApplication::processEvents();
      QTableWidget* grid = c.page == 1 ? w.MSFlexGrid1 : w.MSFlexGrid2;
      const int before = grid->columnWidth(c.column), next = grid->columnWidth(c.column + 1);
      int edge = 0;
      for (int k = 0; k <= c.column; ++k) edge += grid->columnWidth(k);
      // Just left of the edge, where the caption row shows.
      const QPoint grip(edge - 1, grid->rowHeight(0) / 2);
      QWidget* shown = grid->childAt(grip + QPoint(grid->frameWidth(), grid->frameWidth()));
      ASSERT_NE(shown, nullptr);
      // A press inside a caption resizes nothing; on the station grid it picks as ever and finds spec 1 unnamed.
      if (c.page == 2) env.boxes->Expect("[規格値]名が入力されていません。", platform::mb::OK, "出来形管理図");
      QTest::mousePress(shown, Qt::LeftButton, {}, grip - QPoint(before / 2, 0));
      QTest::mouseMove(shown, grip + QPoint(c.dx, 0));
      QTest::mouseRelease(shown, Qt::LeftButton, {}, grip + QPoint(c.dx, 0));
      EXPECT_EQ(grid->columnWidth(c.column), before);
      EXPECT_TRUE(env.boxes->AllSeen());
      // On the edge the press takes the column's edge with it and picks no cell.
      QTest::mousePress(shown, Qt::LeftButton, {}, grip);
      QTest::mouseMove(shown, grip + QPoint(c.dx / 2, 0));
      QTest::mouseMove(shown, grip + QPoint(c.dx, 0));
      QTest::mouseRelease(shown, Qt::LeftButton, {}, grip + QPoint(c.dx, 0));
      EXPECT_EQ(grid->columnWidth(c.column), before + c.dx);
      EXPECT_EQ(grid->columnWidth(c.column + 1), next);
      widths.push_back(grid->columnWidth(c.column));
    }
    // A column repeating the dragged one keeps its width, and each spec name stays over its three columns.
    EXPECT_EQ(w.MSFlexGrid2->columnWidth(6), w.MSFlexGrid2->columnWidth(3) - 30);
    HeaderFollowsStations(w);
    // The fixed station names widen with their column, the corner with them.
    w.MSFlexGrid2->verticalScrollBar()->setValue(3);
    w.MSFlexGrid2->horizontalScrollBar()->setValue(w.MSFlexGrid2->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    const int fixedWidth = w.MSFlexGrid2->columnWidth(0) + w.MSFlexGrid2->columnWidth(1);
    for (int y : {w.MSFlexGrid2->rowHeight(0) / 2, w.MSFlexGrid2->rowHeight(0) + 5}) {
      const QPoint name(fixedWidth - 3, y);
      QWidget* shown = w.MSFlexGrid2->childAt(name + QPoint(w.MSFlexGrid2->frameWidth(), w.MSFlexGrid2->frameWidth()));
      auto* fixed = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
      ASSERT_NE(fixed, nullptr);
      EXPECT_EQ(fixed->indexAt(name).column(), 1) << y;
    }
    w.CancelButton->click();
  }
  // Closing writes the dragged widths in twips to their keys.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(platform::GetSetting("Dekigata", cases[i].key), QString::number(std::lround(platform::PxToTwips(widths[i]))))
        << cases[i].key;
}

TEST_F(DekigataWindowTest, TitleListsGrowAndShrinkByEnter) {
  env.writeFile("Temp/Dekigata/Title3.txt", QByteArray::fromStdString(cp932::FromUtf8("工事名\r\n路線名\r\n区間\r\n")));
  env.writeFile("Temp/Dekigata/Tname4.txt", QByteArray::fromStdString(cp932::FromUtf8("A工区\r\nB工区\r\n")));
  {
    frmDekigata w(MainForm);
    Activate(&w);
    ASSERT_EQ(w.Combo1[2]->count(), 3);
    // No settings: every row enabled although unchecked; its check box's clicks turn it on and off.
    EXPECT_TRUE(w.Combo2[2]->isEnabled());
    w.chkTitle[2]->click();
    w.chkTitle[2]->click();
    EXPECT_FALSE(w.Combo2[2]->isEnabled());
    w.chkTitle[2]->click();

    // The text of an item selects it; a new one joins the list.
    w.Combo1[2]->setFocus();
    Type(w, "区間");
    EXPECT_EQ(w.Combo1[2]->currentIndex(), 2);
    EXPECT_EQ(w.focusWidget(), w.Combo2[2]);
    w.Combo1[2]->setFocus();
    Type(w, "測点");
    EXPECT_EQ(w.Combo1[2]->count(), 4);
    EXPECT_EQ(w.Combo1[2]->currentIndex(), 3);

    // Erased and Enter asks; Yes removes the chosen item, No moves on.
    w.Combo2[3]->setFocus();
    w.Combo2[3]->setCurrentIndex(1);
    env.boxes->Expect("リストから名称を削除しますか。", platform::mb::Yes, "削除");
    Type(w, "");
    EXPECT_EQ(w.Combo2[3]->count(), 1);
    EXPECT_EQ(w.Combo2[3]->currentText(), "A工区");
    EXPECT_EQ(w.focusWidget(), w.Combo2[3]);
    env.boxes->Expect("リストから名称を削除しますか。", platform::mb::No, "削除");
    Type(w, "");
    EXPECT_TRUE(env.boxes->AllSeen());
    EXPECT_EQ(w.focusWidget(), w.Combo2[4]);
    w.Combo2[5]->setEditText("未登録の名前");
    w.CancelButton->click();
  }
  frmDekigata again(MainForm);
  Activate(&again);
  EXPECT_EQ(again.Combo1[2]->itemText(3), "測点");
  EXPECT_EQ(again.Combo2[3]->count(), 1);
  // A typed title that never joined its list comes back as its last item.
  EXPECT_EQ(again.Combo2[5]->currentText(), "未登録の名前");
  EXPECT_EQ(again.Combo2[5]->count(), 1);
}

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

TEST_F(DekigataWindowTest, APickedStationKeepsItsStoredValuesAndTheBoxesTakeASign) {
  platform::SaveSetting("Dekigata", "NumDigit", "0");
  frmDekigata w(MainForm);
  Activate(&w);
  NameSpecOne(w, "");
  w.Data.StationData(0, 1, 1) = "No.1";
  w.Data.StationData(0, 1, 2) = "12.34";
  w.Data.StationData(0, 1, 3) = "12.3";
  w.Data.StationData(0, 1, 4) = "0.04";
  w.Data.StationData(0, 2, 1) = "No.2";
  w.SSTab1->setCurrentIndex(2);
  ASSERT_EQ(w.lblRowD->text(), "1");
  EXPECT_EQ(w.StationCell(1, 2), "12");

  // The click loads what is stored; leaving the box stores it unrounded.
  w.StationGridMouseDown(1, 2);
  ASSERT_EQ(w.focusWidget(), w.txtPlan);
  EXPECT_EQ(w.txtPlan->text(), "12.34");
  EXPECT_EQ(w.txtSurvey->text(), "12.3");
  EXPECT_EQ(w.lblGap->text(), "0");  // the label shows the digit format
  w.txtSurvey->setFocus();
  w.txtSokuten->setFocus();
  EXPECT_EQ(w.Data.StationData(0, 1, 2), "12.34");
  EXPECT_EQ(w.Data.StationData(0, 1, 3), "12.3");
  EXPECT_EQ(w.Data.StationData(0, 1, 4), "0.04");

  // Row 2's design box offers row 1's value; a "-" typed over it starts a number.
  w.Data.StationData(0, 1, 2) = "40";
  w.StationGridMouseDown(2, 2);
  ASSERT_EQ(w.focusWidget(), w.txtPlan);
  EXPECT_EQ(w.txtPlan->text(), "40");
  w.txtPlan->selectAll();
  QTest::keyClicks(w.txtPlan, "-40");
  EXPECT_EQ(w.txtPlan->text(), "-40");
  QTest::keyClick(w.txtPlan, Qt::Key_Return);
  EXPECT_EQ(w.Data.StationData(0, 2, 2), "-40");
  Type(w, "-39.5");
  EXPECT_EQ(w.Data.StationData(0, 2, 4), "-0.5");

  // The other method shows its sign in the label at once.
  w.StationGridMouseDown(2, 3);
  EXPECT_EQ(w.lblGap->text(), "0");  // -0.5 rounds to even
  w.optCal[1]->setChecked(true);
  EXPECT_EQ(w.Data.StationData(0, 2, 4), "0.5");
  EXPECT_EQ(w.Data.StationData(0, 1, 4), "-27.7");
  EXPECT_EQ(w.StationCell(1, 4), "-28");
  w.DigitFormat = "0.0";
  w.optCal[0]->setChecked(true);
  EXPECT_EQ(w.lblGap->text(), "-0.5");
}

TEST_F(DekigataWindowTest, AReportAfterStationRowOneIsDeletedHoldsTheOthers) {
  QDir(env.root()).mkpath("Templates");
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(QUENDRA_DIST "/Templates/ﾌｫｰﾑ01.xltx"), env.file("Templates/ﾌｫｰﾑ01.xltx")));
  frmDekigata w(MainForm);
  Activate(&w);
  NameSpecOne(w, "");
  for (int i = 1; i <= 6; ++i) {
    w.Data.StationData(0, i, 1) = "No." + std::to_string(i);
    w.Data.StationData(0, i, 2) = "100";
    w.Data.StationData(0, i, 3) = std::to_string(100 + i);
    w.Data.StationData(0, i, 4) = std::to_string(-i);
  }
  w.SSTab1->setCurrentIndex(2);
  ASSERT_EQ(w.lblRowD->text(), "1");
  WhenShown(*env.clock, "frmDekiDel", [](QWidget* d) {
    auto* dialog = static_cast<frmDekiDel*>(d);
    dialog->optDel[0]->setChecked(true);  // 一部削除
    dialog->OKButton->click();
  });
  w.cmdDel[2]->click();
  ASSERT_EQ(w.Data.StationData(0, 1, 1), "");

  spreadsheet::Application excel;
  spreadsheet::Workbook* book = Dekigata::ExportToExcel(w.ReportSnapshot(), excel, {});
  ASSERT_NE(book, nullptr);
  spreadsheet::Worksheet& sheet = book->Sheets(1);
  for (int i = 2; i <= 6; ++i)
    EXPECT_EQ(spreadsheet::ValueText(sheet.GetRange("B" + std::to_string(13 + i)).GetValue()), "No." + std::to_string(i));
  EXPECT_EQ(sheet.GetRange("E29").Formula(), "=AVERAGE(E15:E19)");
  EXPECT_EQ(spreadsheet::ValueText(sheet.GetRange("E29").GetValue()), "-4");
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(DekigataWindowTest, ReopeningShowsTheCurrentSpecRowInItsBoxes) {
  ConnectMenuCommands(MainForm);
  WhenShown(*env.clock, "frmDekigata", [&](QWidget* d) {
    auto* w = static_cast<frmDekigata*>(d);
    QApplication::processEvents();
    w->Data.SpecData(0, 1, 1) = "幅 w";
    w->Data.SpecData(0, 1, 2) = "5";
    w->Data.SpecData(0, 1, 3) = "-5";
    // Name lists that the window loads before the chart.
    w->cmbSymbol->addItem("W");
    w->cmbSpecName->addItem("高さ");
    w->SSTab1->setCurrentIndex(1);
    w->CancelButton->click();
  });
  MainForm->mnuToolDekigata->trigger();
  std::array<QString, 4> shown;
  WhenShown(*env.clock, "frmDekigata", [&](QWidget* d) {
    auto* w = static_cast<frmDekigata*>(d);
    QApplication::processEvents();
    shown = {w->lblRowS->text(), w->txtName->text(), w->txtUp->text(), w->txtDn->text()};
    w->CancelButton->click();
  });
  MainForm->mnuToolDekigata->trigger();
  EXPECT_EQ(shown, (std::array<QString, 4>{"1", "幅 w", "5", "-5"}));

  // Also when a name list holds the focus as the window comes up.
  frmDekigata again(MainForm);
  again.cmbSymbol->setFocus();
  Activate(&again);
  QApplication::processEvents();
  EXPECT_EQ(again.txtName->text(), "幅 w");
}

TEST_F(DekigataWindowTest, LetterShortcutsActByTabWhereControlsPassThem) {
  frmDekigata w(MainForm);
  Activate(&w);
  NameSpecOne(w, "");
  w.SSTab1->tabBar()->setFocus();
  QTest::keyClick(w.SSTab1->tabBar(), Qt::Key_P);
  EXPECT_TRUE(w.optCal[1]->isChecked());
  // A title box keeps its letters.
  w.chkTitle[1]->setFocus();
  QTest::keyClick(w.chkTitle[1], Qt::Key_U);
  EXPECT_TRUE(w.optCal[1]->isChecked());

  w.SSTab1->setCurrentIndex(2);
  w.MSFlexGrid2->setFocus();
  QTest::keyClick(w.MSFlexGrid2, Qt::Key_P);
  ASSERT_EQ(w.focusWidget(), w.txtSokuten);
  QTest::keyClicks(w.txtSokuten, "S");
  EXPECT_EQ(w.txtSokuten->text(), "S");
  EXPECT_EQ(w.focusWidget(), w.txtSokuten);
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

  // The station page's "すべてのｼｰﾄ削除" empties the stations of every sheet and leaves the specs.
  {
    frmDekigata w(MainForm);
    Activate(&w);
    NameSpecOne(w, "");
    for (int s : {0, 5}) w.Data.StationData(s, 300, 1) = "far";
    w.Data.StationData(0, 1, 1) = "No.1";
    w.SSTab1->setCurrentIndex(2);
    ASSERT_EQ(w.lblRowD->text(), "1");
    WhenShown(*env.clock, "frmDekiDel", [](QWidget* d) {
      auto* dialog = static_cast<frmDekiDel*>(d);
      dialog->optDel[2]->setChecked(true);
      dialog->OKButton->click();
    });
    w.cmdDel[2]->click();
    EXPECT_EQ(platform::GetSetting("Dekigata", "DelRow"), "1");
    for (int s : {0, 5}) EXPECT_EQ(w.Data.StationData(s, 300, 1), "");
    EXPECT_EQ(w.Data.StationData(0, 1, 1), "");
    EXPECT_EQ(w.Data.SpecData(0, 1, 1), "幅 w");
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

TEST_F(DekigataWindowTest, SaveAndReadCommandsCarryTheChartThroughAUsersFile) {
  const QString user = env.file("mine.dat");
  frmDekigata w(MainForm);
  Activate(&w);
  w.cmbLayout->setCurrentIndex(3);
  w.optCal[1]->setChecked(true);
  NameSpecOne(w, "2");
  w.Combo1[2]->setEditText("工事名");
  w.SSTab1->setCurrentIndex(3);
  env.dialogs->Answer(user);
  QTest::keyClick(w.cmdSave, Qt::Key_S);  // the file tab's letter runs the button
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  EXPECT_EQ(env.dialogs->requests[0].title, "DAT 形式のファイル保存");
  EXPECT_EQ(env.dialogs->requests[0].filter, "出来形管理ﾌｧｲﾙ (*.dat)|*.DAT");
  EXPECT_EQ(w.txtFname->text(), user);
  ASSERT_TRUE(QFile::exists(user));

  // Another chart in the window, then the file read back.
  w.cmbLayout->setCurrentIndex(0);
  w.optCal[0]->setChecked(true);
  w.Data.SpecData(0, 1, 1) = "other";
  w.Combo1[2]->setEditText("");
  env.dialogs->Answer(user);
  w.cmdRead->click();
  EXPECT_EQ(env.dialogs->requests[1].title, "DAT 形式のファイル読み込み");
  EXPECT_EQ(env.dialogs->requests[1].fileName, user);
  EXPECT_EQ(w.FormIndex(), 3);
  EXPECT_TRUE(w.optCal[1]->isChecked());
  EXPECT_EQ(w.Data.SpecData(0, 1, 1), "幅 w");
  EXPECT_EQ(w.SpecRows(), 4);
  EXPECT_EQ(w.SpecCell(1, 1), "幅 w");
  EXPECT_EQ(w.Combo1[2]->currentText(), "工事名");
}

TEST_F(DekigataWindowTest, FilesThatCannotBeWrittenAtClosingAreTold) {
  frmDekigata w(MainForm);
  Activate(&w);
  // The Temp folder has become a file: nothing can be written below it.
  ASSERT_TRUE(QDir(env.file("Temp")).removeRecursively());
  env.writeFile("Temp", "not a folder");
  for (const char* file : {"Temp\\Dekigata\\Title1.txt", "temp\\Dsymbol.txt", "temp\\Specname.txt",
                           "temp\\Dekigata\\DekiUnit.txt", "temp\\Dekigata.dat"})
    env.boxes->Expect("ﾌｧｲﾙ[" + env.appPath() + file + "]を保存できませんでした。", platform::mb::OK, "出来形管理");
  w.CancelButton->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_TRUE(w.Unloaded());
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

class DekigataSketchTest : public DrawingCanvasTest {};

TEST_F(DekigataSketchTest, TheOpenDrawingIsPreviewedUntilNoSketchIsChosen) {
  AppPath = env.appPath().toStdString();
  AddTestEntity(1, 0, 0, 400, 300);
  frmDekigata w(MainForm);
  Activate(&w);
  // The first paint fits the canvas's view into the picture and draws it.
  const platform::Surface& pic = w.picRyakuzu->surface();
  EXPECT_GT(InkCount(pic.Image()), 0);
  EXPECT_DOUBLE_EQ(pic.ScaleLeft, 0);  // the view starts at the origin
  EXPECT_NEAR(Cad::SketchUnitsPerPixel, pic.ScaleWidth / pic.PixelWidth(), 1e-4);
  EXPECT_TRUE(w.optPic[1]->isChecked());

  w.SSTab1->setCurrentIndex(1);
  w.optPic[0]->setChecked(true);
  EXPECT_EQ(w.Data.SketchMode[0], 0);
  EXPECT_EQ(InkCount(pic.Image()), 0);
  EXPECT_FALSE(w.cmdFileBib->isEnabled());
  w.optPic[2]->setChecked(true);
  EXPECT_EQ(w.Data.SketchMode[0], 2);
  EXPECT_TRUE(w.cmdFileBib->isEnabled());
  // Another sheet shows its own choice.
  w.SSTab2->setCurrentIndex(1);
  EXPECT_TRUE(w.optPic[1]->isChecked());

  // The reference dialog cancelled: the sheet takes what the box shows.
  w.SSTab2->setCurrentIndex(0);
  ASSERT_TRUE(w.optPic[2]->isChecked());
  w.txtPicFileName->setText("/data/略図.kzc");
  WhenShown(*env.clock, "frmFileOpen", [](QWidget* d) {
    EXPECT_EQ(d->windowTitle(), "ファイルの参照");
    static_cast<frmFileOpen*>(d)->cmdCancel->click();
  });
  w.cmdFileBib->click();
  EXPECT_EQ(w.Data.SketchFile[0], "/data/略図.kzc");
  EXPECT_TRUE(w.isVisible());

  // A drawing for the sketch opens only when none is open.
  w.SSTab1->setCurrentIndex(0);
  env.boxes->Expect("現在の図面を閉じてから行ってください。", platform::mb::OK, "略図を開く");
  w.cmdFopen->click();
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_TRUE(w.isVisible());
}

}  // namespace
}  // namespace Tessaly
