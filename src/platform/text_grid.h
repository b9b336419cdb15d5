// The grid of texts the tool windows show their lists in: cells by row and
// column, fixed rows and columns held in view, column widths in twips that
// the user drags in the caption row, and the current cell with its events.
#pragma once

#include <QColor>
#include <QTableWidget>

#include <functional>
#include <vector>

class QTableView;

namespace platform {

class TextGrid : public QTableWidget {
  Q_OBJECT
 public:
  // No headers, no editing in place and no selection until told otherwise.
  explicit TextGrid(const QString& name, QWidget* parent = nullptr);

  // "" outside the grid or where nothing was written; a write outside is ignored.
  QString TextMatrix(int row, int column) const;
  void SetTextMatrix(int row, int column, const QString& text);
  // A caption or a row number: the text in the button face.
  void SetFixedText(int row, int column, const QString& text);

  // A cell's look; an invalid colour is none. Ignored outside the grid.
  void SetCellAlignment(int row, int column, Qt::Alignment alignment);
  void SetCellBackColor(int row, int column, const QColor& colour);
  void SetCellForeColor(int row, int column, const QColor& colour);
  // Invalid where the cell has no colour of its own.
  QColor CellBackColor(int row, int column) const;
  // Columns first to last of a row, as far as the grid has them.
  void SetRowBackColor(int row, int first, int last, const QColor& colour);

  // The row count; with the title row in the header, row 0 stays hidden.
  void SetRows(int rows);

  // The first rows and columns (none when 0) stay in view while the rest
  // scrolls beneath them; a press there raises onMouseDown as on the grid,
  // without moving the current cell.
  void SetFixedRowsCols(int rows, int columns);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

  // Row 0 shown as the header over the columns, so it stays in view; the
  // row itself is hidden and keeps the texts.
  void SetTitleRowInHeader();

  // Widths as the settings keep them; a width of 0 or less, or a column the
  // grid does not have, leaves the column as it is.
  long ColWidthTwips(int column) const;
  void SetColWidthTwips(int column, int twips);
  // A drag on a column's right edge in the caption row resizes it; the
  // press on the edge picks no cell.
  void AllowColumnResizing();

  // The current cell; -1 when there is none. A cell outside is not taken.
  int Row() const { return currentRow(); }
  int Col() const { return currentColumn(); }
  void SetRowCol(int row, int column);

  // A press on a cell, after the cell has become current.
  std::function<void(int row, int column)> onMouseDown;
  // The current cell moved, by the user or by code.
  std::function<void()> onRowColChange;

 private:
  bool Inside(int row, int column) const;
  QTableWidgetItem* ItemAt(int row, int column);
  QTableView* HoldStill(int rows, int columns);
  void WatchColumnEdges(QTableView* view);
  std::vector<QTableView*> fixedViews_;
  // Those of them that show the caption row, whose edges take a drag.
  std::vector<QTableView*> captionViews_;
  int fixedRows_ = 0, fixedCols_ = 0;
  bool titleRowInHeader_ = false;
  bool resizable_ = false;
};

}  // namespace platform
