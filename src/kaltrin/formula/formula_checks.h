// The checks a formula passes before the sheet registers it, with the
// warnings the sheet shows (titled FormulaErrorTitle) when it does not.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kaltrin/formula/formula.h"

namespace Kaltrin {
namespace Formula {

inline constexpr const char* FormulaErrorTitle = "計算式エラー";

// What the checks look at in the sheet.
struct SheetShape {
  std::array<BoxFormula, BoxCount> Boxes;  // placed, stored formula
  std::array<bool, RowCount> RowNumeric{};
  std::array<bool, LengthCount> LengthShown{};
};

// Each gives "" when the formula may be registered, else the warning.
// A name formula as edited (outer blanks are dropped here).
std::string CheckNameFormula(std::string_view formula, const SheetShape& sheet);
// A box formula as the sheet stores it, blanks kept: the character rules
// look past them, and operands they split are refused as never evaluable.
std::string CheckBoxFormula(std::string_view formula);
// A box formula without blanks: a calculation box may not be one that
// another placed calculation box reads. Runs before CheckBoxFormula.
std::string CheckBoxReferences(std::string_view formula, const SheetShape& sheet);

}  // namespace Formula
}  // namespace Kaltrin
