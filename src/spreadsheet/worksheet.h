// One worksheet: its cells (value, formula, format), rows, columns and
// merged areas in memory, over the sheet part's XML, which keeps whatever
// else the template put there (views, print settings, drawings).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/cell_value.h"
#include "spreadsheet/drawing.h"
#include "spreadsheet/print_out.h"
#include "spreadsheet/range.h"
#include "spreadsheet/refused.h"

namespace spreadsheet {

class Workbook;

// PageSetup: the orientation, the paper (xlPaperA4 9), the print area
// (kept as the sheet's Print_Area name, so it follows renames and copies)
// and, when both fit counts are set, the sheet shrunk to that many pages
// wide and tall.
struct PageSetup {
  bool landscape = false;
  int paperSize = 0;      // 0: the printer's own
  std::string printArea;  // "A1:T46"; empty: the used area
  int fitToPagesWide = 0, fitToPagesTall = 0;  // 0 on one side: as many as needed; both 0: no fitting
};

struct Cell {
  Value value;          // the constant, or the formula's last result
  std::string formula;  // A1 text without "="; empty for a constant
  int style = 0;
  std::shared_ptr<const std::string> rich;  // a shared string's runs, kept while the text stands
  unsigned calcGeneration = 0;              // formula result valid for this workbook generation
  bool cachedFromFile = false;              // value is the file's own cached result
  // An array formula's master: the area its results fill ("C1:C3"); the
  // file's results stand, the evaluator does not compute arrays.
  std::string arrayRef;
  bool arrayResult = false;  // one of the other cells of an array formula's area
  // A date as the file wrote it (t="d"), written back so while the value stands.
  struct IsoDate {
    std::string text;
    double serial = 0;
  };
  std::shared_ptr<const IsoDate> isoDate;
  bool IsBlank() const { return value.IsEmpty() && formula.empty(); }
};

using Attributes = std::vector<std::pair<std::string, std::string>>;

struct RowInfo {
  double height = 0;  // points; 0 = default
  bool customHeight = false;
  int style = -1;  // row format, -1 when none
  bool hidden = false;
  Attributes extra;
  std::map<int, Cell> cells;
};

struct ColumnSpan {
  int min = 1, max = 1;
  double width = 0;  // file units (characters + padding); 0 = default
  bool customWidth = false, bestFit = false, hidden = false;
  int style = 0;
  Attributes extra;
};

class Worksheet {
 public:
  Worksheet(Workbook& book, std::string part);

  Workbook& Parent() const { return book_; }
  // A worksheet, or a sheet of another kind (chart, dialog, macro sheet)
  // that counts among the sheets and passes through untouched.
  bool IsWorksheet() const { return otherKind_.empty(); }
  // 1-based position in the workbook.
  int Index() const;
  const std::string& Name() const { return name_; }
  // Refused when another sheet has the name (without regard to case) or the
  // name is no valid sheet name; every reference to the sheet follows.
  void SetName(const std::string& name);
  void Activate();
  // Refused for the workbook's only sheet; references to it become #REF!.
  void Delete();
  // A copy placed after `after` (or after this sheet), named "Name (2)",
  // made active.
  Worksheet& Copy(Worksheet* after = nullptr);

  Range Cells(int row, int col);
  // "A1", "A1:C5", "A:C", "3:5", "S3:S28,V3:V28"; refused when no address.
  Range GetRange(std::string_view address);
  Range Rows(std::string_view rows);
  Range Columns(std::string_view columns);
  // count whole rows before `row`, cells below moved down and every
  // reference below rewritten; the new rows take the format of the row above.
  void InsertRows(int row, int count);
  // The cell the next paste lands on (Range.Select).
  std::pair<int, int> ActiveCell() const { return activeCell_; }

  // Paste of a recorded metafile: a picture at the active cell's top-left
  // corner at its natural size, last in z-order, named "ピクチャ N".
  Shape Paste(std::string_view emf);
  // Shapes(i), 1-based in z-order, and Shapes(name); refused when none.
  int ShapeCount();
  Shape Shapes(int index);
  Shape Shapes(std::string_view name);
  // The shapes that frame charts, in z-order.
  int ChartObjectCount();
  ChartObject ChartObjects(int index);
  ChartObject ChartObjects(std::string_view name);
  // ChartObjects.Add: an empty chart at that place, named "グラフ N".
  ChartObject AddChartObject(double left, double top, double width, double height);
  // Hands the sheet to the installed spreadsheet program's print command.
  Outcome PrintOut(const PrintTarget& target = {});
  PageSetup GetPageSetup();
  // Refused, changing nothing, when the print area is no cell area.
  void SetPageSetup(const PageSetup& setup);

  // The model under the members.
  const Cell* FindCell(int row, int col) const;
  Cell& CellAt(int row, int col);
  void EraseCell(int row, int col);
  std::map<int, RowInfo>& RowMap() {
    namingText_.reset();
    return rows_;
  }
  const std::map<int, RowInfo>& RowMap() const { return rows_; }
  std::vector<ColumnSpan>& ColumnSpans() { return cols_; }
  std::vector<Area>& Merges() { return merges_; }
  // The used area (nullopt when the sheet has no cells).
  std::optional<Area> UsedArea() const;
  // File units of a column and points of a row, defaults included.
  double ColumnFileWidth(int col) const;
  void SetColumnFileWidth(int col1, int col2, double width, bool bestFit);
  // Column spans that begin at col1 and end at col2, added where missing.
  void EnsureColumnSpans(int col1, int col2);
  double RowHeightPoints(int row) const;
  double DefaultRowHeight() const;

  // Package plumbing.
  const std::string& PartName() const { return part_; }
  // The sheet's drawing part ("" when it has none and create is false).
  std::string DrawingPart(bool create);
  void Load(pugi::xml_document& doc, const std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>& strings,
            bool date1904);
  void Store(pugi::xml_document& doc, const std::function<int(const Cell&)>& sharedString, bool selected);
  void CopyModelFrom(const Worksheet& other);
  // The folded texts of the formulas that name a sheet, one after another,
  // kept until a cell is reached for a change: a name this text lacks is
  // named by no formula of the sheet.
  const std::string& NamingText();

 private:
  friend class Workbook;
  friend class Range;
  void SplitColumnsAt(int col);
  // Refused on a sheet that holds no cells.
  void RequireCells() const;
  Range WholeLines(std::string_view lines, bool rows);

  // The name and, for the workbook's look-ups by name, its folded form.
  void SetSheetName(std::string name);
  Workbook& book_;
  std::string part_;
  std::string name_;
  std::string fold_;
  std::string relId_;
  int sheetId_ = 0;
  std::string state_;  // "", "hidden", "veryHidden"
  std::string otherKind_;  // the part's content type when it is no worksheet
  bool hasArrays_ = false;  // array formulas were read into the sheet
  std::optional<std::string> namingText_;
  std::map<int, RowInfo> rows_;
  std::vector<ColumnSpan> cols_;
  std::vector<Area> merges_;
  double defaultColWidth_ = 0;  // file units; 0 = from baseColWidth
  double defaultRowHeight_ = 15;
  std::pair<int, int> activeCell_{1, 1};
};

}  // namespace spreadsheet
