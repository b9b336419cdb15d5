// Range members.
#include "spreadsheet/range.h"

#include <cmath>
#include <map>

#include "spreadsheet/formula_eval.h"
#include "spreadsheet/formula_refs.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/palette.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/typed_input.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Reads and changes cells, formats, sizes, merges and borders of one or more areas of a worksheet.
// Reading mostly answers from the first cell or first area, while writing walks the areas, through
// EachCell for contents and formats. A format change never edits a style in place: Styles is asked
// for the index of a style with the change, and the cell, row or column span is pointed at it.
// Changes of values or layout finish by telling the workbook through TouchCells or Touch.
// Arguments that cannot be used are thrown as Refused.
constexpr double kMaxDigitWidth = 7;  // pixels of the default font's widest digit
constexpr long kMaxCellsPerCall = 4'000'000;

bool WholeColumns(const Area& a) { return a.row1 == 1 && a.row2 == MaxRows; }
bool WholeRows(const Area& a) { return a.col1 == 1 && a.col2 == MaxColumns; }

// The width in the file includes 5 pixels of padding and is cut to 1/256 of a character. 8
// characters give (8 * 7 + 5) / 7 = 8.714, stored as 2230/256 = 8.7109375. Zero stays zero,
// without the padding.
double CharsToFile(double chars) {
  if (chars <= 0) return 0;
  return std::trunc((chars * kMaxDigitWidth + 5) / kMaxDigitWidth * 256) / 256;
}
// Takes the padding off again and rounds to hundredths, which hides what CharsToFile cut away:
// 8.7109375 gives 7.9966 and so 8.00.
double FileToChars(double file) {
  return std::trunc((file * kMaxDigitWidth - 5) / kMaxDigitWidth * 100 + 0.5) / 100;
}
// Goes by whole pixels, since a column is drawn in them, then takes 0.75 point per pixel (96 dpi).
// 8.7109375 gives 61 pixels, 45.75 points.
double FileToPoints(double file) {
  const double px = std::trunc((256 * file + std::trunc(128 / kMaxDigitWidth)) / 256 * kMaxDigitWidth);
  return px * 0.75;
}

// The file has one word for line style and weight together. Dot and Double have no heavier form,
// so their weight is ignored, and Thick counts as medium for the dashed styles. An unknown line
// style gives "", which SetLineStyle uses as its check.
std::string EdgeStyle(int lineStyle, int weight) {
  const bool medium = weight == xl::Medium || weight == xl::Thick;
  switch (lineStyle) {
    case xl::Continuous:
      return weight == xl::Hairline ? "hair" : weight == xl::Medium ? "medium" : weight == xl::Thick ? "thick" : "thin";
    case xl::Dash: return medium ? "mediumDashed" : "dashed";
    case xl::Dot: return "dotted";
    case xl::Double: return "double";
    case xl::DashDot: return medium ? "mediumDashDot" : "dashDot";
    case xl::DashDotDot: return medium ? "mediumDashDotDot" : "dashDotDot";
  }
  return {};
}

// Back from the file's word to the line style. Whatever is not named here, such as "hair", "thin"
// or "thick", is a continuous line that differs only in weight.
int LineStyleOf(const std::string& s) {
  if (s.empty()) return xl::LineStyleNone;
  if (s == "dashed" || s == "mediumDashed") return xl::Dash;
  if (s == "dotted") return xl::Dot;
  if (s == "double") return xl::Double;
  if (s == "dashDot" || s == "mediumDashDot" || s == "slantDashDot") return xl::DashDot;
  if (s == "dashDotDot" || s == "mediumDashDotDot") return xl::DashDotDot;
  return xl::Continuous;
}

// The weight half of the file's word. "double" counts as Thick, and "" gives Thin, so the weight
// alone does not tell whether there is a line.
int WeightOf(const std::string& s) {
  if (s == "hair") return xl::Hairline;
  if (s == "thick" || s == "double") return xl::Thick;
  if (s.rfind("medium", 0) == 0) return xl::Medium;
  return xl::Thin;
}

// Index() counts sheets from 1, the workbook's value calls from 0.
int SheetPosition(const Worksheet& s) { return s.Index() - 1; }

