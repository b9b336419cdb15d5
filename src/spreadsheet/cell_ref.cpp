// Cell addresses and column names.
#include "spreadsheet/cell_ref.h"

#include <cctype>

namespace spreadsheet {

// Converts between 1-based row and column numbers and their letter-and-digit texts, and parses
// area texts into ordered rectangles. ParseAreas splits a list at its commas, ParseArea splits
// each item at the colon, and ParseEnd reads one end, where a row or column of 0 marks a part left
// out. Text that cannot be read comes back as 0 or nullopt.
std::string ColumnName(int column) {
  if (column < 1 || column > MaxColumns) return {};
  std::string name;
  while (column > 0) {
    // Letters act as digits 1 to 26 with no zero, hence the 1 taken off before the remainder and
    // the division: 28 gives B and leaves 1, which puts A in front, so AB.
    const int digit = (column - 1) % 26;
    name.insert(name.begin(), char('A' + digit));
    column = (column - 1) / 26;
  }
  return name;
}

int ColumnNumber(std::string_view name) {
  // Three letters reach MaxColumns, and the cap keeps n far from overflow.
  if (name.empty() || name.size() > 3) return 0;
  int n = 0;
  for (char ch : name) {
    const int up = std::toupper(static_cast<unsigned char>(ch));
    if (up < 'A' || up > 'Z') return 0;
    n = n * 26 + (up - 'A' + 1);
  }
  return n <= MaxColumns ? n : 0;
}

std::string CellName(int row, int column) { return ColumnName(column) + std::to_string(row); }

namespace {

// One end of an area: letters and/or digits, each with an optional "$".
struct End {
  int row = 0, col = 0;  // 0 when that part is absent
};

std::optional<End> ParseEnd(std::string_view t) {
  End e;
  size_t i = 0;
  if (i < t.size() && t[i] == '$') ++i;
  const size_t letters = i;
  while (i < t.size() && std::isalpha(static_cast<unsigned char>(t[i]))) ++i;
  if (i > letters) {
    e.col = ColumnNumber(t.substr(letters, i - letters));
    if (e.col == 0) return std::nullopt;
  }
  if (i < t.size() && t[i] == '$') ++i;
  const size_t digits = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i != t.size()) return std::nullopt;
  if (i > digits) {
    // Seven digits cover MaxRows and keep stoi from throwing on a huge number.
    if (i - digits > 7) return std::nullopt;
    e.row = std::stoi(std::string(t.substr(digits, i - digits)));
    if (e.row < 1 || e.row > MaxRows) return std::nullopt;
  }
  if (e.row == 0 && e.col == 0) return std::nullopt;
  return e;
}

std::string_view Trim(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

}  // namespace

std::optional<Area> ParseArea(std::string_view text) {
  text = Trim(text);
  const size_t colon = text.find(':');
  const auto a = ParseEnd(text.substr(0, colon));
  if (!a) return std::nullopt;
  End b = *a;
  if (colon != std::string_view::npos) {
    const auto parsed = ParseEnd(text.substr(colon + 1));
    if (!parsed) return std::nullopt;
    b = *parsed;
  }
  // Both ends must be of one kind: cells, whole columns or whole rows.
  if ((a->row == 0) != (b.row == 0) || (a->col == 0) != (b.col == 0)) return std::nullopt;
  // Without a colon only a full cell such as B3 will do: A alone is refused, A:A is not.
  if (colon == std::string_view::npos && (a->row == 0 || a->col == 0)) return std::nullopt;
  Area area;
  // The ends may come in either order: C5:A1 gives rows 1 to 5 and columns 1 to 3.
  area.row1 = a->row ? std::min(a->row, b.row) : 1;
  area.row2 = a->row ? std::max(a->row, b.row) : MaxRows;
  area.col1 = a->col ? std::min(a->col, b.col) : 1;
  area.col2 = a->col ? std::max(a->col, b.col) : MaxColumns;
  return area;
}

std::optional<std::vector<Area>> ParseAreas(std::string_view text) {
  std::vector<Area> areas;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // An empty item, as after a trailing comma, fails here and with it the whole list.
    const auto area = ParseArea(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (!area) return std::nullopt;
    areas.push_back(*area);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return areas;
}

std::string AreaName(const Area& a) {
  const std::string first = CellName(a.row1, a.col1);
  if (a.row1 == a.row2 && a.col1 == a.col2) return first;
  return first + ":" + CellName(a.row2, a.col2);
}

}  // namespace spreadsheet
