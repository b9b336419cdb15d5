/*
 * Holds the planned and measured figure lists as grids of cells and tells listeners about each
 * change. A cell keeps its number together with the typed text, so calculations and display read
 * the same source. Writes go through Put, which guards the bounds and the title row; a successful
 * one reports its cell, while a change of size or a whole assignment reports a reset. FillTables
 * copies both lists into the number tables that the checks and the layout engine work on.
 */
#include "tessaly/development/figure_lists.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/calsub.h"

namespace Tessaly {
namespace Helon {

namespace {
// The position in the array is the grid column, so the order here has to match the column numbers
// used throughout, such as 4 to 7 for the sides.
const std::array<std::string, 13> kPlannedTitles = {"番号", "接続番号", "接続辺", "移動距離", "辺１", "辺２", "辺３",
                                                    "辺４", "面積", "既知点:X1", "既知点:Y1", "既知点:X2",
                                                    "既知点:Y2"};
const std::array<std::string, 5> kMeasuredTitles = {"番号", "辺１", "辺２", "辺３", "辺４"};

// Goes by whether a side was entered, not by its value: a fourth side of "0" still makes a
// trapezoid.
FigureKind KindOfSides(FigureValue s1, FigureValue s2, FigureValue s3, FigureValue s4) {
  if (!s1.Given && !s2.Given && !s3.Given && !s4.Given) return NoFigure;
  return s4.Given ? Trapezoid : Triangle;
}

bool Inside(int row, int rows, int column, int columns) {
  return row >= 0 && row < rows && column >= 0 && column < columns;
}

// A cell of rows 1 on; false outside the grid.
template <class Rows>
bool Put(Rows& rows, int row, int column, const FigureCell& cell) {
  constexpr int columns = static_cast<int>(std::tuple_size_v<typename Rows::value_type>);
  // Row 0 is refused because the titles come from the constant arrays and the cells behind them
  // are not used.
  if (row < 1 || !Inside(row, static_cast<int>(rows.size()), column, columns)) return false;
  rows[row][column] = cell;
  return true;
}
}  // namespace

int FigureValue::Whole() const {
  constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Clamped before the cast, since converting a double outside the int range is undefined. In the
  // default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::clamp(std::nearbyint(Number), lo, hi));
}

FigureValue ReadFigureValue(const std::string& text) { return {CellNumber(text), !text.empty()}; }

std::string FigureValueText(double value) { return CalSub::GeneralText(value + 0.0); }  // never "-0"

FigureCell FigureCell::OfText(const std::string& text) {
  FigureCell cell{ReadFigureValue(text), {}};
  // The typed text is kept only when it differs from what the number would show, so the user sees
  // the entry as written, and an empty Typed means that the number's own text serves.
  if (cell.Value.Given && FigureValueText(cell.Value.Number) != text) cell.Typed = text;
  return cell;
}

// Held as the text it shows reads back, so a list saved and read again
// gives the same numbers.
FigureCell FigureCell::OfNumber(double value) { return OfText(FigureValueText(value)); }

std::string FigureCell::Text() const {
  if (!Value.Given) return {};
  return Typed.empty() ? FigureValueText(Value.Number) : Typed;
}

// Works on a snapshot of the list, so a listener removed by another one during the round is still
// called and has to stay alive until the round ends.
template <class... Args>
void FigureGrids::Tell(void (FigureListListener::*what)(Args...), Args... args) const {
  // A listener may remove itself while it is told.
  const std::vector<FigureListListener*> told = listeners_;
  for (FigureListListener* l : told) (l->*what)(args...);
}

void FigureGrids::TellReset() const { Tell(&FigureListListener::FigureListsReset); }

// Listeners are not copied: a new copy starts with none, so changes to it reach nobody who watches
// the original.
FigureGrids::FigureGrids(const FigureGrids& other)
    : MaxNoText(other.MaxNoText), planned_(other.planned_), measured_(other.measured_) {}

// The target keeps its own listeners and tells them of the new contents. Assigning a grid to
// itself changes nothing and tells nobody.
FigureGrids& FigureGrids::operator=(const FigureGrids& other) {
  if (this == &other) return *this;
  MaxNoText = other.MaxNoText;
  planned_ = other.planned_;
  measured_ = other.measured_;
  TellReset();
  return *this;
}

FigureGrids& FigureGrids::operator=(FigureGrids&& other) {
  if (this == &other) return *this;
  MaxNoText = std::move(other.MaxNoText);
  planned_ = std::move(other.planned_);
  measured_ = std::move(other.measured_);
  TellReset();
  return *this;
}

// Clearing first makes every cell blank again even when the size stays the same. The two helpers
// do not tell anyone, so listeners get a single reset once both lists are ready.
void FigureGrids::SetUp(int n) {
  planned_.clear();
  measured_.clear();
  GrowOrCutPlanned(n);
  GrowOrCutMeasured(n);
  TellReset();
}

bool FigureGrids::GrowOrCutPlanned(int n) {
  n = std::clamp(n, 0, MaxFigures);
  const int kept = PlannedRowCount();
  if (kept == n + 1) return false;
  planned_.resize(n + 1);
  // Row 0 is the title, so n figures need n + 1 rows. Only new rows are numbered: growing from 3
  // to 5 figures fills rows 4 and 5, and cutting leaves nothing to number.
  for (int r = std::max(kept, 1); r <= n; ++r) planned_[r][0] = FigureCell::OfNumber(r);
  return true;
}

bool FigureGrids::GrowOrCutMeasured(int n) {
  n = std::clamp(n, 0, MaxFigures);
  const int kept = MeasuredRowCount();
  if (kept == 2 * n + 1) return false;
  measured_.resize(2 * n + 1);
  for (int r = std::max(kept, 1); r <= 2 * n; ++r)
    if (r % 2) measured_[r][0] = FigureCell::OfNumber((r + 1) / 2);
  return true;
}

void FigureGrids::ResizePlanned(int n) {
  if (GrowOrCutPlanned(n)) TellReset();
}

void FigureGrids::ResizeMeasured(int n) {
  if (GrowOrCutMeasured(n)) TellReset();
}

void FigureGrids::Resize(int n) {
  const bool planned = GrowOrCutPlanned(n);
  // The call has to stand before the flag: the other way round, a resized planned list would
  // short-circuit it and leave the measured list at its old size.
  if (GrowOrCutMeasured(n) || planned) TellReset();
}

std::string FigureGrids::PlannedCell(int row, int column) const {
  if (!Inside(row, PlannedRowCount(), column, 13)) return {};
  return row == 0 ? kPlannedTitles[column] : planned_[row][column].Text();
}

std::string FigureGrids::MeasuredCell(int row, int column) const {
  if (!Inside(row, MeasuredRowCount(), column, 5)) return {};
  return row == 0 ? kMeasuredTitles[column] : measured_[row][column].Text();
}

FigureValue FigureGrids::PlannedValue(int row, int column) const {
  // The title row holds no values.
  if (row < 1 || !Inside(row, PlannedRowCount(), column, 13)) return {};
  return planned_[row][column].Value;
}

FigureValue FigureGrids::MeasuredValue(int row, int column) const {
  if (row < 1 || !Inside(row, MeasuredRowCount(), column, 5)) return {};
  return measured_[row][column].Value;
}

FigureCell FigureGrids::PlannedAt(int row, int column) const {
  if (row < 1 || !Inside(row, PlannedRowCount(), column, 13)) return {};
  return planned_[row][column];
}

bool FigureGrids::MeasuredRed(int row, int column) const {
  // Marks the side columns 1 to 4 of the odd rows, the ones FillTables reads as measured values;
  // the number column is left out.
  return row >= 1 && row % 2 == 1 && Inside(row, MeasuredRowCount(), column, 5) && column > 0;
}

void FigureGrids::SetPlannedCell(int row, int column, const FigureCell& cell) {
  // The other planned setters end up here, so this is where a cell change is told. A write outside
  // the grid is dropped silently, and writing an equal value is still told.
  if (Put(planned_, row, column, cell)) Tell(&FigureListListener::PlannedCellChanged, row, column);
}

void FigureGrids::SetPlannedCell(int row, int column, const std::string& text) {
  SetPlannedCell(row, column, FigureCell::OfText(text));
}

void FigureGrids::SetPlannedNumber(int row, int column, double value) {
  SetPlannedCell(row, column, FigureCell::OfNumber(value));
}

void FigureGrids::SetMeasuredCell(int row, int column, const FigureCell& cell) {
  if (Put(measured_, row, column, cell)) Tell(&FigureListListener::MeasuredCellChanged, row, column);
}

void FigureGrids::SetMeasuredCell(int row, int column, const std::string& text) {
  SetMeasuredCell(row, column, FigureCell::OfText(text));
}

void FigureGrids::AddListener(FigureListListener* listener) {
  // A null pointer or a second registration is ignored, so a listener is told once per change and
  // one removal is enough. The list does not own its listeners.
  if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void FigureGrids::RemoveListener(const FigureListListener* listener) { std::erase(listeners_, listener); }


FigureKind PlannedFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.PlannedValue(row, 4), g.PlannedValue(row, 5), g.PlannedValue(row, 6), g.PlannedValue(row, 7));
}

FigureKind MeasuredFigureKind(const FigureGrids& g, int row) {
  return KindOfSides(g.MeasuredValue(row, 1), g.MeasuredValue(row, 2), g.MeasuredValue(row, 3),
                     g.MeasuredValue(row, 4));
}

double CellNumber(const std::string& text) {
  const double v = CalSub::LeadingNumber(text);
  // An infinite or undefined result becomes 0, so it cannot spread through later sums.
  return std::isfinite(v) ? v : 0.0;
}

// Shifts everything by one: grid row r and column c go to table row r + 1 and column c + 1, so
// figure 1 is table row 2. Column 1 takes the figure number and column 0 the number of corners.
// Cells that were not entered come out as plain 0.
FigureTables FillTables(const FigureGrids& grids, bool measured, bool singleMeasured) {
  FigureTables t;
  t.RowCount = grids.PlannedRowCount();
  t.Planned.assign(t.RowCount + 1, {});
  t.Measured.assign(t.RowCount + 1, {});
  for (int r = 1; r < t.RowCount; ++r) {
    auto& row = t.Planned[r + 1];
    row[1] = r;
    for (int c = 1; c <= DataColumns; ++c) {
      const FigureValue v = grids.PlannedValue(r, c);
      // Column 7 is the fourth side; as in KindOfSides, its being entered makes the figure
      // four-cornered, whatever its value.
      if (c == 7) row[0] = v.Given ? 4 : 3;
      row[c + 1] = v.Number;
    }
  }
  if (measured) {
    const int rows = grids.MeasuredRowCount();
    for (int g = 1; g < rows; g += 2) {
      const int i = (g + 1) / 2;
      // The two lists can be resized separately, so measured figures beyond the planned ones are
      // dropped here instead of being written past the table's end.
      if (i + 1 >= static_cast<int>(t.Measured.size())) break;
      t.Measured[i + 1][1] = i;
      for (int c = 1; c <= 4; ++c) t.Measured[i + 1][c + 1] = grids.MeasuredValue(g, c).Number;
    }
    // The vectors were sized from the planned list, so after this RowCount no longer bounds them;
    // callers asking for this form have to use the vector size, as DrawOne does.
    if (singleMeasured) t.RowCount = rows;
  }
  return t;
}

}  // namespace Helon
}  // namespace Tessaly
