// The grid of texts the tool windows show their lists in.
#include "platform/text_grid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/twips.h"

namespace platform {
namespace {

// EdgeAt compares strictly, so an edge at x = 100 answers to x from 98 to 102.
constexpr int kGrip = 3;  // pixels either side of an edge that take the drag
// The floor for dragged widths. At 6 pixels the probe in EdgeAt, taken 3 pixels to the left of the
// pointer, still lands in the column whose right edge is within reach.
constexpr int kNarrowest = 2 * kGrip;

// A drag on a column edge in the caption row that view shows (the grid
// itself or fixed cells laid over it) resizes that column of the grid.
class ColumnEdgeDrag : public QObject {
 public:
  // The view is the parent, so the filter goes when SetFixedRowsCols deletes that view. Mouse
  // tracking delivers moves with no button down, which the cursor change over an edge needs.
  ColumnEdgeDrag(QTableView* grid, QTableView* view) : QObject(view), grid_(grid), view_(view) {
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      // Qt sends the second of two quick presses as a double click, so it has to start a drag as
      // well.
      case QEvent::MouseButtonDblClick: {
        const auto* m = static_cast<QMouseEvent*>(e);
        const int column = m->button() == Qt::LeftButton ? EdgeAt(m->position().toPoint()) : -1;
        if (column < 0) return false;
        column_ = column;
        startX_ = m->position().toPoint().x();
        startWidth_ = grid_->columnWidth(column);
        return true;  // the cell under the edge is not picked
      }
      case QEvent::MouseMove: {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (column_ >= 0) {
          // The width is worked out from the press, not from the last move, so pulling back from
          // the narrowest width stays in step with the pointer. A column 80 wide, pressed at x =
          // 100, is 110 wide at x = 130 and stops at 6 at x = 10. Resizing the grid's own header
          // makes the views laid over it follow through sectionResized.
          grid_->horizontalHeader()->resizeSection(column_, std::max(kNarrowest, startWidth_ + p.x() - startX_));
          return true;
        }
        if (EdgeAt(p) >= 0) view_->viewport()->setCursor(Qt::SplitHCursor);
        else view_->viewport()->unsetCursor();
        return false;
      }
      case QEvent::MouseButtonRelease:
        if (column_ < 0) return false;
        column_ = -1;
        return true;
      case QEvent::Leave:
        // During a drag the split cursor stays, even when the pointer leaves the viewport.
        if (column_ < 0) view_->viewport()->unsetCursor();
        return false;
      default: return false;
    }
  }

 private:
  // The column whose right edge is under p in the caption row, else -1.
  int EdgeAt(QPoint p) const {
    // Only row 0 takes a drag; a grid scrolled past it, or one that hides it, offers no edge here.
    if (view_->rowAt(p.y()) != 0) return -1;
    // Looking 3 pixels to the left finds the same column on both sides of its right edge: for an
    // edge at 100, x = 98 probes 95 and x = 102 probes 99.
    const int column = view_->columnAt(p.x() - kGrip);
    if (column < 0) return -1;
    const int edge = view_->columnViewportPosition(column) + view_->columnWidth(column);
    return std::abs(p.x() - edge) < kGrip ? column : -1;
  }

  QTableView* grid_;
  QTableView* view_;
  int column_ = -1;
  int startX_ = 0, startWidth_ = 0;
};

// Runs an action whenever the watched widget changes its size, while owner lives.
class ResizeWatch : public QObject {
 public:
  // Being a child of owner, the watch is destroyed with it, so act may hold a pointer to owner.
  ResizeWatch(QWidget* watched, QObject* owner, std::function<void()> act) : QObject(owner), act_(std::move(act)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) act_();
    return false;
  }

 private:
  std::function<void()> act_;
};

}  // namespace

TextGrid::TextGrid(const QString& name, QWidget* parent) : QTableWidget(0, 0, parent) {
  setObjectName(name);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  connect(this, &QTableWidget::cellPressed, this, [this](int row, int column) {
    if (onMouseDown) onMouseDown(row, column);
  });
  // The signal's old and new cells are dropped; a handler reads Row() and Col() instead.
  connect(this, &QTableWidget::currentCellChanged, this, [this] {
    if (onRowColChange) onRowColChange();
  });
}