// The text for measuring: a formula cell is represented by its computed value, and only numbers go
// through the cell's number format.
std::string ShownText(Workbook& book, const Worksheet& sheet, int row, int col, Cell& cell) {
  const Value v = book.Computed(SheetPosition(sheet), row, cell, col);
  if (v.IsNumber()) return FormatNumber(v.number, book.CellStyles().NumberFormat(cell.style));
  return ValueText(v);
}

}  // namespace

// Refusing an empty list here is what lets the other methods use areas_.front() without a check.
Range::Range(Worksheet& sheet, std::vector<Area> areas) : sheet_(&sheet), areas_(std::move(areas)) {
  if (areas_.empty()) throw Refused("empty range");
}

std::string Range::Address() const {
  std::string s;
  for (const Area& a : areas_) {
    if (!s.empty()) s += ",";
    s += AreaName(a);
  }
  return s;
}

// Calls fn with row and column, area by area; a cell lying in two areas is visited twice. Bounded
// areas visit blank positions too, so fn decides whether a cell comes into being there.
template <class Fn>
void Range::EachCell(Fn fn) const {
  long cells = 0;
  for (const Area& a : areas_) {
    if (WholeColumns(a) || WholeRows(a)) {
      // Whole rows or columns: the cells that exist.
      for (auto& [r, info] : sheet_->RowMap()) {
        if (r < a.row1 || r > a.row2) continue;
        // The column numbers are collected first because fn may erase cells of this row, as
        // SetValue does with an empty value, and that would invalidate an iterator over
        // info.cells.
        std::vector<int> cols;
        for (const auto& [c, cell] : info.cells)
          if (c >= a.col1 && c <= a.col2) cols.push_back(c);
        for (int c : cols) fn(r, c);
      }
      continue;
    }
    // The count runs on over the bounded areas of one call: two areas of 2,500,000 cells each are
    // refused at the second. Whole rows and columns do not count, as only their existing cells are
    // visited.
    cells += long(a.Rows()) * a.Columns();
    if (cells > kMaxCellsPerCall) throw Refused("range too large: " + AreaName(a));
    for (int r = a.row1; r <= a.row2; ++r)
      for (int c = a.col1; c <= a.col2; ++c) fn(r, c);
  }
}

Value Range::GetValue() const {
  return sheet_->Parent().CellValue(SheetPosition(*sheet_), Row(), Column());
}

// Input is read as if typed into a cell. Constants go on to the Value overload; an input of no
// listed kind leaves v empty and so clears the cells.
void Range::SetValue(std::string_view typed) {
  const TypedInput in = ParseTypedInput(typed);
  if (in.kind != TypedInput::Kind::Formula) {
    Value v;
    switch (in.kind) {
      case TypedInput::Kind::Number: v = Value::Num(in.number); break;
      case TypedInput::Kind::Text:
      case TypedInput::Kind::QuotedText: v = Value::Str(in.text); break;
      case TypedInput::Kind::Bool: v = Value::Boolean(in.number != 0); break;
      case TypedInput::Kind::Error: v = Value::Err(in.error); break;
      default: break;
    }
    SetValue(v);
    // The mark has to be set after SetValue(v), which takes it off every cell it writes.
    if (in.kind == TypedInput::Kind::QuotedText) {
      Styles& styles = sheet_->Parent().CellStyles();
      EachCell([&](int r, int c) {
        Cell& cell = sheet_->CellAt(r, c);
        cell.style = styles.WithQuotePrefix(cell.style, true);
      });
    }
    return;
  }
  // The formula as typed into the first cell; the others get it moved the
  // way filling a range moves relative references.
  Workbook& book = sheet_->Parent();
  // FormulaFromInput needs the tokens of the text as typed. If it returns something else than was
  // typed, the input was in R1C1 notation, and the A1 form is parsed in its place. The syntax
  // check comes before the loop, so a bad formula changes no cell.
  auto parsed = book.Parsed(in.text);
  const auto first = FormulaFromInput(in.text, Row(), Column(), parsed->Tokens());
  const bool a1 = first && *first == in.text;
  if (first && !a1) parsed = book.Parsed(*first);
  if (!first || !parsed->Parses()) throw Refused("no formula: =" + in.text);
  Styles& styles = sheet_->Parent().CellStyles();
  EachCell([&](int r, int c) {
    // Both ways shift by the distance from the first cell: "A1*2" typed into B1:B3 becomes "A2*2"
    // in B2 and "A3*2" in B3. R1C1 input is converted afresh for each cell, because its offsets
    // count from the cell that holds it.
    std::optional<std::string> f = a1 ? MoveRelative(*first, r - Row(), c - Column()) : R1C1ToA1(in.text, r, c);
    Cell& cell = sheet_->CellAt(r, c);
    cell.formula = f.value_or(*first);
    // What belonged to the former content goes, including its cached result, so that nothing old
    // can be taken for the result of the new formula.
    cell.value = {};
    cell.rich.reset();
    cell.arrayRef.clear();
    cell.arrayResult = false;
    cell.isoDate.reset();
    cell.cachedFromFile = false;
    cell.calcGeneration = 0;
    if (styles.QuotePrefix(cell.style)) cell.style = styles.WithQuotePrefix(cell.style, false);
  });
  sheet_->Parent().TouchCells(*sheet_, areas_);
}

