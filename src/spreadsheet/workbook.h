// A workbook: the package it came from (a template, a workbook, or new),
// its ordered sheets with unique names, the active sheet, the cell formats,
// shared strings and defined names, and the computation of its formulas.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spreadsheet/formula_eval.h"
#include "spreadsheet/formula_tokens.h"
#include "spreadsheet/package.h"
#include "spreadsheet/styles.h"
#include "spreadsheet/worksheet.h"

namespace spreadsheet {

class Workbook : public EvalContext {
 public:
  ~Workbook() override;
  // A new workbook of three sheets, Sheet1 to Sheet3, as Workbooks.Add gives.
  static std::unique_ptr<Workbook> New(const std::string& name = "Book1");
  // A template (.xltx) or workbook (.xlsx); nullptr with a reason when the
  // file cannot be read as one (not a zip, parts missing, broken XML, sizes).
  static std::unique_ptr<Workbook> Open(const std::string& path, std::string& error, const PackageLimits& limits = {});

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool FromTemplate() const { return fromTemplate_; }

  int SheetCount() const { return int(sheets_.size()); }
  // Sheets(position) 1-based, Sheets(name) without regard to case; refused
  // when there is none.
  Worksheet& Sheets(int position);
  Worksheet& Sheets(std::string_view name);
  Worksheet* FindSheet(std::string_view name);
  // Worksheets(position): the worksheets alone, 1-based; refused when none.
  int WorksheetCount() const;
  Worksheet& Worksheets(int position);
  // Sheets.Add: a new empty sheet before the active one (Sheets.Add
  // After:= `after`: behind that sheet), made active.
  Worksheet& AddSheet(Worksheet* after = nullptr);
  Worksheet& ActiveSheet();

  // Writes an .xlsx: every formula with its computed value, the request
  // for a full recalculation on open; through a temporary file, so a
  // failure leaves nothing half-written at path.
  bool Save(const std::string& path, std::string& error);

  Styles& CellStyles() { return *styles_; }
  Package& Parts() { return *package_; }

  // Formula computation (EvalContext).
  int SheetIndex(std::string_view name) override;
  Value CellValue(int sheet, int row, int col) override;
  void ForEachCell(int sheet, const Area& area, const std::function<void(const Value&)>& visit) override;
  // Every change to cells or sheets calls this, so results are computed anew.
  void Touch() {
    ++generation_;
    read_.clear();
    settled_.clear();
  }
  // A change to these cells of the sheet alone: the results computed since
  // the last Touch stay unless a computation read one of the cells.
  void TouchCells(const Worksheet& sheet, const std::vector<Area>& areas);
  // The cell's value, its formula computed when it is not yet: the formula
  // cells it needs first, in dependency order by a work stack of its own,
  // so a chain of any length never nests calls; cells on a cycle get an
  // error value.
  Value Computed(int sheetIndex, int row, Cell& cell, int col);
  // The formula read, from those read before when its text was.
  std::shared_ptr<const ParsedFormula> Parsed(const std::string& formula);

 private:
  friend class Worksheet;
  Workbook() = default;
  struct DefinedName {
    std::string name;
    Worksheet* local = nullptr;
    std::string text;
    Attributes extra;
  };
  bool LoadParts(std::string& error);
  void Rename(Worksheet& sheet, const std::string& name);
  void Remove(Worksheet& sheet);
  Worksheet& CopySheet(Worksheet& source, Worksheet* after);
  void Activate(Worksheet& sheet);
  void InsertRows(Worksheet& sheet, int row, int count);
  int Position(const Worksheet& sheet) const;
  Worksheet& InsertNewSheet(size_t position, const std::string& name);
  std::string UnusedSheetName(const std::string& stem) const;
  // Every formula of the workbook: cells, defined names, chart series.
  // Only formulas of `unqualified` can refer to a sheet without naming it;
  // elsewhere formulas without a sheet part are passed over unread, and
  // so are those whose folded text lacks `named` (a folded sheet name),
  // when the edit concerns only references to that sheet.
  void RewriteAll(const std::function<bool(Token&, const Worksheet* formulaSheet)>& edit,
                  const Worksheet* unqualified = nullptr, std::string_view named = {});
  void StoreWorkbookPart();
  struct Place {
    int sheet = 0, row = 0, col = 0;
    Cell* cell = nullptr;
  };
  using SheetArea = std::pair<int, Area>;
  // The formula cells not yet computed that a formula refers to, one at a
  // time from a cursor over the areas it names.
  struct Precedents {
    std::vector<SheetArea> areas;
    size_t area = 0;
    int row = 0, col = 0;  // where the current area's scan goes on; row 0: not begun
    bool masters = false;  // scanning the sheet for array formulas whose results fall in the area
  };
  std::vector<SheetArea> ReferredAreas(const Place& place);
  std::vector<SheetArea> AreasOf(const std::vector<Token>& tokens, int formulaSheet);
  std::optional<Place> NextPrecedent(Precedents& precedents);
  // parsed: the cell's formula already read, or nullptr.
  void Evaluate(const Place& place, const ParsedFormula* parsed = nullptr);
  // An array formula's master: its results fill the area's cells.
  void EvaluateArray(const Place& place);

  std::unique_ptr<Package> package_;
  std::string workbookPart_;
  std::string name_;
  bool fromTemplate_ = false;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  Worksheet* active_ = nullptr;
  std::unique_ptr<Styles> styles_;
  std::string stylesPart_;
  std::vector<DefinedName> names_;
  std::unordered_map<std::string, std::shared_ptr<const ParsedFormula>> parsed_;
  std::string foldRoom_;
  // What the computations since the last Touch read: one box a sheet position.
  std::vector<std::optional<Area>> read_;
  void NoteRead(int sheet, const Area& area);
  // Areas found to hold no formula still to compute, noted as read so
  // that a formula written into one clears them.
  struct AreaHash {
    size_t operator()(const SheetArea& a) const;
  };
  std::unordered_set<SheetArea, AreaHash> settled_;
  unsigned generation_ = 1;
  static constexpr unsigned kComputing = ~0u;
  int depth_ = 0;
};

// A valid sheet name: 1 to 31 characters, none of : \ / ? * [ ], not
// beginning or ending with an apostrophe.
bool IsValidSheetName(std::string_view name);

}  // namespace spreadsheet