bool TextGrid::Inside(int row, int column) const {
  return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
}

// Callers check Inside first. The item is made on the first write and belongs to the table from
// then on; reading never makes one.
QTableWidgetItem* TextGrid::ItemAt(int row, int column) {
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    setItem(row, column, cell);
  }
  return cell;
}

QString TextGrid::TextMatrix(int row, int column) const {
  if (!Inside(row, column)) return {};
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

void TextGrid::SetTextMatrix(int row, int column, const QString& text) {
  if (!Inside(row, column)) return;
  QTableWidgetItem* cell = ItemAt(row, column);
  cell->setText(text);
  // In header mode each write to row 0 goes to the hidden cell and to the header, so TextMatrix(0,
  // c) and the visible title agree.
  if (row == 0 && titleRowInHeader_) {
    cell->setTextAlignment(Qt::AlignCenter);
    QTableWidgetItem* title = horizontalHeaderItem(column);
    if (!title) setHorizontalHeaderItem(column, title = new QTableWidgetItem);
    title->setText(text);
  }
}

// The brush is stored in the cell, so CellBackColor reports it like a colour set by the caller.
void TextGrid::SetFixedText(int row, int column, const QString& text) {
  if (!Inside(row, column)) return;
  SetTextMatrix(row, column, text);
  ItemAt(row, column)->setBackground(palette().button());
}

void TextGrid::SetCellAlignment(int row, int column, Qt::Alignment alignment) {
  if (Inside(row, column)) ItemAt(row, column)->setTextAlignment(alignment);
}

// An empty brush has the style NoBrush, which CellBackColor turns back into an invalid colour.
void TextGrid::SetCellBackColor(int row, int column, const QColor& colour) {
  if (Inside(row, column)) ItemAt(row, column)->setBackground(colour.isValid() ? QBrush(colour) : QBrush());
}

void TextGrid::SetCellForeColor(int row, int column, const QColor& colour) {
  if (Inside(row, column)) ItemAt(row, column)->setForeground(colour.isValid() ? QBrush(colour) : QBrush());
}

QColor TextGrid::CellBackColor(int row, int column) const {
  const QTableWidgetItem* cell = Inside(row, column) ? item(row, column) : nullptr;
  if (!cell || cell->background().style() == Qt::NoBrush) return {};
  return cell->background().color();
}

// With 4 columns, first = -2 and last = 9 colour columns 0 to 3. The row is checked cell by cell
// in SetCellBackColor.
void TextGrid::SetRowBackColor(int row, int first, int last, const QColor& colour) {
  for (int c = std::max(first, 0); c <= last && c < columnCount(); ++c) SetCellBackColor(row, c, colour);
}

void TextGrid::SetRows(int rows) {
  setRowCount(rows);
  // A row 0 that was just added starts out visible, so it is hidden again after each change of the
  // count.
  if (titleRowInHeader_ && rows > 0) setRowHidden(0, true);
}

void TextGrid::SetTitleRowInHeader() {
  titleRowInHeader_ = true;
  horizontalHeader()->show();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  // Writing each title back onto itself copies it into the header; this works only because
  // titleRowInHeader_ is already set.
  for (int c = 0; c < columnCount(); ++c) SetTextMatrix(0, c, TextMatrix(0, c));
  if (rowCount() > 0) setRowHidden(0, true);
}

void TextGrid::SetFixedRowsCols(int rows, int columns) {
  // fixedViews_ holds every laid-over view, captionViews_ only some of the same pointers, so
  // deleting goes through the first list alone. Their filters, watches and connections go with
  // them.
  for (QTableView* view : fixedViews_) delete view;
  fixedViews_.clear();
  captionViews_.clear();
  fixedRows_ = std::max(rows, 0);
  fixedCols_ = std::max(columns, 0);
  // The corner over both bands comes last, so it lies on top of them.
  if (fixedCols_ > 0) fixedViews_.push_back(HoldStill(0, fixedCols_));
  if (fixedRows_ > 0) captionViews_.push_back(HoldStill(fixedRows_, 0));
  if (fixedRows_ > 0 && fixedCols_ > 0) captionViews_.push_back(HoldStill(fixedRows_, fixedCols_));
  fixedViews_.insert(fixedViews_.end(), captionViews_.begin(), captionViews_.end());
}

// A view of the grid's own cells laid over it, holding still its first rows
// (all when 0) and first columns (all when 0) while it follows the grid's
// scrolling in the other direction.
QTableView* TextGrid::HoldStill(int rows, int columns) {
  auto* f = new QTableView(this);
  // Sharing the model makes texts and colours show in both views with no copying.
  f->setModel(model());
  f->setFocusPolicy(Qt::NoFocus);
  f->horizontalHeader()->hide();
  f->verticalHeader()->hide();
  f->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  f->setHorizontalScrollMode(horizontalScrollMode());
  f->setVerticalScrollMode(verticalScrollMode());
  f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  f->setEditTriggers(QAbstractItemView::NoEditTriggers);
  f->setSelectionMode(QAbstractItemView::NoSelection);
  f->setFrameShape(QFrame::NoFrame);
  // Sections outside the band are hidden and the view is cut to the rest: two fixed columns of 50
  // and 70 pixels give a width of 120, and with rows at 0 the full viewport height.
  auto place = [this, f, rows, columns] {
    int width = 0, height = 0;
    for (int c = 0; c < columnCount(); ++c) {
      f->setColumnWidth(c, columnWidth(c));
      f->setColumnHidden(c, columns > 0 && c >= columns);
      if (c < columns) width += columnWidth(c);
    }
    for (int r = 0; r < rowCount(); ++r) {
      f->setRowHidden(r, rows > 0 && r >= rows);
      if (r < rows) height += rowHeight(r);
    }
    f->setGeometry(frameWidth(), frameWidth(), columns > 0 ? width : viewport()->width(),
                   rows > 0 ? height : viewport()->height());
  };
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) connect(h, &QHeaderView::sectionResized, f, place);
  // Inserted rows and columns arrive visible in f, so the hiding has to be done again.
  connect(model(), &QAbstractItemModel::columnsInserted, f, place);
  connect(model(), &QAbstractItemModel::rowsInserted, f, place);
  new ResizeWatch(viewport(), f, place);
  // Linking both ways lets a wheel turn over the fixed cells scroll the grid too. It does not
  // loop, because setValue signals only a real change.
  auto follow = [](QScrollBar* a, QScrollBar* b) {
    connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
  };
  // Only the direction that is not held is linked, so the corner view follows neither bar.
  if (rows == 0) follow(verticalScrollBar(), f->verticalScrollBar());
  if (columns == 0) follow(horizontalScrollBar(), f->horizontalScrollBar());
  connect(f, &QTableView::pressed, this, [this](const QModelIndex& cell) {
    if (onMouseDown) onMouseDown(cell.row(), cell.column());
  });
  // None of the signals above has fired yet, so the first layout is done by hand.
  place();
  f->show();
  // Covers views built after AllowColumnResizing; the view with columns only is left out, as it is
  // not a caption view.
  if (resizable_ && rows > 0) WatchColumnEdges(f);
  return f;
}

long TextGrid::ColWidthTwips(int column) const { return std::lround(PxToTwips(columnWidth(column))); }

void TextGrid::SetColWidthTwips(int column, int twips) {
  if (twips > 0 && column >= 0 && column < columnCount()) setColumnWidth(column, TwipsToPx(twips));
}

void TextGrid::AllowColumnResizing() {
  // A second call would put a second filter on the same viewports.
  if (resizable_) return;
  resizable_ = true;
  // The caption row is the grid's own unless fixed rows lie over it.
  if (fixedRows_ == 0) WatchColumnEdges(this);
  for (QTableView* view : captionViews_) WatchColumnEdges(view);
}

void TextGrid::WatchColumnEdges(QTableView* view) { new ColumnEdgeDrag(this, view); }

// Making another cell current raises onRowColChange as a user's move does; naming the current cell
// again raises nothing.
void TextGrid::SetRowCol(int row, int column) {
  if (Inside(row, column)) setCurrentCell(row, column);
}

}  // namespace platform
