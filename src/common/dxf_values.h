// How the DXF readers of both programs take a group code and a value: the
// number rules (strict, lenient, whole), the group code line and the
// line-type names. One reading, so that a file means the same to the editor
// and to Kaltrin.
#pragma once

#include <cstdint>
#include <string_view>

namespace CNV {

// The largest magnitude a DXF number may have: what the editor's store
// holds in single precision. A value beyond it (1e308) would become
// infinity there, so the readers take it as they take a value that is no
// number.
constexpr double DxfLargestNumber = 3.4028234663852886e38;

// The value without the blanks and tabs around it.
std::string_view TrimDxfBlanks(std::string_view s);

// A group code line: a 16-bit whole number, blanks around it and a leading
// "+" allowed; false for anything else.
bool ParseDxfGroupCode(std::string_view line, std::int16_t& code);

// Strict: the whole value is a decimal number (blanks around it, a leading
// sign, "." as the decimal point and an exponent allowed; no hexadecimal, no
// "inf" or "nan", nothing beyond DxfLargestNumber). False, leaving `out`
// as it was, for anything else: the reader's read error.
bool DxfStrictNumber(std::string_view value, double& out);

// Lenient: the number the value begins with (blanks ignored, a "D"
// exponent allowed, as the number texts read them); 0 when it begins with
// none or the number lies beyond DxfLargestNumber.
double DxfLenientNumber(std::string_view value);

// Whole: lenient, rounded to the nearest whole number (halves to the even one).
double DxfWholeNumber(std::string_view value);
// Whole, held in the range of a 16-bit field (a flag or a colour number).
std::int16_t DxfWholeInt16(std::string_view value);
// Whole, held in the range of a 32-bit count.
std::int32_t DxfWholeInt32(std::string_view value);

// The line type of a DXF line-type name (compared exactly, upper case): 2
// dashed, 3 dash-dot, 4 dash-dot-dot; 0 for every other name (CONTINUOUS,
// BYLAYER, a name in small letters). No name gives 1.
std::int16_t LineTypeOfName(std::string_view name);

}  // namespace CNV