void Range::SetValue(double number) { SetValue(Value::Num(number)); }

// The common path for constants and for clearing. Formula, rich text and array marks are dropped
// along with the old value, as they would otherwise still describe the cell.
void Range::SetValue(const Value& value) {
  Styles& styles = sheet_->Parent().CellStyles();
  EachCell([&](int r, int c) {
    // Clearing creates no cells: missing ones stay missing and those with the default style are
    // erased. A cell with a style of its own falls through and is kept empty, so its format
    // survives.
    if (value.IsEmpty()) {
      const Cell* existing = sheet_->FindCell(r, c);
      if (!existing) return;
      if (existing->style == 0) {
        sheet_->EraseCell(r, c);
        return;
      }
    }
    Cell& cell = sheet_->CellAt(r, c);
    cell.value = value;
    cell.formula.clear();
    cell.rich.reset();
    cell.arrayRef.clear();
    cell.arrayResult = false;
    cell.isoDate.reset();
    cell.cachedFromFile = false;
    if (styles.QuotePrefix(cell.style)) cell.style = styles.WithQuotePrefix(cell.style, false);
  });
  sheet_->Parent().TouchCells(*sheet_, areas_);
}

// What the formula bar would show: the formula with its "=", or the constant without its number
// format. A missing cell gives "".
std::string Range::Formula() const {
  const Cell* cell = sheet_->FindCell(Row(), Column());
  if (!cell) return {};
  if (!cell->formula.empty()) return "=" + cell->formula;
  return cell->value.IsNumber() ? NumberText(cell->value.number) : ValueText(cell->value);
}

// Formats stay, since the empty value only removes cells that have the default style.
void Range::ClearContents() { SetValue(Value{}); }

// change takes a style index and returns the index to use instead. The memo calls it once per
// distinct style: 10,000 cells sharing three styles cost at most three calls.
void Range::Restyle(const std::function<int(int)>& change) const {
  std::map<int, int> memo;
  auto next = [&](int style) {
    auto it = memo.find(style);
    if (it != memo.end()) return it->second;
    const int n = change(style);
    memo[style] = n;
    return n;
  };
  for (const Area& a : areas_) {
    // Cells not yet stored take their format from the column or row, so that is changed as well. A
    // range covering the whole sheet goes by its rows, not its columns.
    if (WholeColumns(a) && !WholeRows(a)) {
      // The loop below only touches spans lying wholly inside the area, so the spans must first be
      // made to fit its columns.
      sheet_->EnsureColumnSpans(a.col1, a.col2);
      for (auto& span : sheet_->ColumnSpans())
        if (span.min >= a.col1 && span.max <= a.col2) span.style = next(span.style);
    } else if (WholeRows(a)) {
      // Each row visited gets an entry in the row map, so the loop ends after 100,000 rows. A
      // negative style means the row has none, and the change then starts from style 0.
      for (int r = a.row1; r <= a.row2 && r - a.row1 < 100000; ++r) {
        RowInfo& info = sheet_->RowMap()[r];
        info.style = next(info.style < 0 ? 0 : info.style);
      }
    }
  }
  // Cells carry their own style index and need changing even when their row or column was. In a
  // bounded area CellAt also creates the blank cells, which need an entry to hold a format.
  EachCell([&](int r, int c) {
    Cell& cell = sheet_->CellAt(r, c);
    cell.style = next(cell.style);
  });
}

