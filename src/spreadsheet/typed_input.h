// A value set on a cell the way typing it would store it: "=" starts a
// formula, a leading "'" keeps the rest as text, a text that reads wholly
// as a number becomes that number, "" clears the cell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "spreadsheet/cell_value.h"

namespace spreadsheet {

struct TypedInput {
  enum class Kind { Clear, Number, Text, QuotedText, Formula, Bool, Error };
  Kind kind = Kind::Clear;
  double number = 0;
  std::string text;  // the text, or the formula without its "="
  ErrorValue error = ErrorValue::NA;
};

TypedInput ParseTypedInput(std::string_view typed);

// The number a whole text reads as: blanks around it, a sign, digits with
// an optional "," grouping, a decimal point, an exponent, a closing "%";
// full-width digits and signs count as their ASCII forms.
std::optional<double> ReadWholeNumber(std::string_view text);

}  // namespace spreadsheet
