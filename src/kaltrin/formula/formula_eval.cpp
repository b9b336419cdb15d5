// Name formulas, the display form, box formula types and the recomputation
// of the boxes: assignments first, then calculations.
#include <cmath>

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/formula_text.h"
#include "kaltrin/formula/number_text.h"
#include "kaltrin/formula/reference.h"

namespace Kaltrin {
namespace Formula {
namespace {

// Splits at the first "="; a formula without one has an empty right side.
std::string_view RightSide(std::string_view formula) {
  const std::size_t eq = formula.find('=');
  return eq == std::string_view::npos ? std::string_view() : formula.substr(eq + 1);
}

// The reference must be Valid, since Number - 1 indexes the arrays unchecked. A box text "1500"
// gives "1.5"; rows and lengths are not scaled.
std::string ReferenceText(const Reference& r, const FormulaInputs& inputs) {
  const std::string& text = r.Letter == 'a'   ? inputs.BoxTexts[r.Number - 1]
                            : r.Letter == 'n' ? inputs.RowTexts[r.Number - 1]
                                              : inputs.LengthTexts[r.Number - 1];
  const double v = ReadNumber(text) / (r.Letter == 'a' ? NameFormulaDivisor : 1);
  return NumberText(RoundSignificant(v).value_or(0));
}

}  // namespace

std::string EvaluateNameFormula(std::string_view formula, const FormulaInputs& inputs) {
  return EvaluateFormula(formula.substr(0, formula.find('=')), inputs, NameFormulaDivisor);
}

std::string MakeDisplayFormula(std::string_view formula, const FormulaInputs& inputs) {
  if (formula.empty()) return std::string();
  std::string out = " ";
  for (std::size_t i = 0; i < formula.size();) {
    // A reference out of range is copied as written: "a31" fails Valid, so its characters go out
    // one by one. With box 1 at "1500", "a1*2=" becomes " 1.5×2=".
    if (const auto ref = ReferenceAt(formula, i); ref && ref->Valid()) {
      out += ReferenceText(*ref, inputs);
      i += ref->Length;
    } else if (formula[i] == '*') {
      out += "×";
      ++i;
    } else {
      out += formula[i++];
    }
  }
  return out;
}

// Characters are counted, not bytes, so "√" is one. "a12" has 3 and starts with "a": type 1.
// "a1*2" has 4: type 2, as has a plain "1500". "1+2" has 3 but no "a" in front: type 0.
int BoxFormulaType(std::string_view formula) {
  if (formula.find('=') == std::string_view::npos) return 0;
  const std::string_view r = RightSide(formula);
  const std::size_t n = CharacterCount(r);
  if (n >= 4) return 2;
  if (n >= 2) return r.front() == 'a' ? 1 : 0;
  return 0;
}

std::array<std::optional<double>, BoxCount> EvaluateBoxFormulas(const std::array<BoxFormula, BoxCount>& boxes,
                                                                FormulaInputs& inputs) {
  std::array<std::optional<double>, BoxCount> results;
  std::array<int, BoxCount> types{};
  // Types are settled before any text changes; a box left at 0 is skipped by both passes and keeps
  // nullopt.
  for (int i = 0; i < BoxCount; ++i)
    if (boxes[i].Placed && !boxes[i].Formula.empty()) types[i] = BoxFormulaType(WithoutBlanks(boxes[i].Formula));

  // An assignment takes its source's text as it stands, unchanged.
  for (int i = 0; i < BoxCount; ++i) {
    if (types[i] != 1) continue;
    const std::string right = WithoutBlanks(RightSide(boxes[i].Formula));
    // Type 1 guarantees at least two characters, so the "a" can be cut off. "a12" gives 12 and
    // copies BoxTexts[11]; "a31" is out of range, which empties the text and gives a result of 0,
    // not nullopt.
    const double source = ReadNumber(std::string_view(right).substr(1));
    const bool exists = source >= 1 && source <= BoxCount && source == std::floor(source);
    inputs.BoxTexts[i] = exists ? inputs.BoxTexts[static_cast<int>(source) - 1] : std::string();
    results[i] = ReadNumber(inputs.BoxTexts[i]);
  }
  for (int i = 0; i < BoxCount; ++i) {
    if (types[i] != 2) continue;
    // The stored right side goes in with its blanks, so that "1 2" stays two operands and fails
    // instead of becoming 12. A failure writes an empty text and still gives the box a result, 0.
    inputs.BoxTexts[i] = EvaluateFormula(RightSide(boxes[i].Formula), inputs, BoxFormulaDivisor);
    results[i] = ReadNumber(inputs.BoxTexts[i]);
  }
  return results;
}

}  // namespace Formula
}  // namespace Kaltrin
