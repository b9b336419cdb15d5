// The as-built grids' columns as the user sizes them: edges dragged in the
// caption row, and the header grid kept over the station columns.
#pragma once

class QTableView;
class QTableWidget;

namespace Tessaly {
namespace deki {

// A drag on a column edge in the caption row that view shows (the grid
// itself or fixed cells laid over it) resizes that column of grid.
void ResizableColumns(QTableWidget* grid, QTableView* view);

// The header's first column as wide as station columns 0 and 1, each spec's
// as wide as its three, for the station columns there are.
void FitHeaderToStations(const QTableWidget* stations, QTableWidget* header);

}  // namespace deki
}  // namespace Tessaly
