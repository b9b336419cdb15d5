// The grid of texts: cells by row and column, fixed cells held in view,
// widths in twips and their edges, the current cell and its events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <utility>
#include <vector>

#include "platform/text_grid.h"
#include "platform/twips.h"

using platform::TextGrid;

namespace {

// A grid of rows x columns, every cell 60 x 20 pixels, in a window smaller than it.
struct Shown {
  QWidget window;
  TextGrid* grid;
  Shown(int rows, int columns) : grid(new TextGrid("g", &window)) {
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
    grid->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < columns; ++c) grid->setColumnWidth(c, 60);
    grid->setGeometry(0, 0, 250, 130);
    window.resize(250, 130);
    window.show();
    QApplication::processEvents();
  }
  // The widget that shows the grid's point p (in its viewport), and the cell it shows there.
  std::pair<QWidget*, QModelIndex> At(QPoint p) const {
    QWidget* shown = grid->childAt(p + QPoint(grid->frameWidth(), grid->frameWidth()));
    auto* view = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
    if (!view) return {shown, {}};
    return {shown, view->indexAt(Local(shown, p))};
  }
  // The grid's point p in the coordinates of the widget that shows it.
  QPoint Local(QWidget* shown, QPoint p) const { return shown->mapFromGlobal(grid->viewport()->mapToGlobal(p)); }
};

}  // namespace

TEST(TextGridTest, TextsAndLooksByCellInsideTheGridOnly) {
  TextGrid g("g");
  g.setRowCount(3);
  g.setColumnCount(4);
  g.SetTextMatrix(2, 3, "右下");
  g.SetTextMatrix(0, 0, "番号");
  EXPECT_EQ(g.TextMatrix(2, 3), "右下");
  EXPECT_EQ(g.TextMatrix(1, 1), "") << "a cell never written";
  // Outside: nothing read, nothing written, no cell made.
  for (auto [r, c] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 4}}) {
    SCOPED_TRACE(testing::Message() << r << "," << c);
    g.SetTextMatrix(r, c, "x");
    g.SetCellBackColor(r, c, Qt::red);
    EXPECT_EQ(g.TextMatrix(r, c), "");
    EXPECT_FALSE(g.CellBackColor(r, c).isValid());
  }
  EXPECT_EQ(g.rowCount(), 3);
  EXPECT_EQ(g.columnCount(), 4);

  // A fixed text stands in the button face; a colour set and taken away.
  g.SetFixedText(1, 0, "1");
  EXPECT_EQ(g.TextMatrix(1, 0), "1");
  EXPECT_EQ(g.CellBackColor(1, 0), g.palette().button().color());
  EXPECT_FALSE(g.CellBackColor(2, 3).isValid()) << "a written cell has no colour of its own";
  // A row's colour goes as far as the grid has columns.
  g.SetRowBackColor(2, 1, 9, QColor(255, 255, 192));
  EXPECT_FALSE(g.CellBackColor(2, 0).isValid());
  for (int c = 1; c < 4; ++c) EXPECT_EQ(g.CellBackColor(2, c), QColor(255, 255, 192)) << c;
  g.SetRowBackColor(2, 1, 3, QColor());
  EXPECT_EQ(g.item(2, 2)->background().style(), Qt::NoBrush);
  EXPECT_EQ(g.TextMatrix(2, 3), "右下") << "a colour leaves the text";
  g.SetCellForeColor(2, 3, Qt::red);
  EXPECT_EQ(g.item(2, 3)->foreground().color(), QColor(Qt::red));
  g.SetCellForeColor(2, 3, QColor());
  EXPECT_EQ(g.item(2, 3)->foreground().style(), Qt::NoBrush);

  // Fewer rows take their cells with them; rows added again are empty.
  g.setRowCount(1);
  g.setRowCount(3);
  EXPECT_EQ(g.TextMatrix(2, 3), "");
  EXPECT_EQ(g.TextMatrix(0, 0), "番号");
}

