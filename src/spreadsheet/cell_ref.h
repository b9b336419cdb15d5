// Cell addresses: column names of any length (A, Z, AA, XFD), A1 cell and
// range texts, the sheet's size limits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spreadsheet {

constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// 1 → "A", 26 → "Z", 27 → "AA"; "" outside 1..MaxColumns.
std::string ColumnName(int column);
// "A" → 1, "aa" → 27; 0 when the text is no column name within the limits.
int ColumnNumber(std::string_view name);
// "B3"
std::string CellName(int row, int column);

// A rectangle of cells, 1-based and inclusive.
struct Area {
  int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  int Rows() const { return row2 - row1 + 1; }
  int Columns() const { return col2 - col1 + 1; }
  bool Contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool operator==(const Area&) const = default;
};

// "A1", "$B$3", "A1:C5", "A:C" (whole columns), "3:5" (whole rows); the
// dollar signs are ignored. Comma-separated lists give several areas.
std::optional<Area> ParseArea(std::string_view text);
std::optional<std::vector<Area>> ParseAreas(std::string_view text);
// "A1" for a single cell, "A1:C5" otherwise.
std::string AreaName(const Area& area);

}  // namespace spreadsheet
