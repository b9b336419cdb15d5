// The sheet model as the formula language sees it: the shape its checks
// look at and the recomputation of the boxes written back into the records.
#pragma once

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/formula_checks.h"
#include "kaltrin/store/structure_file.h"

namespace Kaltrin {
// Placed boxes (Used) with their formulas, rows that take a number, shown lengths.
Formula::SheetShape FormulaShape(const StructureSheet& sheet);

// Recomputes the placed boxes with a formula over the texts in inputs (the
// box inputs as shown; the computed ones are rewritten there). Every box's
// Result is set, 0 where no formula is in effect; a computed box's Value
// becomes its Result.
void EvaluateBoxFormulas(StructureSheet& sheet, Formula::FormulaInputs& inputs);
}  // namespace Kaltrin
