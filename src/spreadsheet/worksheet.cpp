// Worksheet model and its sheet part.
#include "spreadsheet/worksheet.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "spreadsheet/formula_refs.h"
#include "spreadsheet/formula_tokens.h"
#include "spreadsheet/package.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Holds a sheet's cells, rows, column spans and merges in memory, reads them from the sheet part's
// XML and writes them back. Load takes those elements out of the XML and leaves the rest in place,
// so Store can put the model back among elements it never interpreted. Renaming, copying, deleting
// and inserting rows are handed to the workbook, because they reach beyond one sheet. Page
// settings are not part of the model: they are read and changed directly in the XML, with the
// print area among the workbook's defined names. Styles and shared strings must be ready before
// Load runs, since cells refer to both by index.
constexpr const char* kPrintArea = "_xlnm.Print_Area";

// The order of a worksheet part's children.
constexpr std::initializer_list<const char*> kSheetOrder = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
    "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
    "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup",
    "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags", "drawing",
    "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls", "webPublishItems", "tableParts", "extLst"};

// The file format fixes the sequence of these children, so new elements have to go through here
// rather than be appended at the end.
pugi::xml_node Child(pugi::xml_node parent, const char* name) { return ChildInOrder(parent, name, kSheetOrder); }

// A size read from the file, where only a finite positive one means anything.
double SizeOr(pugi::xml_attribute a, double fallback) {
  // A missing attribute already yields the fallback here. The fallback itself is not checked, so
  // callers can pass 0 to mean "not set".
  const double v = a.as_double(fallback);
  return std::isfinite(v) && v > 0 && v < 1e6 ? v : fallback;
}

// A number as the file wrote it; none when the text is no finite number
// ("INF", "NAN", "1e999"), which then stands as the text it was.
std::optional<double> FiniteNumber(const char* text) {
  char* end = nullptr;
  const double n = std::strtod(text, &end);
  // strtod turns an overflow such as "1e999" into infinity, so the finite test covers that as well
  // as a literal "INF" or "NAN".
  if (end == text || !std::isfinite(n)) return std::nullopt;
  while (*end == ' ') ++end;
  // Trailing spaces are accepted but nothing else is: "12 " reads as 12, "12x" as no number.
  if (*end) return std::nullopt;
  return n;
}

// Days since 1970-01-01 in the Gregorian calendar, counted in eras of 400 years, each 146097 days
// long. For 1970-01-01 the year becomes 1969, era 4, year of era 369, day of year 306 and day of
// era 135080, so 584388 + 135080 - 719468 = 0.
int DaysFromCivil(int y, unsigned m, unsigned d) {
  // The year is taken to begin in March, which puts the leap day at its very end, so the month
  // formula below needs no leap year case.
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int(doe) - 719468;
}

// "2024-01-15", "2024-01-15T06:30:00Z", "2024-01-15T06:30:00.5" as a
// date serial (1900-based, with the spreadsheet programs' leap day of
// 1900; 1904-based when the workbook says so).
std::optional<double> IsoDateSerial(std::string_view t, bool date1904) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0;
  char tail[8] = {};
  const std::string text(t.substr(0, 40));
  // The count of fields read tells the forms apart: 3 is a date alone, 5 has hours and minutes, 6
  // has seconds too, and 7 has something after the seconds, which may only be "Z".
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%7s", &y, &mo, &d, &h, &mi, &sec, tail);
  if (n < 3 || (n > 3 && n < 5)) return std::nullopt;
  if (n == 7 && std::string_view(tail) != "Z") return std::nullopt;
  // With only three fields read, the text must end right after the day; otherwise a date followed
  // by other characters would pass as a plain date.
  if (n == 3 && text.size() != 10) return std::nullopt;
  // The seconds test is written as a negation so that a NaN, which %lf can read, fails it too.
  // Values from 60 up to 61 leave room for a leap second.
  if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || !(sec >= 0 && sec < 61))
    return std::nullopt;
  // Counting from 1899-12-30 gives the right serial from March 1900 on: 1900-03-01 is 61. Earlier
  // dates come out one too high because of the leap day that never was, so 1900-01-01 goes from 2
  // to 1 and 1900-02-28 from 60 to 59. In the 1904 system 1904-01-01 goes from 1462 to 0.
  double serial = DaysFromCivil(y, unsigned(mo), unsigned(d)) - DaysFromCivil(1899, 12, 30);
  if (date1904) serial -= 1462;
  else if (serial < 61) serial -= 1;
  // Dates before the start of the 1904 system have no serial; Load then keeps them as text.
  if (serial < 0) return std::nullopt;
  // The time of day is a fraction of 86400 seconds: 06:30 adds 23400 / 86400, about 0.2708.
  return serial + (h * 3600 + mi * 60 + sec) / 86400;
}

