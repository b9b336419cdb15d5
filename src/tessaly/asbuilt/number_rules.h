// The as-built number rules: the difference of design and measured value,
// the stored text of an entry, the digit format of the station grid, the
// limit tests with their messages and the numeric key filter.
#pragma once

#include <string>
#include <string_view>

namespace Tessaly {
namespace Dekigata {

// Design minus measured, or measured minus design when asked; halves of the
// fourth decimal go up (towards positive infinity).
double CalcDifference(double design, double measured, bool measuredMinusDesign);

// The difference text of two entry texts: empty when either is empty.
std::string DifferenceText(std::string_view design, std::string_view measured, bool measuredMinusDesign);

struct ChartData;

// A changed calculation method: on sheets 0-7, stations 1 to stationRows
// with a name, specs 1 to specRows with both values get their difference
// anew; a value with one side missing keeps what it holds.
void RecalcDifferences(ChartData& data, int stationRows, int specRows, bool measuredMinusDesign);

// An entry as the arrays keep it: the general text of its number, empty
// for an empty box.
std::string StoredValueText(std::string_view entry);

// The station grid's text of a value: "0.0", "0.00", "0.000" give exactly
// that many decimals, "0" and anything else a whole number; halves to even.
std::string FormatByDigits(std::string_view text, std::string_view digitFormat);

// True when a non-empty entry lies below a non-empty lower limit.
bool BelowLowerLimit(std::string_view entry, std::string_view lowerLimit);
// "<lower limit> 以上の数値を入力してください。" with the limit's general text.
std::string LowerLimitMessage(std::string_view lowerLimit);

// The design-value editor's test of a lower limit against the upper one: both given
// and the lower above; its message "<upper> 以下の数値を入力してください。".
bool LowerAboveUpper(std::string_view lowerLimit, std::string_view upperLimit);
std::string UpperLimitMessage(std::string_view upperLimit);

// The numeric boxes' key filter for a typed character (Backspace passes
// before it): digits; "." while the box holds none; "-" while the box's
// number is 0.
bool NumericKeyPasses(std::string_view boxText, char typed);

}  // namespace Dekigata
}  // namespace Tessaly
