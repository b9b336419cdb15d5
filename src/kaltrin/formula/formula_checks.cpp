/*
 * Tests a formula text in stages and returns the warning of the first stage that fails, or an
 * empty string. Looks at the characters (parenthesis counts, the last character, the place of "=")
 * come first, then, for name formulas, the references against the sheet, and last a parse without
 * values. The reference check for boxes is separate: it compares the formula's target with the
 * stored formulas of the placed boxes. The checks only read their arguments, so nothing has to be
 * undone after a warning.
 */
#include "kaltrin/formula/formula_checks.h"

#include <algorithm>
#include <initializer_list>

#include "kaltrin/formula/formula_text.h"
#include "kaltrin/formula/reference.h"

namespace Kaltrin {
namespace Formula {
namespace {

const std::string FaultText = "算式の中に誤りがあります.　　";

std::string ParenthesisText(const char* which) {
  return std::string("算式の中の \"") + which + "\" の数が違います.　　";
}

// Compares totals, not order: ")(" passes here and is refused later by FormulaParses.
std::string CountParentheses(std::string_view t) {
  const auto open = std::count(t.begin(), t.end(), '('), close = std::count(t.begin(), t.end(), ')');
  if (open > close) return ParenthesisText("(");
  if (close > open) return ParenthesisText(")");
  return std::string();
}

bool EndsWithOneOf(std::string_view t, std::initializer_list<std::string_view> endings) {
  const std::string_view last = LastCharacter(t);
  return std::find(endings.begin(), endings.end(), last) != endings.end();
}

// The reference as the check names it: the letter, the next character and,
// for "a" and "n", one more when that is a digit.
std::string ReferenceName(std::string_view t, std::size_t i) {
  // Takes a second digit whatever its value, unlike ReferenceAt: "n19" is named whole here, where
  // ReferenceAt reads "n1" and leaves the 9.
  std::string name(1, t[i]);
  const std::string_view next = CharacterAt(t, i + 1);
  name += next;
  const std::size_t after = i + 1 + next.size();
  if (t[i] != 'L' && after < t.size() && t[after] >= '0' && t[after] <= '9') name += t[after];
  return name;
}

// The first reference of this letter that names nothing present, or "".
template <typename Present>
std::string MissingReference(std::string_view t, char letter, int count, Present present) {
  for (std::size_t i = t.find(letter); i != std::string_view::npos; i = t.find(letter, i + 1)) {
    const std::string name = ReferenceName(t, i);
    bool found = false;
    // Compared as text, so "a05" does not match "a5" and is reported; k counts from 1 as formulas
    // do, `present` from 0.
    for (int k = 1; k <= count && !found; ++k) found = name == letter + std::to_string(k) && present(k - 1);
    if (!found) return name;
  }
  return std::string();
}

}  // namespace

std::string CheckNameFormula(std::string_view formula, const SheetShape& sheet) {
  const std::string_view t = TrimBlanks(formula);
  if (t.empty()) return std::string();
  if (auto m = CountParentheses(t); !m.empty()) return m;
  const std::size_t eq = t.find('=');
  // "=" may stand only at the very end, which also rules out a second one: in "a1==" the first is
  // at index 2, not 3.
  if (EndsWithOneOf(t, {"/", ".", "*", "-", "+", "^", "√", "(", "a", "n", "L"}) ||
      (eq != std::string_view::npos && eq != t.size() - 1))
    return FaultText;
  std::string missing = MissingReference(t, 'a', BoxCount, [&](int k) { return sheet.Boxes[k].Placed; });
  if (missing.empty()) missing = MissingReference(t, 'n', RowCount, [&](int k) { return sheet.RowNumeric[k]; });
  if (missing.empty()) missing = MissingReference(t, 'L', LengthCount, [&](int k) { return sheet.LengthShown[k]; });
  if (!missing.empty()) return "算式の中に誤りがあります.「" + missing + "」が見つかりません。　　";
  // Operands side by side or an operator left before "=" would never evaluate.
  if (!FormulaParses(t.substr(0, eq))) return FaultText;
  return std::string();
}

std::string CheckBoxFormula(std::string_view formula) {
  const std::string t = WithoutBlanks(formula);
  if (t.empty()) return std::string();
  if (auto m = CountParentheses(t); !m.empty()) return m;
  if (t.find_first_of("LlNn") != std::string::npos) return "算式の中に使用できない文字が含まれています.　　";
  // Comes before the search for "=", so "a5=" and "a5+" both get the general fault text.
  if (EndsWithOneOf(t, {"/", ".", "*", "-", "+", "^", "√", "(", "=", "a"})) return FaultText;
  const std::size_t eq = t.find('=');
  if (eq == std::string::npos) return "算式の中に、'＝' が見つかりません.　　";
  // The right side as it will be stored: operands split by a blank never join.
  if (!FormulaParses(formula.substr(formula.find('=') + 1))) return FaultText;
  return std::string();
}

// Calculations run in box order, so one that reads another may read it too early: with "a3=a7*2"
// and "a7=a1+1", box 3 is computed before box 7 is renewed.
std::string CheckBoxReferences(std::string_view formula, const SheetShape& sheet) {
  const std::string t = WithoutBlanks(formula);
  if (t.empty() || BoxFormulaType(t) != 2) return std::string();
  const std::string target = t.substr(0, t.find('='));
  const auto ref = ReferenceAt(target, 0);
  if (!ref || ref->Letter != 'a' || !ref->Valid() || ref->Length != target.size()) return std::string();
  for (const BoxFormula& box : sheet.Boxes) {
    if (!box.Placed) continue;
    const std::string other = WithoutBlanks(box.Formula);
    if (BoxFormulaType(other) != 2) continue;
    if (FormulaNamesBox(std::string_view(other).substr(other.find('=') + 1), ref->Number))
      return FaultText + "\n'" + target + (target.size() == 2 ? " " : "") + "'は、他の算式の中で使用されています.　　";
  }
  return std::string();
}

}  // namespace Formula
}  // namespace Kaltrin