std::string Range::NumberFormat() const {
  const Cell* cell = sheet_->FindCell(Row(), Column());
  return sheet_->Parent().CellStyles().NumberFormat(cell ? cell->style : 0);
}

// An empty code means "General".
void Range::SetNumberFormat(const std::string& code) {
  Styles& s = sheet_->Parent().CellStyles();
  Restyle([&](int xf) { return s.WithNumberFormat(xf, code.empty() ? "General" : code); });
}

int Range::HorizontalAlignment() const {
  const Cell* cell = sheet_->FindCell(Row(), Column());
  return sheet_->Parent().CellStyles().HorizontalAlignment(cell ? cell->style : 0);
}

void Range::SetHorizontalAlignment(int alignment) {
  Styles& s = sheet_->Parent().CellStyles();
  // Tried on style 0 first: a negative answer means the alignment is unknown, and it is refused
  // before any cell changes.
  if (s.WithHorizontalAlignment(0, alignment) < 0) throw Refused("no alignment " + std::to_string(alignment));
  Restyle([&](int xf) { return s.WithHorizontalAlignment(xf, alignment); });
}

int Range::FontColorIndex() const {
  const Cell* cell = sheet_->FindCell(Row(), Column());
  return sheet_->Parent().CellStyles().FontColorIndex(cell ? cell->style : 0);
}

void Range::SetFontColorIndex(int index) {
  // Automatic is accepted for a font but None is not; a fill accepts both.
  if (!(index >= 1 && index <= 56) && index != xl::ColorIndexAutomatic) throw Refused("no colour index " + std::to_string(index));
  Styles& s = sheet_->Parent().CellStyles();
  Restyle([&](int xf) { return s.WithFontColorIndex(xf, index); });
}

int Range::InteriorColorIndex() const {
  const Cell* cell = sheet_->FindCell(Row(), Column());
  return sheet_->Parent().CellStyles().FillColorIndex(cell ? cell->style : 0);
}

void Range::SetInteriorColorIndex(int index) {
  if (!(index >= 1 && index <= 56) && index != xl::ColorIndexNone && index != xl::ColorIndexAutomatic)
    throw Refused("no colour index " + std::to_string(index));
  Styles& s = sheet_->Parent().CellStyles();
  Restyle([&](int xf) { return s.WithFillColorIndex(xf, index); });
}

double Range::ColumnWidth() const { return FileToChars(sheet_->ColumnFileWidth(Column())); }

// Characters of the default font, 0 to 255, converted to the file's unit with its padding.
void Range::SetColumnWidth(double characters) {
  if (characters < 0 || characters > 255) throw Refused("no column width " + std::to_string(characters));
  for (const Area& a : areas_) sheet_->SetColumnFileWidth(a.col1, a.col2, CharsToFile(characters), false);
}

// Measures the shown text of the cells inside the area, so the result depends on the rows selected
// as well as the columns. Columns without any text keep their width.
void Range::AutoFit() {
  Workbook& book = sheet_->Parent();
  for (const Area& a : areas_) {
    auto used = sheet_->UsedArea();
    if (!used) return;
    // Columns right of the used area hold nothing to measure, which keeps a whole-row range short.
    const int c2 = std::min(a.col2, used->col2);
    for (int c = a.col1; c <= c2; ++c) {
      int widest = 0;
      for (auto& [r, info] : sheet_->RowMap()) {
        if (r < a.row1 || r > a.row2) continue;
        auto it = info.cells.find(c);
        if (it == info.cells.end()) continue;
        // A merged cell spans columns: AutoFit passes it over.
        bool merged = false;
        // Merges within one column do not count here, as their text still has only that column's
        // width.
        for (const Area& m : sheet_->Merges())
          if (m.Contains(r, c) && m.col1 != m.col2) merged = true;
        if (merged) continue;
        widest = std::max(widest, TextWidth(ShownText(book, *sheet_, r, c, it->second)));
      }
      // 255 characters is the widest column SetColumnWidth accepts too.
      if (widest > 0) sheet_->SetColumnFileWidth(c, c, CharsToFile(std::min(widest, 255)), true);
    }
  }
}

