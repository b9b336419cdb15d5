// The development tool's planned and measured figure lists: the numbers the
// runs lay out from, the figure kinds and the numeric tables a drawing run
// reads. Texts are made only where a grid shows a cell or a file stores it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/records.h"
#include "tessaly/engine/whole_number.h"

namespace Tessaly {
namespace Helon {

constexpr int DataColumns = 12;  // planned columns after the number column
constexpr int MaxFigures = 9999;
inline constexpr const char* KnownPointLabel = "既知点";

// Figure kinds as the cells give them; the engine makes a triangle with a
// zero side 2 or 3 a right triangle.
enum FigureKind { NoFigure = 0, RightTriangle = 2, Triangle = 3, Trapezoid = 4 };

enum RunKind { PlannedOne = 1, PlannedAll = 2, PlannedWorkbook = 3, MeasuredOne = 11, MeasuredAll = 12,
               MeasuredWorkbook = 13 };

// A cell as the runs read it: its number and whether the cell holds
// anything at all.
struct FigureValue {
  double Number = 0;
  bool Given = false;
  // Connection numbers and sides: the number rounded half to even.
  int Whole() const;
  bool operator==(const FigureValue&) const = default;
};
// The one reading of a typed text, and the one way a number becomes the
// text a grid shows (plain, up to 15 significant digits).
FigureValue ReadFigureValue(const std::string& text);
std::string FigureValueText(double value);

// A cell of the lists: its value, and the text as it was typed or read only
// where that is not the plain form of the number ("既知点", "12.50", "3-");
// a cell written as a number keeps no text.
struct FigureCell {
  FigureValue Value;
  std::string Typed;
  static FigureCell OfText(const std::string& text);
  static FigureCell OfNumber(double value);
  // What a grid shows and the list file stores.
  std::string Text() const;
  bool operator==(const FigureCell&) const = default;
};

// Someone showing the lists (the tool window's grids); told after the lists
// changed, it reads what it shows from them.
class FigureListListener {
 public:
  virtual ~FigureListListener() = default;
  // Rows added or dropped, or every cell replaced.
  virtual void FigureListsReset() = 0;
  virtual void PlannedCellChanged(int row, int column) = 0;
  virtual void MeasuredCellChanged(int row, int column) = 0;
};

// The two lists as their grids lay them out: planned rows 0 (titles) to N,
// measured rows 0 to 2N, figure f owning measured row 2f - 1 (its measured
// sides, shown red) and 2f (a copy of its planned sides). Column 0 holds the
// figure numbers. A copy takes the cells and none of the listeners; an
// assignment keeps the target's listeners and tells them.
class FigureGrids {
 public:
  using PlannedRow = std::array<FigureCell, 13>;
  using MeasuredRow = std::array<FigureCell, 5>;

  FigureGrids() = default;
  FigureGrids(const FigureGrids& other);
  FigureGrids& operator=(const FigureGrids& other);
  FigureGrids& operator=(FigureGrids&& other);

  // The count that the list file writes (the text of the window's row box).
  std::string MaxNoText = "10";

  // Titles and figure numbers for n figures, every other cell empty.
  void SetUp(int n);
  int FigureCount() const { return PlannedRowCount() - 1; }
  // The grids' row counts, title row included.
  int PlannedRowCount() const { return static_cast<int>(planned_.size()); }
  int MeasuredRowCount() const { return static_cast<int>(measured_.size()); }
  const std::vector<PlannedRow>& PlannedRows() const { return planned_; }
  const std::vector<MeasuredRow>& MeasuredRows() const { return measured_; }

  // The texts shown; "" for a row or column outside the grid (row 0 reads
  // its titles).
  std::string PlannedCell(int row, int column) const;
  std::string MeasuredCell(int row, int column) const;
  // The values; none (0, not given) outside the grid.
  FigureValue PlannedValue(int row, int column) const;
  FigureValue MeasuredValue(int row, int column) const;
  // Whether the grid shows the cell in red: the measured sides.
  bool MeasuredRed(int row, int column) const;

  // Writers of rows 1 on; nothing outside the grid. A text is read once here.
  void SetPlannedCell(int row, int column, const std::string& text);
  void SetPlannedCell(int row, int column, const FigureCell& cell);
  void SetPlannedNumber(int row, int column, double value);
  void SetMeasuredCell(int row, int column, const std::string& text);
  void SetMeasuredCell(int row, int column, const FigureCell& cell);
  // The cell as stored, for a copy into another cell; an empty cell outside the grid.
  FigureCell PlannedAt(int row, int column) const;

  // n figure rows, keeping the rows that remain; new rows are numbered and
  // empty. Resize sets both lists with one notice.
  void ResizePlanned(int n);
  void ResizeMeasured(int n);
  void Resize(int n);

  void AddListener(FigureListListener* listener);
  void RemoveListener(const FigureListListener* listener);

 private:
  // False when the count was the same already.
  bool GrowOrCutPlanned(int n);
  bool GrowOrCutMeasured(int n);
  void TellReset() const;
  template <class... Args>
  void Tell(void (FigureListListener::*what)(Args...), Args... args) const;
  std::vector<PlannedRow> planned_;
  std::vector<MeasuredRow> measured_;
  std::vector<FigureListListener*> listeners_;
};

FigureKind PlannedFigureKind(const FigureGrids& grids, int row);
FigureKind MeasuredFigureKind(const FigureGrids& grids, int row);

// Numeric value of a text; a 16-bit conversion rounds half to even.
double CellNumber(const std::string& text);
using Cad::ToInt16;

// Row f + 1 holds figure f. Planned: 0 kind (3, or 4 with a side 4 text),
// 1 number, c + 1 the value of column c. Measured: 1 number, 2 to 5 sides.
struct FigureTables {
  int RowCount = 0;
  std::vector<std::array<double, 14>> Planned;
  std::vector<std::array<double, 6>> Measured;
};

// The tables from the lists' values; the measured part only when asked,
// and a single measured run takes the measured grid's row count.
FigureTables FillTables(const FigureGrids& grids, bool measured, bool singleMeasured);

}  // namespace Helon
}  // namespace Tessaly
