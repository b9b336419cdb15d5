// The sheet's formula language: name formulas over boxes, rows and lengths,
// box formulas with their types, and the display form of a name formula.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Kaltrin {
namespace Formula {

constexpr int BoxCount = 30, RowCount = 18, LengthCount = 2;

// What a formula reads: the texts the sheet shows at this moment. Box N is
// BoxTexts[N - 1] (millimetres), row N RowTexts[N - 1] as displayed, length N
// LengthTexts[N - 1]; each is read leniently, an empty text as 0.
struct FormulaInputs {
  std::array<std::string, BoxCount> BoxTexts;
  std::array<std::string, RowCount> RowTexts;
  std::array<std::string, LengthCount> LengthTexts;
};

// Box values enter name formulas in metres and box formulas in millimetres.
constexpr double NameFormulaDivisor = 1000, BoxFormulaDivisor = 1;

// Evaluates an expression (no "="): references, "π", "√", "^", "*", "/",
// "+", "-" (also as a sign), parentheses; blanks only separate. Every
// intermediate result is rounded to 15 significant digits. Gives the number
// text of the value, a lone number as it was written, or "" when the text
// cannot be evaluated (syntax, a reference that does not exist, division by
// zero, overflow, a root of a negative number, a power without a real value).
std::string EvaluateFormula(std::string_view expression, const FormulaInputs& inputs, double boxDivisor);

// True when the expression is well formed and names only existing boxes
// (a1..a30), rows (n1..n18) and lengths (L1, L2); values are not looked at.
bool FormulaParses(std::string_view expression);

// True when the expression names box N (1..30).
bool FormulaNamesBox(std::string_view expression, int box);

// A name formula's value, unrounded: the text before its first "=" evaluated
// with box values in metres; "" for an empty formula or on any error.
std::string EvaluateNameFormula(std::string_view formula, const FormulaInputs& inputs);

// The display form: the stored formula, blanks and "=" kept, with each
// reference replaced by its value's number text (boxes in metres) and "*"
// shown as "×", behind one blank; "" for an empty formula.
std::string MakeDisplayFormula(std::string_view formula, const FormulaInputs& inputs);

// 0 no formula, 1 assignment ("a5=a12"), 2 calculation ("a5=a1*2"), from
// the length of the text after the first "=" (a formula without blanks).
int BoxFormulaType(std::string_view formula);

// One box for the recomputation: placed on the figure, its stored formula.
struct BoxFormula {
  bool Placed = false;
  std::string Formula;
};

// Recomputes the placed boxes with a formula: all assignments in box order,
// then all calculations in box order, each reading the texts as they stand
// at that moment. Writes the computed boxes' texts into inputs.BoxTexts and
// gives each box's new Result; a box that got one has Value = Result, a box
// without (nullopt) keeps its Value and has Result 0.
std::array<std::optional<double>, BoxCount> EvaluateBoxFormulas(const std::array<BoxFormula, BoxCount>& boxes,
                                                                FormulaInputs& inputs);

}  // namespace Formula
}  // namespace Kaltrin
