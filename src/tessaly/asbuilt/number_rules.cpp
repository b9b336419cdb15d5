/*
 * Holds the arithmetic and the checks for values that are kept as text. Texts are turned into
 * numbers for each calculation and back into text for storing or showing. An empty text means no
 * value, not zero, so the difference, storing and limit rules test for it before any conversion.
 */
#include "tessaly/asbuilt/number_rules.h"

#include <algorithm>
#include <cmath>

#include "common/calsub.h"
#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

double CalcDifference(double design, double measured, bool measuredMinusDesign) {
  const double d = measuredMinusDesign ? measured - design : design - measured;
  // Scaling by 10000 and taking the floor after adding 0.5 rounds to four decimals: 1.23456
  // becomes 1.2346. A scaled 2.5 goes to 3 and a scaled -2.5 to -2, so swapping the sign of the
  // difference can change the last digit of a tie.
  return std::floor(d * 10000 + 0.5) / 10000;
}

std::string DifferenceText(std::string_view design, std::string_view measured, bool measuredMinusDesign) {
  if (design.empty() || measured.empty()) return {};
  return CalSub::GeneralText(
      CalcDifference(CalSub::LeadingNumber(design), CalSub::LeadingNumber(measured), measuredMinusDesign) + 0.0);
}

void RecalcDifferences(ChartData& data, int stationRows, int specRows, bool measuredMinusDesign) {
  for (int s = 0; s < UsedSheets; ++s)
    for (int r = 1; r <= std::min(stationRows, MaxStationRows); ++r) {
      if (data.StationData(s, r, 1).empty()) continue;
      for (int k = 1; k <= std::min(specRows, MaxSpecRows); ++k) {
        const std::string& design = data.StationData(s, r, DesignColumn(k));
        const std::string& measured = data.StationData(s, r, MeasuredColumn(k));
        // Without this test DifferenceText would answer an empty text and wipe the difference
        // already stored.
        if (design.empty() || measured.empty()) continue;
        data.StationData(s, r, DifferenceColumn(k)) = DifferenceText(design, measured, measuredMinusDesign);
      }
    }
}

std::string StoredValueText(std::string_view entry) {
  if (entry.empty()) return {};
  return CalSub::GeneralText(CalSub::LeadingNumber(entry) + 0.0);
}

std::string FormatByDigits(std::string_view text, std::string_view digitFormat) {
  const double v = CalSub::LeadingNumber(text);
  int decimals = 0;
  if (digitFormat == "0.0") decimals = 1;
  else if (digitFormat == "0.00") decimals = 2;
  else if (digitFormat == "0.000") decimals = 3;
  // "12.345" with "0.0" becomes "12.3", and "12" becomes "12.0". A format not matched above leaves
  // decimals at 0 and falls through to the whole number.
  if (decimals > 0) return CalSub::FormatFixed(v, static_cast<std::int16_t>(decimals));
  // Adding 0.0 turns a rounded -0 into 0, as the general text never shows "-0".
  return CalSub::GeneralText(CalSub::RoundDecimal(v, 0) + 0.0);
}

bool BelowLowerLimit(std::string_view entry, std::string_view lowerLimit) {
  if (entry.empty() || lowerLimit.empty()) return false;
  // Strictly below, so an entry equal to the limit is accepted.
  return CalSub::LeadingNumber(entry) < CalSub::LeadingNumber(lowerLimit);
}

namespace {
std::string LimitMessage(std::string_view limit, const char* tail) {
  return CalSub::GeneralText(CalSub::LeadingNumber(limit) + 0.0) + tail;
}
}  // namespace

std::string LowerLimitMessage(std::string_view lowerLimit) { return LimitMessage(lowerLimit, "以上の数値を入力してください。"); }

bool LowerAboveUpper(std::string_view lowerLimit, std::string_view upperLimit) {
  if (lowerLimit.empty() || upperLimit.empty()) return false;
  // Equal limits pass; 5 against 3 is reported, 3 against 3 is not.
  return CalSub::LeadingNumber(lowerLimit) > CalSub::LeadingNumber(upperLimit);
}

std::string UpperLimitMessage(std::string_view upperLimit) { return LimitMessage(upperLimit, "以下の数値を入力してください。"); }

bool NumericKeyPasses(std::string_view boxText, char typed) {
  if (typed >= '0' && typed <= '9') return true;
  if (typed == '.') return boxText.find('.') == std::string_view::npos;
  // A box holding "0" lets the minus through, one holding "12" refuses it.
  if (typed == '-') return CalSub::LeadingNumber(boxText) == 0;
  return false;
}

}  // namespace Dekigata
}  // namespace Tessaly