double Range::RowHeight() const { return sheet_->RowHeightPoints(Row()); }

// Height in points, 0 to 409. Rows get an entry in the row map to hold it, for at most the first
// 100,000 rows of an area.
void Range::SetRowHeight(double points) {
  if (points < 0 || points > 409) throw Refused("no row height " + std::to_string(points));
  for (const Area& a : areas_)
    for (int r = a.row1; r <= a.row2 && r - a.row1 < 100000; ++r) {
      RowInfo& info = sheet_->RowMap()[r];
      info.height = points;
      info.customHeight = true;
    }
}

namespace {
// Hidden columns and rows take no room.
double ColumnPoints(Worksheet& sheet, int col) {
  for (const auto& span : sheet.ColumnSpans())
    if (col >= span.min && col <= span.max && span.hidden) return 0;
  return FileToPoints(sheet.ColumnFileWidth(col));
}
// Points of the rows row1..row2: default rows counted, those the sheet
// lists corrected.
double RowsPoints(const Worksheet& sheet, int row1, int row2) {
  const double standard = sheet.DefaultRowHeight();
  // Rows 1 to 10 at a standard height of 15 start as 150. If row 3 is hidden and row 5 is 20 high,
  // the result is 150 - 15 + 5 = 140. This way only listed rows are visited, and a listed row
  // without a height keeps the standard.
  double h = (row2 - row1 + 1) * standard;
  for (auto it = sheet.RowMap().lower_bound(row1); it != sheet.RowMap().end() && it->first <= row2; ++it) {
    if (it->second.hidden) h -= standard;
    else if (it->second.height > 0) h += it->second.height - standard;
  }
  return h;
}
}  // namespace

// Points from the sheet's left edge to the first column, summed over the columns before it; column
// A gives 0.
double Range::Left() const {
  double x = 0;
  for (int c = 1; c < Column(); ++c) x += ColumnPoints(*sheet_, c);
  return x;
}

double Range::Top() const { return Row() > 1 ? RowsPoints(*sheet_, 1, Row() - 1) : 0; }

// Only the first area is measured, as in Height.
double Range::Width() const {
  const Area& a = areas_.front();
  double w = 0;
  for (int c = a.col1; c <= a.col2; ++c) w += ColumnPoints(*sheet_, c);
  return w;
}

double Range::Height() const { return RowsPoints(*sheet_, areas_.front().row1, areas_.front().row2); }

void Range::Merge() {
  for (const Area& a : areas_) {
    auto& merges = sheet_->Merges();
    // Merged areas must not overlap, so any that shares a cell with this one is removed first. Two
    // areas overlap unless one lies wholly above, below, left or right of the other.
    std::erase_if(merges, [&](const Area& m) {
      return !(m.row2 < a.row1 || m.row1 > a.row2 || m.col2 < a.col1 || m.col1 > a.col2);
    });
    // A single cell makes no merge, but merges that covered it are gone by now.
    if (a.Rows() * a.Columns() < 2) continue;
    merges.push_back(a);
    // Only the top-left cell keeps its value.
    for (int r = a.row1; r <= a.row2; ++r)
      for (int c = a.col1; c <= a.col2; ++c) {
        if (r == a.row1 && c == a.col1) continue;
        // Looked up without creating, so blank positions gain no entry. Emptied cells keep their
        // style, and with it the borders of the merged block.
        if (const Cell* cell = sheet_->FindCell(r, c); cell && !cell->IsBlank()) {
          Cell& w = sheet_->CellAt(r, c);
          w.value = {};
          w.formula.clear();
        }
      }
  }
  sheet_->Parent().Touch();
}

// A merge is undone as a whole even if the range touches just one of its cells.
void Range::UnMerge() {
  for (const Area& a : areas_)
    std::erase_if(sheet_->Merges(), [&](const Area& m) {
      return !(m.row2 < a.row1 || m.row1 > a.row2 || m.col2 < a.col1 || m.col1 > a.col2);
    });
}

