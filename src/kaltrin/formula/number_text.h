// The number texts of the quantity sheet: the lenient reading of a text,
// the general 15-digit text of a value and the quantity at the sheet's decimals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Kaltrin {
namespace Formula {

// The number at the start of the text (blanks skipped, a sign, digits with
// one ".", an exponent); 0 when the text does not start with one.
double ReadNumber(std::string_view text);

// The value as the formulas write it back: 15 significant digits, no
// trailing zeros, exponent form below 1E-4 and from 1E+15 on.
std::string NumberText(double value);

// The value rounded to 15 significant digits, as reading its number text
// back gives it; nullopt for a value that is not finite before or after.
std::optional<double> RoundSignificant(double value);

// The value of the text rounded half to even to 0..3 decimals with exactly
// that many decimals ("0" to "0.000"); "" for other decimals.
std::string FormatQuantity(std::string_view text, int decimals);

}  // namespace Formula
}  // namespace Kaltrin