// Reads a relative cell name such as "B12" into row 12, column 2; a "$" is not accepted. On
// failure row and col may already have been overwritten, so callers must not use them.
bool ParseCellName(std::string_view r, int& row, int& col) {
  size_t i = 0;
  while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i]))) ++i;
  col = ColumnNumber(r.substr(0, i));
  // At most seven digits are let through, so the sum below cannot overflow an int before it is
  // compared with MaxRows.
  if (col == 0 || i == r.size() || r.size() - i > 7) return false;
  row = 0;
  for (size_t j = i; j < r.size(); ++j) {
    if (!std::isdigit(static_cast<unsigned char>(r[j]))) return false;
    row = row * 10 + (r[j] - '0');
  }
  return row >= 1 && row <= MaxRows;
}

// A plain text child wins. Without one, the texts of the formatted runs are joined and their
// formatting is dropped.
std::string InlineText(pugi::xml_node is) {
  std::string s;
  if (auto t = is.child("t")) return t.text().get();
  for (auto r : is.children("r")) s += r.child("t").text().get();
  return s;
}

// Shared formulas as read: the master's text and position by their index.
struct SharedMaster {
  // Only one cell of a shared group carries the text; the others hold just the index, and their
  // formulas are derived from this one by their distance from row and col.
  std::string formula;
  int row = 0, col = 0;
};

// The parts of the sheet part the model holds are taken out of it; Store
// puts them back.
void TakeOutModel(pugi::xml_node root) {
  // Load calls this once the model is filled, and Store calls it again before writing, so storing
  // the same document twice does not double these elements. The sheetData element itself stays,
  // only its rows go.
  root.remove_child("cols");
  root.remove_child("mergeCells");
  root.remove_child("dimension");
  root.child("sheetData").remove_children();
}

}  // namespace

Worksheet::Worksheet(Workbook& book, std::string part) : book_(book), part_(std::move(part)) {}

void Worksheet::SetSheetName(std::string name) {
  // Folded first, because the next line moves the name away. Both fields must change together; no
  // check for validity or uniqueness happens here.
  fold_ = FoldName(name);
  name_ = std::move(name);
}

int Worksheet::Index() const { return book_.Position(*this) + 1; }

void Worksheet::SetName(const std::string& name) { book_.Rename(*this, name); }
void Worksheet::Activate() { book_.Activate(*this); }
void Worksheet::Delete() { book_.Remove(*this); }
// Without a sheet to go behind, the copy goes behind its own source.
Worksheet& Worksheet::Copy(Worksheet* after) { return book_.CopySheet(*this, after ? after : this); }

void Worksheet::RequireCells() const {
  if (!IsWorksheet()) throw Refused("the sheet " + name_ + " holds no cells");
}

