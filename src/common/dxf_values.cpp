/*
 * Turns the text of DXF lines into numbers, group codes and line types. A value is trimmed and
 * tried as one plain decimal number; the strict reader fails if that does not work, while the
 * lenient one falls back to the number the text begins with. The whole-number readers build on the
 * lenient one, rounding first and clamping last. Nothing here keeps state, so the calls may come
 * in any order.
 */
#include "common/dxf_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "common/calsub.h"

namespace CNV {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// False for infinity and also for NaN, since a comparison with NaN is false.
bool Storable(double v) { return std::fabs(v) <= DxfLargestNumber; }

// The value as one plain decimal number, or false. from_chars would also
// take "inf" and "nan", so the first character must start a number.
bool PlainNumber(std::string_view v, double& out) {
  // from_chars takes a leading "-" but no "+", so the plus is removed here. A second sign is then
  // refused: "+-5" fails, "-.5" passes.
  const bool plus = !v.empty() && v.front() == '+';
  if (plus) v.remove_prefix(1);
  if (v.empty()) return false;
  const std::size_t first = !plus && v.front() == '-' ? 1 : 0;
  if (first >= v.size() || !(IsDigit(v[first]) || v[first] == '.')) return false;
  double d = 0;
  const auto res = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::general);
  // The number must use up the whole text: "12abc" stops at the "a" and fails.
  if (res.ec != std::errc() || res.ptr != v.data() + v.size()) return false;
  out = d + 0.0;  // no negative zero
  return true;
}

template <class Int>
Int Clamped(double v) {
  // The clamp comes before the cast because casting a double outside the target's range is
  // undefined: 40000 becomes 32767 for 16 bits.
  return static_cast<Int>(
      std::clamp(v, double(std::numeric_limits<Int>::min()), double(std::numeric_limits<Int>::max())));
}

}  // namespace

std::string_view TrimDxfBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseDxfGroupCode(std::string_view line, std::int16_t& code) {
  // Read by hand: every pair has a code line, and most are a few digits.
  const char* p = line.data();
  const char* end = p + line.size();
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  if (p == end) return false;
  std::int32_t n = 0;
  for (; p < end; ++p) {
    if (!IsDigit(*p)) return false;
    n = n * 10 + (*p - '0');
    // Stops long before n could overflow 32 bits; leading zeros still pass, so "000005" gives 5.
    if (n > 99999) return false;
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max()) return false;
  code = static_cast<std::int16_t>(n);
  return true;
}

bool DxfStrictNumber(std::string_view value, double& out) {
  double d = 0;
  if (!PlainNumber(TrimDxfBlanks(value), d) || !Storable(d)) return false;
  out = d;
  return true;
}

double DxfLenientNumber(std::string_view value) {
  // Most values are plain numbers: only the others go the long way.
  double d = 0;
  // The fallback gets the untrimmed value.
  if (!PlainNumber(TrimDxfBlanks(value), d)) d = CalSub::LeadingNumber(value);
  return Storable(d) ? d : 0;
}

// Rounding -0.4 gives negative zero; adding 0.0 makes it plain zero.
double DxfWholeNumber(std::string_view value) { return std::nearbyint(DxfLenientNumber(value)) + 0.0; }

std::int16_t DxfWholeInt16(std::string_view value) { return Clamped<std::int16_t>(DxfWholeNumber(value)); }

std::int32_t DxfWholeInt32(std::string_view value) { return Clamped<std::int32_t>(DxfWholeNumber(value)); }

std::int16_t LineTypeOfName(std::string_view name) {
  static constexpr std::pair<std::string_view, std::int16_t> kNames[] = {
      {"DASHED", 2},         {"DASHED2", 2},        {"DASHEDX2", 2},       {"DOT", 2},
      {"DOT2", 2},           {"DOTX2", 2},          {"HIDDEN", 2},         {"HIDDEN2", 2},
      {"HIDDENX2", 2},       {"ACAD_ISO02W100", 2}, {"ACAD_ISO03W100", 2}, {"ACAD_ISO07W100", 2},
      {"BORDER", 3},         {"BORDER2", 3},        {"BORDERX2", 3},       {"CENTER", 3},
      {"CENTER2", 3},        {"CENTERX2", 3},       {"DASHDOT", 3},        {"DASHDOT2", 3},
      {"DASHDOTX2", 3},      {"ACAD_ISO04W100", 3}, {"ACAD_ISO08W100", 3}, {"ACAD_ISO102W100", 3},
      {"DIVIDE", 4},         {"DIVIDE2", 4},        {"DIVIDEX2", 4},       {"PHANTOM", 4},
      {"PHANTOM2", 4},       {"PHANTOMX2", 4},      {"ACAD_ISO05W100", 4}, {"ACAD_ISO06W100", 4},
      {"ACAD_ISO09W100", 4}, {"ACAD_ISO11W100", 4}, {"ACAD_ISO12W100", 4}, {"ACAD_ISO13W100", 4},
      {"ACAD_ISO14W100", 4}, {"ACAD_ISO15W100", 4}};
  for (const auto& [n, t] : kNames)
    if (n == name) return t;
  return 0;
}

}  // namespace CNV
