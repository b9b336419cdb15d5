// The as-built grids' columns as the user sizes them: edges dragged in the
// caption row, and the header grid kept over the station columns.
#include "tessaly/dialogs/frm_dekigata_columns.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace {

constexpr int kGrip = 3;  // pixels either side of an edge that take the drag
constexpr int kNarrowest = 2 * kGrip;

class ColumnEdgeDrag : public QObject {
 public:
  ColumnEdgeDrag(QTableWidget* grid, QTableView* view) : QObject(view), grid_(grid), view_(view) {
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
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
        if (column_ < 0) view_->viewport()->unsetCursor();
        return false;
      default: return false;
    }
  }

 private:
  // The column whose right edge is under p in the caption row, else -1.
  int EdgeAt(QPoint p) const {
    if (view_->rowAt(p.y()) != 0) return -1;
    const int column = view_->columnAt(p.x() - kGrip);
    if (column < 0) return -1;
    const int edge = view_->columnViewportPosition(column) + view_->columnWidth(column);
    return std::abs(p.x() - edge) < kGrip ? column : -1;
  }

  QTableWidget* grid_;
  QTableView* view_;
  int column_ = -1;
  int startX_ = 0, startWidth_ = 0;
};

}  // namespace

namespace deki {

void ResizableColumns(QTableWidget* grid, QTableView* view) { new ColumnEdgeDrag(grid, view); }

void FitHeaderToStations(const QTableWidget* stations, QTableWidget* header) {
  for (int k = 0; k < header->columnCount(); ++k) {
    const int first = k == 0 ? 0 : Dekigata::DesignColumn(k), last = k == 0 ? 1 : Dekigata::DifferenceColumn(k);
    if (last >= stations->columnCount()) return;
    int width = 0;
    for (int c = first; c <= last; ++c) width += stations->columnWidth(c);
    header->setColumnWidth(k, width);
  }
}

}  // namespace deki
}  // namespace Tessaly