Range Worksheet::Cells(int row, int col) {
  RequireCells();
  if (row < 1 || row > MaxRows || col < 1 || col > MaxColumns)
    throw Refused("no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
  return Range(*this, {Area{row, col, row, col}});
}

Range Worksheet::GetRange(std::string_view address) {
  RequireCells();
  auto areas = ParseAreas(address);
  if (!areas) throw Refused("no range " + std::string(address));
  return Range(*this, std::move(*areas));
}

// "15:27" or "15" for rows, "A:L" or "C" for columns: whole lines only.
Range Worksheet::WholeLines(std::string_view lines, bool rows) {
  // Checked before the text is parsed, so a sheet without cells is refused for that reason
  // whatever the address says.
  RequireCells();
  std::string text(lines);
  // A single line is doubled into a span, "15" to "15:15", so that one parse handles both forms.
  if (text.find(':') == std::string::npos) text += ":" + text;
  auto area = ParseArea(text);
  // The area must reach across the whole sheet in the other direction. "A:L" asked for as rows
  // ends at column 12 instead of MaxColumns and is refused.
  const bool whole = area && (rows ? area->col1 == 1 && area->col2 == MaxColumns : area->row1 == 1 && area->row2 == MaxRows);
  if (!whole) throw Refused((rows ? "no rows " : "no columns ") + std::string(lines));
  return Range(*this, {*area});
}

Range Worksheet::Rows(std::string_view rows) { return WholeLines(rows, true); }
Range Worksheet::Columns(std::string_view columns) { return WholeLines(columns, false); }

void Worksheet::InsertRows(int row, int count) { book_.InsertRows(*this, row, count); }

// Never creates a row or cell, so unlike CellAt it can be used for looking without changing the
// used area.
const Cell* Worksheet::FindCell(int row, int col) const {
  auto r = rows_.find(row);
  if (r == rows_.end()) return nullptr;
  auto c = r->second.cells.find(col);
  return c == r->second.cells.end() ? nullptr : &c->second;
}

Cell& Worksheet::CellAt(int row, int col) {
  // The caller gets a cell it may write a formula into, so the cached text is dropped in advance.
  // A reference kept beyond a later NamingText call would change a formula unnoticed; fetch the
  // cell again before writing.
  namingText_.reset();
  RowInfo& r = rows_[row];
  auto [it, added] = r.cells.try_emplace(col);
  // Row style 0 is a real format and wins over the column's; only a negative one means the row has
  // none.
  if (added) {
    // A new cell takes the format of its row, else of its column.
    if (r.style >= 0) it->second.style = r.style;
    else
      for (const auto& span : cols_)
        if (col >= span.min && col <= span.max) it->second.style = span.style;
  }
  return it->second;
}

void Worksheet::EraseCell(int row, int col) {
  namingText_.reset();
  auto r = rows_.find(row);
  // The row entry stays even when its last cell goes, since it may still hold a height, a format
  // or other attributes.
  if (r != rows_.end()) r->second.cells.erase(col);
}

// The smallest area around all cell entries, including those that carry only a format; none when
// there are no cells. With cells at B2 and D5 it starts as B2:B2 and grows to B2:D5.
std::optional<Area> Worksheet::UsedArea() const {
  std::optional<Area> used;
  for (const auto& [row, info] : rows_) {
    // Rows kept only for their height or format have no first or last cell to read.
    if (info.cells.empty()) continue;
    const int c1 = info.cells.begin()->first, c2 = info.cells.rbegin()->first;
    if (!used) used = Area{row, c1, row, c2};
    used->row1 = std::min(used->row1, row);
    used->row2 = std::max(used->row2, row);
    used->col1 = std::min(used->col1, c1);
    used->col2 = std::max(used->col2, c2);
  }
  return used;
}

double Worksheet::ColumnFileWidth(int col) const {
  // A span may exist only for its format or hidden flag, with width 0; the sheet's default then
  // applies.
  for (const auto& span : cols_)
    if (col >= span.min && col <= span.max && span.width > 0) return span.width;
  return defaultColWidth_ > 0 ? defaultColWidth_ : 9.140625;
}

// Cuts the span that covers col so that a new one begins there, both halves keeping all settings:
// 1-10 split at 4 becomes 1-3 and 4-10. Nothing happens when no span covers col or one already
// begins at it.
void Worksheet::SplitColumnsAt(int col) {
  for (size_t i = 0; i < cols_.size(); ++i) {
    if (cols_[i].min < col && cols_[i].max >= col) {
      ColumnSpan right = cols_[i];
      right.min = col;
      cols_[i].max = col - 1;
      cols_.insert(cols_.begin() + long(i) + 1, right);
      return;
    }
  }
}

// Afterwards the spans inside col1 to col2 cover it without gaps, and a span crossing either edge
// has been cut there. With a lone span 4-5 and a request for 2 to 6, the result is 2-3, 4-5 and
// 6-6.
void Worksheet::EnsureColumnSpans(int col1, int col2) {
  SplitColumnsAt(col1);
  SplitColumnsAt(col2 + 1);
  // Columns without a span get one of their own.
  for (int c = col1; c <= col2;) {
    auto covering = std::find_if(cols_.begin(), cols_.end(), [&](const ColumnSpan& s) { return c >= s.min && c <= s.max; });
    if (covering != cols_.end()) {
      c = covering->max + 1;
      continue;
    }
    // The new span ends before the next existing one: from column 2 with a span starting at 4, it
    // ends at 3 instead of running on to 6.
    int end = col2;
    for (const auto& s : cols_)
      if (s.min > c && s.min - 1 < end) end = s.min - 1;
    ColumnSpan span;
    span.min = c;
    span.max = end;
    cols_.push_back(span);
    c = end + 1;
  }
  // New spans were appended at the end, while Store writes them in list order and the format
  // expects ascending columns.
  std::sort(cols_.begin(), cols_.end(), [](const ColumnSpan& a, const ColumnSpan& b) { return a.min < b.min; });
}

void Worksheet::SetColumnFileWidth(int col1, int col2, double width, bool bestFit) {
  EnsureColumnSpans(col1, col2);
  for (auto& s : cols_) {
    // The splitting above leaves no span partly inside the range, so testing for full containment
    // misses none and touches no column outside.
    if (s.min >= col1 && s.max <= col2) {
      s.width = width;
      s.customWidth = true;
      s.bestFit = bestFit;
    }
  }
}

double Worksheet::DefaultRowHeight() const { return defaultRowHeight_; }

double Worksheet::RowHeightPoints(int row) const {
  auto r = rows_.find(row);
  if (r != rows_.end() && r->second.height > 0) return r->second.height;
  return defaultRowHeight_;
}

// Returns the sheet's drawing part. When there is none the result is empty, or with create set a
// new part is made, related to the sheet and named by a drawing element in its XML; all three are
// needed for the drawing to be found.
std::string Worksheet::DrawingPart(bool create) {
  Package& package = book_.Parts();
  std::string part = package.FirstTarget(part_, rel::Drawing);
  if (!part.empty() || !create) return part;
  part = package.FreeName("xl/drawings/drawing%d.xml");
  auto& doc = package.NewXml(part, ct::Drawing);
  auto root = doc.append_child("xdr:wsDr");
  root.append_attribute("xmlns:xdr") = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
  root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
  const std::string id = package.AddRel(part_, rel::Drawing, part);
  auto sheet = package.Xml(part_)->child("worksheet");
  // The id attribute must use whatever prefix the sheet's root binds to the relationships
  // namespace, which need not be "r". If none is bound, "r" is declared.
  std::string prefix = "r";
  for (auto a : sheet.attributes())
    if (std::string_view(a.value()) == kRelNs && std::string_view(a.name()).rfind("xmlns:", 0) == 0)
      prefix = std::string(a.name()).substr(6);
  if (!sheet.attribute(("xmlns:" + prefix).c_str())) sheet.append_attribute(("xmlns:" + prefix).c_str()) = kRelNs;
  auto element = Child(sheet, "drawing");
  // Removed before it is appended, since pugixml would otherwise keep two attributes of the same
  // name.
  element.remove_attribute((prefix + ":id").c_str());
  element.append_attribute((prefix + ":id").c_str()) = id.c_str();
  return part;
}

PageSetup Worksheet::GetPageSetup() {
  PageSetup setup;
  auto root = book_.Parts().Xml(part_)->child("worksheet");
  auto page = root.child("pageSetup");
  setup.landscape = std::string_view(page.attribute("orientation").value()) == "landscape";
  setup.paperSize = page.attribute("paperSize").as_int(0);
  // The name's text includes the sheet, as in Sheet1!$A$1:$C$9, and only what follows the last "!"
  // is parsed. Without a "!" rfind gives npos, and adding 1 wraps to 0, so the whole text is used.
  for (const auto& n : book_.names_)
    if (n.local == this && n.name == kPrintArea)
      if (auto area = ParseArea(n.text.substr(n.text.rfind('!') + 1))) setup.printArea = AreaName(*area);
  // The page counts can be present in the file without being in force, so they are reported only
  // when this flag is set; a missing count then means 1.
  if (root.child("sheetPr").child("pageSetUpPr").attribute("fitToPage").as_bool()) {
    setup.fitToPagesWide = page.attribute("fitToWidth").as_int(1);
    setup.fitToPagesTall = page.attribute("fitToHeight").as_int(1);
  }
  return setup;
}

void Worksheet::SetPageSetup(const PageSetup& setup) {
  // Parsed before anything is changed, so a refused area leaves the old print area and page
  // settings as they were.
  std::optional<Area> area;
  if (!setup.printArea.empty() && !(area = ParseArea(setup.printArea)))
    throw Refused("no print area " + setup.printArea);
  // Only this sheet's own print area is removed, and an empty request ends here without one.
  std::erase_if(book_.names_, [&](const Workbook::DefinedName& n) { return n.local == this && n.name == kPrintArea; });
  if (area) {
    // Absolute references: rows 1 to 9 of columns 1 to 3 become $A$1:$C$9 behind the sheet's name.
    const auto corner = [](int row, int col) { return "$" + ColumnName(col) + "$" + std::to_string(row); };
    book_.names_.push_back(
        {kPrintArea, this, QuoteSheetName(name_) + "!" + corner(area->row1, area->col1) + ":" + corner(area->row2, area->col2), {}});
  }
  auto root = book_.Parts().Xml(part_)->child("worksheet");
  auto page = Child(root, "pageSetup");
  auto set = [&](const char* name, const std::string& value) {
    // Replaces the attribute, or only drops it when the value is empty; other attributes of the
    // element stay.
    page.remove_attribute(name);
    if (!value.empty()) page.append_attribute(name) = value.c_str();
  };
  set("paperSize", setup.paperSize > 0 ? std::to_string(setup.paperSize) : "");
  set("orientation", setup.landscape ? "landscape" : "portrait");
  // Fitting one way only: 0 on the other stands for as many pages as needed.
  const bool fit = setup.fitToPagesWide > 0 || setup.fitToPagesTall > 0;
  set("fitToWidth", fit ? std::to_string(setup.fitToPagesWide) : "");
  set("fitToHeight", fit ? std::to_string(setup.fitToPagesTall) : "");
  // The fit counts count only while the sheet's properties ask for them.
  auto properties = ChildInOrder(Child(root, "sheetPr"), "pageSetUpPr", {"tabColor", "outlinePr", "pageSetUpPr"});
  properties.remove_attribute("fitToPage");
  if (fit) properties.append_attribute("fitToPage") = 1;
}

// Expects a fresh sheet, since spans and merges are added to what is there. Cells are read first,
// then the XML is emptied of them, and only then are array areas and shared formulas worked out,
// because both need all cells in place.
void Worksheet::Load(pugi::xml_document& doc,
                     const std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>& strings, bool date1904) {
  namingText_.reset();
  auto root = doc.child("worksheet");
  if (auto fmt = root.child("sheetFormatPr")) {
    defaultRowHeight_ = SizeOr(fmt.attribute("defaultRowHeight"), 15);
    // An explicit default width takes precedence over one derived from the base character count.
    if (auto w = fmt.attribute("defaultColWidth")) defaultColWidth_ = SizeOr(w, 0);
    else if (auto b = fmt.attribute("baseColWidth")) defaultColWidth_ = SizeOr(b, 8) + 5.0 / 7;
  }
  // Indexes past the file's own tables read as the default format.
  const int styleCount = book_.CellStyles().Count();
  auto styleOf = [&](pugi::xml_attribute a) {
    const int s = a.as_int();
    return s >= 0 && s < styleCount ? s : 0;
  };
  for (auto col : root.child("cols").children("col")) {
    ColumnSpan span;
    // min is clamped first and then bounds max from below, so a reversed or oversized span cannot
    // get in; a missing max makes it a single column.
    span.min = std::clamp(col.attribute("min").as_int(1), 1, MaxColumns);
    span.max = std::clamp(col.attribute("max").as_int(span.min), span.min, MaxColumns);
    for (auto a : col.attributes()) {
      const std::string_view n = a.name();
      if (n == "min" || n == "max") continue;
      if (n == "width") span.width = SizeOr(a, 0);
      else if (n == "customWidth") span.customWidth = a.as_bool();
      else if (n == "bestFit") span.bestFit = a.as_bool();
      else if (n == "hidden") span.hidden = a.as_bool();
      else if (n == "style") span.style = styleOf(a);
      else span.extra.emplace_back(a.name(), a.value());
    }
    cols_.push_back(span);
  }
  // A merge over one that came before it is no merge a program can show.
  for (auto m : root.child("mergeCells").children("mergeCell"))
    if (auto area = ParseArea(m.attribute("ref").value())) {
      // Two areas overlap when both their rows and their columns do, one shared cell being enough:
      // after A1:B2, a merge B2:C3 is dropped.
      const bool overlaps = std::any_of(merges_.begin(), merges_.end(), [&](const Area& o) {
        return area->row1 <= o.row2 && o.row1 <= area->row2 && area->col1 <= o.col2 && o.col1 <= area->col2;
      });
      if (!overlaps) merges_.push_back(*area);
    }

  std::map<int, SharedMaster> masters;
  // Kept for later, since a dependant may be read before the cell that holds its group's formula.
  std::vector<std::tuple<int, int, int>> dependants;  // row, col, shared index
  auto data = root.child("sheetData");
  int nextRow = 1;
  for (auto row : data.children("row")) {
    // A row without a number follows the last one accepted, and cells without a reference do
    // likewise within their row.
    const int r = row.attribute("r") ? row.attribute("r").as_int() : nextRow;
    if (r < 1 || r > MaxRows) continue;
    nextRow = r + 1;
    RowInfo& info = rows_[r];
    for (auto a : row.attributes()) {
      const std::string_view n = a.name();
      // Store writes the number and the format flag from the model itself; spans is left out
      // because changed cells would make it wrong.
      if (n == "r" || n == "spans" || n == "customFormat") continue;
      if (n == "ht") info.height = SizeOr(a, 0);
      else if (n == "customHeight") info.customHeight = a.as_bool();
      else if (n == "hidden") info.hidden = a.as_bool();
      else if (n == "s") info.style = row.attribute("customFormat").as_bool() ? styleOf(a) : -1;
      else info.extra.emplace_back(a.name(), a.value());
    }
    int nextCol = 1;
    for (auto c : row.children("c")) {
      int cr = r, cc = nextCol;
      // A cell with an unreadable reference, or one naming a different row than its parent, is
      // skipped and does not move the running column.
      if (auto ref = c.attribute("r"); ref && (!ParseCellName(ref.value(), cr, cc) || cr != r)) continue;
      nextCol = cc + 1;
      Cell cell;
      cell.style = styleOf(c.attribute("s"));
      const std::string_view t = c.attribute("t").value();
      auto v = c.child("v");
      const char* text = v.text().get();
      if (t == "s") {
        const long i = std::strtol(text, nullptr, 10);
        // Without a v element strtol would still give 0, so the test for v keeps such a cell from
        // taking the first shared string. An index out of range leaves the cell empty.
        if (v && i >= 0 && size_t(i) < strings.size()) {
          cell.value = Value::Str(strings[size_t(i)].first);
          cell.rich = strings[size_t(i)].second;
        }
      } else if (t == "inlineStr") {
        cell.value = Value::Str(InlineText(c.child("is")));
      } else if (t == "str") {
        cell.value = Value::Str(text);
      } else if (t == "b") {
        cell.value = Value::Boolean(std::string_view(text) == "1");
      } else if (t == "e") {
        // An error text that is not recognized is read as #N/A, so the cell still counts as an
        // error.
        cell.value = Value::Err(ErrorFromText(text).value_or(ErrorValue::NA));
      } else if (t == "d") {
        if (auto serial = IsoDateSerial(text, date1904)) {
          cell.value = Value::Num(*serial);
          // The original text is kept beside its serial, so that Store can write the same date
          // back while the number is unchanged.
          cell.isoDate = std::make_shared<const Cell::IsoDate>(Cell::IsoDate{text, *serial});
        } else if (*text) {
          cell.value = Value::Str(text);
        }
      } else if (v && *text) {
        if (auto n = FiniteNumber(text)) cell.value = Value::Num(*n);
        else cell.value = Value::Str(text);
      }
      if (auto f = c.child("f")) {
        cell.formula = f.text().get();
        cell.cachedFromFile = true;
        if (std::string_view(f.attribute("t").value()) == "array") {
          auto area = ParseArea(f.attribute("ref").value());
          // A missing or unreadable area shrinks to the formula's own cell.
          cell.arrayRef = area ? AreaName(*area) : AreaName(Area{cr, cc, cr, cc});
          hasArrays_ = true;
        }
        if (std::string_view(f.attribute("t").value()) == "shared") {
          const int si = f.attribute("si").as_int();
          // If an index comes up twice with a text, the later one replaces the earlier.
          if (!cell.formula.empty()) masters[si] = {cell.formula, cr, cc};
          else dependants.emplace_back(cr, cc, si);
        }
      }
      info.cells[cc] = std::move(cell);
    }
  }
  TakeOutModel(root);
  // The results in an array's area come from its formula.
  if (hasArrays_)
    for (auto& [r, info] : rows_)
      for (auto& [c, cell] : info.cells) {
        // Only formula cells that head an array carry an area. For A1 with the area A1:A3, the
        // loops below mark A2 and A3 but not A1, whose formula is not empty; cells that do not
        // exist are not created.
        if (cell.arrayRef.empty()) continue;
        const auto area = ParseArea(cell.arrayRef);
        if (!area) continue;
        for (auto row = rows_.lower_bound(area->row1); row != rows_.end() && row->first <= area->row2; ++row)
          for (auto other = row->second.cells.lower_bound(area->col1); other != row->second.cells.end() && other->first <= area->col2; ++other)
            if (other->second.formula.empty()) other->second.arrayResult = true;
      }
  for (const auto& [r, c, si] : dependants) {
    auto m = masters.find(si);
    // A dependant whose group has no formula text keeps the value from the file, without a
    // formula.
    if (m == masters.end()) continue;
    // The master's text is shifted by the distance between the cells: a master in C2 and a
    // dependant in C5 give 3 rows and 0 columns.
    if (auto moved = MoveRelative(m->second.formula, r - m->second.row, c - m->second.col)) rows_[r].cells[c].formula = *moved;
  }
  if (auto sel = root.child("sheetViews").child("sheetView").child("selection")) {
    int r = 1, c = 1;
    if (ParseCellName(sel.attribute("activeCell").value(), r, c)) activeCell_ = {r, c};
  }
}

// Can be called repeatedly, as each call clears the model's elements first. The callback supplies
// the shared string index for each text cell without a formula, and selected marks the sheet's
// tab.
void Worksheet::Store(pugi::xml_document& doc, const std::function<int(const Cell&)>& sharedString, bool selected) {
  auto root = doc.child("worksheet");
  TakeOutModel(root);
  auto used = UsedArea();
  Child(root, "dimension").append_attribute("ref") = used ? AreaName(*used).c_str() : "A1";
  auto views = Child(root, "sheetViews");
  auto view = views.child("sheetView");
  if (!view) {
    view = views.append_child("sheetView");
    view.append_attribute("workbookViewId") = 0;
  }
  // The flag may have come from the file, so it is cleared first; otherwise a sheet no longer
  // selected would keep it.
  view.remove_attribute("tabSelected");
  if (selected) view.prepend_attribute("tabSelected") = 1;

  if (!cols_.empty()) {
    auto cols = Child(root, "cols");
    for (const auto& s : cols_) {
      auto col = cols.append_child("col");
      col.append_attribute("min") = s.min;
      col.append_attribute("max") = s.max;
      // A span without a width of its own is written with the width the sheet gives it by default.
      col.append_attribute("width") = s.width > 0 ? s.width : ColumnFileWidth(s.min);
      if (s.style) col.append_attribute("style") = s.style;
      if (s.hidden) col.append_attribute("hidden") = 1;
      if (s.bestFit) col.append_attribute("bestFit") = 1;
      if (s.customWidth) col.append_attribute("customWidth") = 1;
      for (const auto& [n, v] : s.extra) col.append_attribute(n.c_str()) = v.c_str();
    }
  }
  auto data = Child(root, "sheetData");
  for (const auto& [r, info] : rows_) {
    // Looking up or erasing cells can leave empty row entries behind; those without any setting
    // are not written.
    const bool plain = info.height <= 0 && info.style < 0 && !info.hidden && info.extra.empty();
    if (info.cells.empty() && plain) continue;
    auto row = data.append_child("row");
    row.append_attribute("r") = r;
    // 0 is written too, since only a negative style means no row format. The flag must go with it,
    // because Load ignores the style without it.
    if (info.style >= 0) {
      row.append_attribute("s") = info.style;
      row.append_attribute("customFormat") = 1;
    }
    if (info.height > 0) row.append_attribute("ht") = info.height;
    if (info.customHeight) row.append_attribute("customHeight") = 1;
    if (info.hidden) row.append_attribute("hidden") = 1;
    for (const auto& [n, v] : info.extra) row.append_attribute(n.c_str()) = v.c_str();
    const std::string rowText = std::to_string(r);
    for (const auto& [c, cell] : info.cells) {
      auto x = row.append_child("c");
      x.append_attribute("r") = (ColumnName(c) + rowText).c_str();
      if (cell.style) x.append_attribute("s") = cell.style;
      const Value& v = cell.value;
      const char* type = nullptr;
      std::string text;
      switch (v.kind) {
        case Value::Kind::Empty: break;
        case Value::Kind::Number:
          // The kept date text is used only while the number is exactly the one it was read as;
          // any change falls through to a plain number.
          if (cell.isoDate && cell.isoDate->serial == v.number) {
            type = "d";
            text = cell.isoDate->text;
          } else if (!std::isfinite(v.number)) {
            // No reader takes a non-finite number.
            type = "e";
            text = ErrorText(ErrorValue::Num);
          } else {
            text = NumberText(v.number);
          }
          break;
        case Value::Kind::Bool: type = "b"; text = v.number != 0 ? "1" : "0"; break;
        case Value::Kind::Error: type = "e"; text = ErrorText(v.error); break;
        case Value::Kind::Text:
          // Fixed text goes to the shared strings, while text computed by a formula is written in
          // the cell itself.
          if (cell.formula.empty()) {
            type = "s";
            text = std::to_string(sharedString(cell));
          } else {
            type = "str";
            text = v.text;
          }
          break;
      }
      // Numbers and empty cells get no type, which the format reads as a number.
      if (type) x.append_attribute("t") = type;
      // The formula has to come before its value in the cell, and a formula without a result is
      // written without a value element.
      if (!cell.formula.empty()) {
        auto f = x.append_child("f");
        if (!cell.arrayRef.empty()) {
          f.append_attribute("t") = "array";
          f.append_attribute("ref") = cell.arrayRef.c_str();
        }
        f.text() = cell.formula.c_str();
      }
      if (!v.IsEmpty()) x.append_child("v").text() = text.c_str();
    }
  }
  if (!merges_.empty()) {
    auto merges = Child(root, "mergeCells");
    merges.append_attribute("count") = int(merges_.size());
    for (const auto& m : merges_) merges.append_child("mergeCell").append_attribute("ref") = AreaName(m).c_str();
  }
}

// Folded text of all formulas that could name a sheet, so a search for a sheet's name need not go
// through every cell. It is built on first use and kept until CellAt, EraseCell, Load or
// CopyModelFrom drops it; the returned reference must not be used past that.
const std::string& Worksheet::NamingText() {
  if (namingText_) return *namingText_;
  std::string text, folded;
  for (const auto& [r, info] : rows_)
    for (const auto& [c, cell] : info.cells) {
      // A reference to another sheet has a "!" after the name, so formulas without one cannot
      // matter.
      if (cell.formula.find('!') == std::string::npos) continue;
      FoldNameInto(cell.formula, folded);
      // Apart, so that no name is found across two formulas' texts.
      text += folded;
      text += '\0';
    }
  return *(namingText_ = std::move(text));
}

// Copies the cells and layout but not the name, the part or the XML, which belong to each sheet
// alone. The cached text is dropped because it described the cells being replaced.
void Worksheet::CopyModelFrom(const Worksheet& other) {
  namingText_.reset();
  rows_ = other.rows_;
  cols_ = other.cols_;
  merges_ = other.merges_;
  defaultColWidth_ = other.defaultColWidth_;
  defaultRowHeight_ = other.defaultRowHeight_;
  activeCell_ = other.activeCell_;
  state_ = other.state_;
  otherKind_ = other.otherKind_;
  hasArrays_ = other.hasArrays_;
}

}  // namespace spreadsheet