bool Range::MergeCells() const {
  for (const Area& m : sheet_->Merges())
    if (m.Contains(Row(), Column())) return true;
  return false;
}

void Range::Select() { sheet_->activeCell_ = {Row(), Column()}; }

// Works on the first area only; its number of rows is how many are inserted, starting at its first
// row.
void Range::Insert() {
  const Area& a = areas_.front();
  if (!WholeRows(a)) throw Refused("only whole rows are inserted");
  sheet_->InsertRows(a.row1, a.Rows());
}

void Range::Delete() {
  const Area a = areas_.front();
  auto& rows = sheet_->RowMap();
  // The shape picks the direction: B2:D2, wider than tall, closes up from below; B2:B4 closes from
  // the right. A square range closes up.
  const bool up = a.Columns() >= a.Rows();
  std::erase_if(sheet_->Merges(), [&](const Area& m) {
    return !(m.row2 < a.row1 || m.row1 > a.row2 || m.col2 < a.col1 || m.col1 > a.col2);
  });
  if (up) {
    // Built into a new map because cells change rows while others in the same row stay. Deleting
    // B2:D3 moves C5 to C3 and leaves A5 in place; the cells of B2:D3 itself are not carried over.
    std::map<int, RowInfo> out;
    for (auto& [r, info] : rows) {
      if (r < a.row1) {
        out[r] = std::move(info);
        continue;
      }
      // Row heights and formats stay with their rows.
      RowInfo& keep = out[r];
      keep.height = info.height;
      keep.customHeight = info.customHeight;
      keep.style = info.style;
      keep.hidden = info.hidden;
      keep.extra = info.extra;
      for (auto& [c, cell] : info.cells) {
        if (c < a.col1 || c > a.col2) out[r].cells[c] = std::move(cell);
        else if (r > a.row2) out[r - a.Rows()].cells[c] = std::move(cell);
      }
    }
    rows = std::move(out);
  } else {
    for (auto& [r, info] : rows) {
      if (r < a.row1 || r > a.row2) continue;
      // Only the area's rows are rebuilt. Deleting B2:B4 moves D3 to C3, as the area is one column
      // wide.
      std::map<int, Cell> out;
      for (auto& [c, cell] : info.cells) {
        if (c < a.col1) out[c] = std::move(cell);
        else if (c > a.col2) out[c - a.Columns()] = std::move(cell);
      }
      info.cells = std::move(out);
    }
  }
  sheet_->Parent().Touch();
}

Borders Range::GetBorders(int index) const { return Borders(*this, index); }

// The index is not checked here; Apply refuses an unknown one at the first cell, before anything
// is edited.
Borders::Borders(const Range& range, int index) : areas_(range.Areas()), sheet_(&range.Sheet()), index_(index) {}

