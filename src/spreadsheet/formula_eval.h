// The formula evaluator: arithmetic, comparisons, references and ranges on
// any sheet, and the functions the programs read back (SUM, IF, ISERROR,
// SQRT, AVERAGE, MAX, MIN, MODE, COUNT, COUNTIF, SUMIF, STDEVA, ABS, ROUND).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/cell_value.h"
#include "spreadsheet/formula_tokens.h"

namespace spreadsheet {

// What a formula sees of its workbook.
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  // Position of the sheet with that name (without regard to case), -1 when none.
  virtual int SheetIndex(std::string_view name) = 0;
  // A cell's value, formulas computed.
  virtual Value CellValue(int sheet, int row, int col) = 0;
  // The non-empty cells of an area, row by row.
  virtual void ForEachCell(int sheet, const Area& area, const std::function<void(const Value&)>& visit) = 0;
};

// The value of an A1 formula (without "=") standing in cell (row, col) of
// `sheet`. A formula that cannot be read gives #NAME?, one nested past the
// evaluator's limit #VALUE!. understood: false when the formula could not
// be read or used a function or name the evaluator does not compute, so
// its value says nothing.
Value EvaluateFormula(std::string_view formula, int sheet, int row, int col, EvalContext& context,
                      bool* understood = nullptr);

// A formula read once into its tokens and their tree, computed as often as
// its cell is: the text alone decides both, so one reading serves every
// cell and every computation with the same text.
class ParsedFormula {
 public:
  explicit ParsedFormula(std::string_view formula);
  ~ParsedFormula();
  ParsedFormula(const ParsedFormula&) = delete;
  ParsedFormula& operator=(const ParsedFormula&) = delete;
  // nullptr when the text does not tokenize.
  const std::vector<Token>* Tokens() const { return tokens_ ? &*tokens_ : nullptr; }
  // Whether the text reads as a formula (FormulaParses).
  bool Parses() const;
  // As EvaluateFormula gives for the text.
  Value Evaluate(int sheet, int row, int col, EvalContext& context, bool* understood = nullptr) const;

 private:
  struct Tree;
  std::optional<std::vector<Token>> tokens_;
  std::unique_ptr<const Tree> tree_;
};

// An array formula's results, rows by columns; a single row or column, or
// a single value, stands for as many as the area asks (At spreads it).
struct ValueArray {
  int rows = 1, cols = 1;
  std::vector<Value> values;
  Value At(int row, int col) const {
    if (values.empty()) return {};
    const int r = rows == 1 ? 0 : row, c = cols == 1 ? 0 : col;
    if (r >= rows || c >= cols) return Value::Err(ErrorValue::NA);
    return values[size_t(r) * size_t(cols) + size_t(c)];
  }
};

// An array formula's results for the area whose top-left cell is (row, col).
ValueArray EvaluateArrayFormula(std::string_view formula, int sheet, int row, int col, EvalContext& context,
                                bool* understood = nullptr);

// Whether the text reads as a formula at all (balanced, known token kinds).
bool FormulaParses(std::string_view formula);

// x rounded to 15 significant digits, as criteria compare numbers.
double Round15(double x);

}  // namespace spreadsheet
