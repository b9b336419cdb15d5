// A range of cells as the programs address it (Cells(r, c), Range("A1:C5"),
// Columns("A:L")): values set as typing does, formulas, formats, borders,
// column widths, merging and deletion.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/cell_value.h"

namespace spreadsheet {

class Worksheet;
class Range;

class Borders;

class Range {
 public:
  Range(Worksheet& sheet, std::vector<Area> areas);

  Worksheet& Sheet() const { return *sheet_; }
  const std::vector<Area>& Areas() const { return areas_; }
  int Row() const { return areas_.front().row1; }
  int Column() const { return areas_.front().col1; }
  std::string Address() const;

  // The first cell's value, formulas computed.
  Value GetValue() const;
  // Every cell of the range set as typing would ("=" formula in A1 or R1C1
  // notation, "'" text, number-like texts numbers, "" clear).
  void SetValue(std::string_view typed);
  void SetValue(double number);
  void SetValue(const Value& value);
  // "=…" in A1 form, or the constant as text.
  std::string Formula() const;
  void SetFormula(std::string_view formula) { SetValue(formula); }
  void ClearContents();

  std::string NumberFormat() const;
  void SetNumberFormat(const std::string& code);
  int HorizontalAlignment() const;
  void SetHorizontalAlignment(int alignment);
  int FontColorIndex() const;
  void SetFontColorIndex(int index);
  int InteriorColorIndex() const;
  void SetInteriorColorIndex(int index);
  Borders GetBorders(int index = 0) const;

  // Column widths in characters; AutoFit measures the shown texts (full-
  // width characters count double).
  double ColumnWidth() const;
  void SetColumnWidth(double characters);
  void AutoFit();
  double RowHeight() const;
  void SetRowHeight(double points);
  // Position and size in points from the sheet's top-left corner.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;

  void Merge();
  void UnMerge();
  bool MergeCells() const;
  void Select();
  // Whole rows: inserted before the first row.
  void Insert();
  // Removes the cells; those below move up when the range is at least as
  // wide as it is tall, else those to the right move left.
  void Delete();

 private:
  friend class Borders;
  template <class Fn>
  void EachCell(Fn fn) const;  // every cell position of every area, bounded by the used area for whole rows/columns
  void Restyle(const std::function<int(int)>& change) const;
  Worksheet* sheet_;
  std::vector<Area> areas_;
};

// Borders(index) of a range, or all of its edges and inside lines.
class Borders {
 public:
  void SetLineStyle(int lineStyle);
  void SetWeight(int weight);
  void SetColorIndex(int colorIndex);
  int LineStyle() const;
  int Weight() const;

 private:
  friend class Range;
  Borders(const Range& range, int index);
  void Apply(int lineStyle, int weight, int colorIndex, bool setStyle, bool setWeight, bool setColor);
  std::vector<Area> areas_;
  Worksheet* sheet_;
  int index_;  // 0 = every edge and inside line
};

}  // namespace spreadsheet