// The three flags tell which arguments count; the rest is read back from each edge, so setting one
// property keeps the others.
void Borders::Apply(int lineStyle, int weight, int colorIndex, bool setStyle, bool setWeight, bool setColor) {
  Styles& styles = sheet_->Parent().CellStyles();
  auto edit = [&](int r, int c, Side side) {
    Cell& cell = sheet_->CellAt(r, c);
    BorderEdge e = styles.Edge(cell.style, side);
    // An edge without a line is taken as continuous and thin, so giving it just a weight or a
    // colour draws one. Setting Continuous on a "double" edge gives "thick", because double reads
    // back as Thick.
    const int ls = setStyle ? lineStyle : (e.style.empty() ? xl::Continuous : LineStyleOf(e.style));
    const int w = setWeight ? weight : (e.style.empty() ? xl::Thin : WeightOf(e.style));
    e.style = ls == xl::LineStyleNone ? std::string() : EdgeStyle(ls, w);
    if (setColor) e.colorIndex = colorIndex;
    cell.style = styles.WithEdge(cell.style, side, e);
  };
  for (const Area& a : areas_) {
    // The limit holds per area, and whole rows or columns are not narrowed to existing cells as in
    // EachCell.
    if (long(a.Rows()) * a.Columns() > kMaxCellsPerCall) throw Refused("range too large: " + AreaName(a));
    for (int r = a.row1; r <= a.row2; ++r)
      for (int c = a.col1; c <= a.col2; ++c) {
        switch (index_) {
          case 0:
            for (Side s : {Side::Left, Side::Right, Side::Top, Side::Bottom}) edit(r, c, s);
            break;
          case xl::EdgeLeft: if (c == a.col1) edit(r, c, Side::Left); break;
          case xl::EdgeTop: if (r == a.row1) edit(r, c, Side::Top); break;
          case xl::EdgeBottom: if (r == a.row2) edit(r, c, Side::Bottom); break;
          case xl::EdgeRight: if (c == a.col2) edit(r, c, Side::Right); break;
          // An inner line belongs to two cells, and both sides are written so they agree. For
          // B2:D2 that is the right of B2, both sides of C2 and the left of D2.
          case xl::InsideVertical:
            if (c < a.col2) edit(r, c, Side::Right);
            if (c > a.col1) edit(r, c, Side::Left);
            break;
          case xl::InsideHorizontal:
            if (r < a.row2) edit(r, c, Side::Bottom);
            if (r > a.row1) edit(r, c, Side::Top);
            break;
          // xlLeft, xlTop, xlBottom, xlRight: that side of every cell.
          case xl::Left: edit(r, c, Side::Left); break;
          case xl::Top: edit(r, c, Side::Top); break;
          case xl::Bottom: edit(r, c, Side::Bottom); break;
          case xl::Right: edit(r, c, Side::Right); break;
          default: throw Refused("no border " + std::to_string(index_));
        }
      }
  }
}

void Borders::SetLineStyle(int lineStyle) {
  // None also turns into "", so it has to be let through separately.
  if (EdgeStyle(lineStyle, xl::Thin).empty() && lineStyle != xl::LineStyleNone)
    throw Refused("no line style " + std::to_string(lineStyle));
  Apply(lineStyle, 0, 0, true, false, false);
}

void Borders::SetWeight(int weight) {
  if (weight != xl::Hairline && weight != xl::Thin && weight != xl::Medium && weight != xl::Thick)
    throw Refused("no border weight " + std::to_string(weight));
  Apply(0, weight, 0, false, true, false);
}

// None is not accepted as a colour; a line is removed through SetLineStyle.
void Borders::SetColorIndex(int colorIndex) {
  if (!(colorIndex >= 1 && colorIndex <= 56) && colorIndex != xl::ColorIndexAutomatic)
    throw Refused("no colour index " + std::to_string(colorIndex));
  Apply(0, 0, colorIndex, false, false, true);
}

namespace {
// Reading looks at one side of one cell. Indexes not listed, 0 among them, read the bottom side
// and are not refused.
Side FirstSide(int index) {
  switch (index) {
    case xl::EdgeLeft: case xl::Left: return Side::Left;
    case xl::EdgeTop: case xl::Top: case xl::InsideHorizontal: return Side::Top;
    case xl::EdgeRight: case xl::Right: case xl::InsideVertical: return Side::Right;
    default: return Side::Bottom;
  }
}
}  // namespace

int Borders::LineStyle() const {
  const Area& a = areas_.front();
  // The bottom and right edges lie at the far end of the area: for B2:D5 they are read from B5 and
  // D2, other indexes from B2. Differing lines along an edge are not noticed.
  const int r = index_ == xl::EdgeBottom ? a.row2 : a.row1, c = index_ == xl::EdgeRight ? a.col2 : a.col1;
  const Cell* cell = sheet_->FindCell(r, c);
  return LineStyleOf(sheet_->Parent().CellStyles().Edge(cell ? cell->style : 0, FirstSide(index_)).style);
}

// Where there is no line this still answers Thin, so LineStyle has to be asked whether one exists.
int Borders::Weight() const {
  const Area& a = areas_.front();
  const int r = index_ == xl::EdgeBottom ? a.row2 : a.row1, c = index_ == xl::EdgeRight ? a.col2 : a.col1;
  const Cell* cell = sheet_->FindCell(r, c);
  return WeightOf(sheet_->Parent().CellStyles().Edge(cell ? cell->style : 0, FirstSide(index_)).style);
}

}  // namespace spreadsheet
