/*
 * Translates the sheet's records into the formula module's fixed-size arrays, for its checks and
 * for evaluation, and writes the computed results back into the same boxes.
 */
#include "kaltrin/store/sheet_formulas.h"

#include <algorithm>

namespace Kaltrin {
namespace {

std::array<Formula::BoxFormula, Formula::BoxCount> BoxFormulas(const StructureSheet& sheet) {
  std::array<Formula::BoxFormula, Formula::BoxCount> out;
  const std::size_t n = std::min<std::size_t>(sheet.Boxes.size(), out.size());
  // Entries past the sheet's last box keep their defaults.
  for (std::size_t i = 0; i < n; ++i) out[i] = {sheet.Boxes[i].Used != 0, sheet.Boxes[i].Formula};
  return out;
}

}  // namespace

Formula::SheetShape FormulaShape(const StructureSheet& sheet) {
  Formula::SheetShape s;
  s.Boxes = BoxFormulas(sheet);
  for (std::size_t k = 0; k < s.RowNumeric.size() && k < sheet.Names.size(); ++k)
    s.RowNumeric[k] = sheet.Names[k].IsNumeric == 1;
  for (std::size_t k = 0; k < s.LengthShown.size() && k < sheet.Lengths.size(); ++k)
    s.LengthShown[k] = sheet.Lengths[k].Shown == 1;
  return s;
}

void EvaluateBoxFormulas(StructureSheet& sheet, Formula::FormulaInputs& inputs) {
  const auto results = Formula::EvaluateBoxFormulas(BoxFormulas(sheet), inputs);
  for (std::size_t i = 0; i < sheet.Boxes.size() && i < results.size(); ++i) {
    sheet.Boxes[i].Result = results[i].value_or(0);
    // Without a result the box keeps its Value: a typed 2.5 stays, while Result above becomes 0.
    if (results[i]) sheet.Boxes[i].Value = *results[i];
  }
}
}  // namespace Kaltrin