TEST(TextGridTest, TitleRowInTheHeaderStaysHiddenAsRowsChange) {
  TextGrid g("g");
  g.setColumnCount(2);
  g.SetRows(3);
  g.SetTextMatrix(0, 0, "番号");
  g.SetTitleRowInHeader();
  g.SetTextMatrix(0, 1, "辺１");
  EXPECT_FALSE(g.horizontalHeader()->isHidden());
  ASSERT_NE(g.horizontalHeaderItem(1), nullptr);
  EXPECT_EQ(g.horizontalHeaderItem(0)->text(), "番号") << "a title written before";
  EXPECT_EQ(g.horizontalHeaderItem(1)->text(), "辺１");
  EXPECT_EQ(g.TextMatrix(0, 1), "辺１") << "the row keeps its texts";
  EXPECT_TRUE(g.isRowHidden(0));
  g.SetRows(0);
  g.SetRows(5);
  EXPECT_TRUE(g.isRowHidden(0));
  EXPECT_FALSE(g.isRowHidden(1));
}

TEST(TextGridTest, FixedRowsAndColumnsStayInViewAndPickAsTheGrid) {
  Shown s(30, 12);
  TextGrid& g = *s.grid;
  g.SetFixedRowsCols(1, 2);
  std::vector<std::pair<int, int>> pressed;
  g.onMouseDown = [&](int r, int c) { pressed.push_back({r, c}); };
  g.SetRowCol(3, 5);
  QApplication::processEvents();
  g.verticalScrollBar()->setValue(10);
  g.horizontalScrollBar()->setValue(6);
  QApplication::processEvents();
  ASSERT_GT(g.verticalScrollBar()->value(), 0);
  ASSERT_GT(g.horizontalScrollBar()->value(), 0);
  struct Case {
    QPoint at;
    int row, column;  // -1: whatever the grid has scrolled there
  };
  // The corner, the caption row, the fixed columns, and a scrolled cell.
  for (const Case& c : {Case{{5, 5}, 0, 0}, Case{{130, 5}, 0, -1}, Case{{65, 30}, -1, 1}, Case{{130, 30}, -1, -1}}) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    auto [shown, cell] = s.At(c.at);
    ASSERT_NE(shown, nullptr);
    const bool fixed = c.row >= 0 || c.column >= 0;
    EXPECT_EQ(shown != g.viewport(), fixed);
    const QModelIndex own = g.indexAt(c.at);
    if (!fixed) continue;
    ASSERT_TRUE(cell.isValid());
    EXPECT_EQ(cell.row(), c.row >= 0 ? c.row : own.row());
    EXPECT_EQ(cell.column(), c.column >= 0 ? c.column : own.column());
    EXPECT_GT(c.row >= 0 ? own.row() : own.column(), 1) << "the grid beneath has scrolled";
    // A press there is a press on that cell; the current cell stays.
    QTest::mouseClick(shown, Qt::LeftButton, {}, s.Local(shown, c.at));
    ASSERT_FALSE(pressed.empty());
    EXPECT_EQ(pressed.back(), std::make_pair(cell.row(), cell.column()));
    EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(3, 5));
  }
  EXPECT_EQ(pressed.size(), 3u);

  // Fixed columns only: one band, following the rows.
  Shown header(1, 12);
  header.grid->SetFixedRowsCols(0, 1);
  header.grid->horizontalScrollBar()->setValue(4);
  QApplication::processEvents();
  auto [shown, cell] = header.At({5, 5});
  EXPECT_NE(shown, header.grid->viewport());
  EXPECT_EQ(cell, header.grid->model()->index(0, 0));
  EXPECT_EQ(header.grid->findChildren<QTableView*>().size(), 1u);
}

