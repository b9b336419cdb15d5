// Number texts: fixed and trimmed decimals with halves to even, the general
// number form, and the splitting of comma-separated number texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace CalSub {

// Rounds to n decimals; an exact half goes to the even neighbour. Whether a
// value is an exact half is judged on its shortest decimal text in its own
// precision (the digits that read back as the same double or float), so
// 2.675 with 2 decimals gives 2.68 although its binary value lies a little
// below the half. A negative n leaves the value as it is.
double RoundDecimal(double value, int n);
float RoundDecimal(float value, int n);

// Exactly n decimals (0 to 4), every integer digit, "-" for negative values;
// "" for a count outside 0 to 4 or a value that is not finite.
std::string FormatFixed(double value, std::int16_t n);

// Replaces value by its rounded value and answers it with at least one
// (n >= 1) and at most n decimals, trailing zeros beyond the first dropped;
// "" for a count outside 0 to 4 (a negative count leaves the value alone).
std::string FormatTrimmed(double& value, std::int16_t n);

// The general text of a number: up to 15 significant digits (7 for a float),
// no trailing zeros, a zero before the decimal point.
std::string GeneralText(double value);
std::string GeneralText(float value);

// The number at the start of a text, blanks anywhere ignored, "." as the
// decimal point, an exponent allowed; 0 when the text does not begin with one.
double LeadingNumber(std::string_view text);
// False when the number at the start of the text is too large for a double
// (3e400); a text without a number, or one too small (which reads 0), fits.
bool LeadingNumberFits(std::string_view text);

struct FourValues {
  float First = 0, Second = 0, Third = 0, Fourth = 0;
};

// Fill the values from the first two (four) comma-separated pieces; an empty
// text, and values without a piece, keep what they held.
void SplitPair(std::string_view text, float& first, float& second);
void SplitFour(std::string_view text, FourValues& values);

}  // namespace CalSub
