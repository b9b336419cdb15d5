// The sheet's formulas: typed, pasted or read from a structure file. The
// text is evaluated as a name formula and a box formula, shown, checked and
// recomputed; each must give a number text or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/formula_checks.h"
#include "kaltrin/formula/number_text.h"

namespace Kaltrin {
using namespace Kaltrin::Formula;

namespace {

// A result is "" or a text the number reader reads back whole.
void ExpectNumberText(const std::string& text) {
  if (text.empty()) return;
  if (text.find_first_not_of("0123456789.E+-") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FormulaInputs in;
  for (int i = 0; i < BoxCount; ++i) in.BoxTexts[i] = std::to_string(i * 250);
  in.BoxTexts[3] = "1E-300";
  in.BoxTexts[4] = "1.7976931348623157E308";
  in.RowTexts[0] = "2.50";
  in.LengthTexts[0] = "5";

  const std::string name = EvaluateNameFormula(text, in);
  ExpectNumberText(name);
  for (int d = 0; d <= 3; ++d) FormatQuantity(name, d);
  ExpectNumberText(EvaluateFormula(text, in, BoxFormulaDivisor));
  MakeDisplayFormula(text, in);
  FormulaParses(text);

  SheetShape shape;
  for (int i = 0; i < BoxCount; i += 2) shape.Boxes[i] = {true, "a" + std::to_string(i + 1) + "=a2*a4"};
  shape.Boxes[4] = {true, std::string(text)};
  shape.RowNumeric[0] = true;
  shape.LengthShown[0] = true;
  CheckNameFormula(text, shape);
  CheckBoxFormula(text);
  CheckBoxReferences(text, shape);
  BoxFormulaType(text);

  const auto results = EvaluateBoxFormulas(shape.Boxes, in);
  (void)results;
  for (const std::string& box : in.BoxTexts) ExpectNumberText(box);
  return 0;
}
}  // namespace Kaltrin