TEST(TextGridTest, WidthsInTwipsAndEdgesDraggedInTheCaptionRow) {
  TextGrid g("g");
  g.setColumnCount(3);
  const int inch = platform::TwipsToPx(1440);
  g.SetColWidthTwips(1, 1440);
  EXPECT_EQ(g.columnWidth(1), inch);
  EXPECT_EQ(g.ColWidthTwips(1), 1440);
  // A width never set, a width of nothing and a column not there leave the grid as it is.
  const int before = g.columnWidth(0);
  for (auto [column, twips] : {std::pair{0, 0}, {0, -200}, {3, 1440}, {-1, 1440}}) g.SetColWidthTwips(column, twips);
  EXPECT_EQ(g.columnWidth(0), before);
  EXPECT_EQ(g.columnCount(), 3);

  // Without fixed rows the grid's own caption row takes the drag; with
  // them the fixed caption row does, as well after the grid scrolled.
  for (int fixedRows : {0, 1}) {
    SCOPED_TRACE(fixedRows);
    Shown s(30, 12);
    TextGrid& grid = *s.grid;
    if (fixedRows) grid.SetFixedRowsCols(1, 2);
    grid.AllowColumnResizing();
    int presses = 0;
    grid.onMouseDown = [&](int, int) { ++presses; };
    if (fixedRows) grid.verticalScrollBar()->setValue(5);
    QApplication::processEvents();
    const QPoint edge(120 - 1, 10);  // the right edge of column 1
    QWidget* shown = s.At(edge).first;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown == grid.viewport(), fixedRows == 0);
    const QPoint at = s.Local(shown, edge);
    QTest::mousePress(shown, Qt::LeftButton, {}, at);
    QTest::mouseMove(shown, at + QPoint(10, 0));
    QTest::mouseMove(shown, at + QPoint(25, 0));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, at + QPoint(25, 0));
    EXPECT_EQ(grid.columnWidth(1), 85);
    EXPECT_EQ(grid.columnWidth(2), 60);
    EXPECT_EQ(presses, 0) << "the press on the edge picked a cell";
    // Inside a caption a press is a press; below the caption row an edge is no edge.
    QTest::mouseClick(shown, Qt::LeftButton, {}, at - QPoint(30, 0));
    EXPECT_EQ(presses, 1);
    QWidget* lower = s.At(edge + QPoint(25, 40)).first;
    ASSERT_NE(lower, nullptr);
    const QPoint below = s.Local(lower, edge + QPoint(25, 40));
    QTest::mousePress(lower, Qt::LeftButton, {}, below);
    QTest::mouseMove(lower, below + QPoint(20, 0));
    QTest::mouseRelease(lower, Qt::LeftButton, {}, below + QPoint(20, 0));
    EXPECT_EQ(grid.columnWidth(1), 85);
    EXPECT_EQ(presses, 2);
  }
}

TEST(TextGridTest, CurrentCellMovesByCodeByPressAndByKeys) {
  Shown s(5, 4);
  TextGrid& g = *s.grid;
  int moves = 0;
  g.onRowColChange = [&] { ++moves; };
  std::pair<int, int> seenAtPress{-1, -1};
  g.onMouseDown = [&](int, int) { seenAtPress = {g.Row(), g.Col()}; };

  g.SetRowCol(2, 3);
  EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(2, 3));
  EXPECT_EQ(moves, 1);
  for (auto [r, c] : {std::pair{5, 0}, {0, 4}, {-1, 0}}) g.SetRowCol(r, c);
  EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(2, 3)) << "a cell outside is not taken";
  EXPECT_EQ(moves, 1);

  // A press makes its cell current before the press is told.
  const QRect cell = g.visualRect(g.model()->index(1, 2));
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(seenAtPress, std::make_pair(1, 2));
  EXPECT_EQ(moves, 2);
  // The arrow keys move it too, and stop at the edge.
  g.setFocus();
  QTest::keyClick(&g, Qt::Key_Down);
  EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(2, 2));
  QTest::keyClick(&g, Qt::Key_Right);
  QTest::keyClick(&g, Qt::Key_Right);
  EXPECT_EQ(g.Col(), 3);
  EXPECT_EQ(moves, 4);
}
