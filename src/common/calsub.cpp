/*
 * Rounds, prints and reads numbers through their decimal digits instead of their binary value. On
 * the way out, ShortestDigits splits a finite value into digits and exponent, RoundDigits shortens
 * them, and then FixedText prints them or ParseDigits turns them back into a number. On the way
 * in, LeadingNumberText copies a cleaned number from the text and from_chars parses it; the split
 * functions do this for each piece they use. The functions share no state, so they may be called
 * in any order.
 */
#include "common/calsub.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace CalSub {
namespace {

// A finite value as decimal digits: value = d[0].d[1]d[2]... x 10^exp.
struct Digits {
  bool negative = false;
  std::string d;
  int exp = 0;
};

template <typename T>
Digits ShortestDigits(T value) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
  Digits x;
  if (!s.empty() && s.front() == '-') {
    x.negative = true;
    s.remove_prefix(1);
  }
  std::size_t e = s.find('e');
  for (char c : s.substr(0, e))
    if (c != '.') x.d += c;
  std::string_view ex = s.substr(e + 1);
  // from_chars refuses a leading plus sign, which to_chars writes before exponents that are not
  // negative.
  if (!ex.empty() && ex.front() == '+') ex.remove_prefix(1);
  std::from_chars(ex.data(), ex.data() + ex.size(), x.exp);
  return x;
}

bool IsZero(const Digits& x) { return x.d.find_first_not_of('0') == std::string::npos; }

// Rounds to n decimals (n >= 0) with an exact half to the even neighbour.
void RoundDigits(Digits& x, int n) {
  // For 2.675 and n = 2 this is 0 + 2 + 1 = 3: "267" stays, the cut digit is an exact half, and
  // the odd 7 rounds up to give 2.68.
  const long keep = static_cast<long>(x.exp) + n + 1;  // digits that stay
  if (keep >= static_cast<long>(x.d.size())) return;
  // The first digit lies at least two places below the last kept one, as in 0.004 with n = 1, so
  // the result is zero. With keep at 0 the value can still round up: 0.06 becomes 0.1.
  if (keep < 0) {
    x.d = "0";
    x.exp = 0;
    x.negative = false;
    return;
  }
  const std::size_t k = static_cast<std::size_t>(keep);
  const char first = x.d[k];
  const bool moreAfter = x.d.find_first_not_of('0', k + 1) != std::string::npos;
  const bool lastOdd = k > 0 && (x.d[k - 1] - '0') % 2 == 1;
  const bool up = first > '5' || (first == '5' && (moreAfter || lastOdd));
  std::string kept = x.d.substr(0, k);
  if (up) {
    std::size_t i = kept.size();
    // The carry runs leftwards through nines. 9.96 with n = 1 keeps "99", which turns to "00",
    // gains a leading 1 and raises exp to 1, giving 10.0.
    for (;;) {
      if (i == 0) {
        kept.insert(kept.begin(), '1');
        ++x.exp;
        break;
      }
      --i;
      if (kept[i] == '9') {
        kept[i] = '0';
      } else {
        ++kept[i];
        break;
      }
    }
  }
  if (kept.empty()) kept = "0";
  x.d = kept;
  if (IsZero(x)) {
    x.d = "0";
    x.exp = 0;
    x.negative = false;
  }
}

// Positions outside the stored digits read as zero. This supplies the closing zeros of 1500 (d
// "15", exp 3) and the zeros after the point in 0.05 (d "5", exp -2).
char DigitAt(const Digits& x, long index) {
  return index >= 0 && index < static_cast<long>(x.d.size()) ? x.d[static_cast<std::size_t>(index)] : '0';
}

std::string FixedText(const Digits& x, int n) {
  std::string out;
  if (x.negative && !IsZero(x)) out += '-';
  if (x.exp < 0) {
    out += '0';
  } else {
    for (long k = x.exp; k >= 0; --k) out += DigitAt(x, x.exp - k);
  }
  if (n > 0) {
    out += '.';
    for (int j = 1; j <= n; ++j) out += DigitAt(x, static_cast<long>(x.exp) + j);
  }
  return out;
}

// Parsing in T itself gives the nearest float or double to the rounded decimal, without a second
// rounding through another type.
template <typename T>
T ParseDigits(const Digits& x) {
  std::string s = x.negative ? "-" : "";
  s += x.d[0];
  if (x.d.size() > 1) s += "." + x.d.substr(1);
  s += "e" + std::to_string(x.exp);
  T v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

template <typename T>
T RoundAny(T value, int n) {
  if (n < 0 || !std::isfinite(value)) return value;
  Digits x = ShortestDigits(value);
  RoundDigits(x, n);
  return ParseDigits<T>(x) + T(0);  // + 0 turns -0 into 0
}

std::string GeneralWith(double value, int digits) {
  // Answering zero here also keeps the sign of a negative zero out of the text.
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, value);
  return buf;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Values beyond the float range become 0, since converting them would be undefined; NaN fails the
// comparison and becomes 0 too.
float ToSingle(double v) {
  return std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : 0.0f;
}

// Pieces cut at each comma; the end of the text closes the last piece, so a
// closing comma adds no empty piece.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      out.push_back(text.substr(start));
      break;
    }
    // Two commas in a row give an empty piece, which later reads as 0 and overwrites its slot,
    // unlike a missing piece.
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

double RoundDecimal(double value, int n) { return RoundAny(value, n); }
float RoundDecimal(float value, int n) { return RoundAny(value, n); }

std::string FormatFixed(double value, std::int16_t n) {
  if (n < 0 || n > 4 || !std::isfinite(value)) return std::string();
  Digits x = ShortestDigits(value);
  RoundDigits(x, n);
  return FixedText(x, n);
}

std::string FormatTrimmed(double& value, std::int16_t n) {
  if (n < 0 || !std::isfinite(value)) return std::string();
  Digits x = ShortestDigits(value);
  RoundDigits(x, n);
  // The value is replaced before the upper limit of n is tested, so n = 5 still rounds it although
  // the text comes back empty.
  value = ParseDigits<double>(x) + 0.0;
  if (n > 4) return std::string();
  std::string text = FixedText(x, n);
  if (n > 0) {
    std::size_t dot = text.find('.');
    std::size_t last = text.find_last_not_of('0');
    // The larger index keeps one decimal: "2.500" is cut to "2.5", while in "2.000" the last
    // character other than 0 is the point itself and "2.0" remains.
    text.resize(std::max(last, dot + 1) + 1);
  }
  return text;
}

std::string GeneralText(double value) { return GeneralWith(value, 15); }
std::string GeneralText(float value) { return GeneralWith(value, 7); }

namespace {

// The number at the start of a text as from_chars reads it; empty for none.
std::string LeadingNumberText(std::string_view text) {
  // Blanks go first, so "1 2" reads as 12.
  std::string s;
  for (char c : text)
    if (!IsBlank(c)) s += c;
  std::size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') num += '-';
    ++i;
  }
  bool anyDigit = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    num += s[i++];
    anyDigit = true;
  }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      num += s[i++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return {};
  // D counts as an exponent letter and is rewritten as e. Without digits behind it the exponent is
  // dropped, so "12e" reads as 12.
  if (i < s.size() && std::string_view("eEdD").find(s[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    bool expDigit = false;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
      ex += s[j++];
      expDigit = true;
    }
    if (expDigit) num += ex;
  }
  return num;
}

}  // namespace

double LeadingNumber(std::string_view text) {
  const std::string num = LeadingNumberText(text);
  if (num.empty()) return 0;
  double v = 0;
  auto res = std::from_chars(num.data(), num.data() + num.size(), v);
  // Too large and too small numbers both end here as 0.
  if (res.ec != std::errc()) return 0;
  return v + 0.0;
}

bool LeadingNumberFits(std::string_view text) {
  const std::string num = LeadingNumberText(text);
  double v = 0;
  // from_chars reports the same error for too large and too small, so the rest finds the power of
  // ten of the first significant digit. 3e400 has place 0 and exponent 400 and does not fit;
  // 1e-400 gives -400 and does.
  if (num.empty() || std::from_chars(num.data(), num.data() + num.size(), v).ec != std::errc::result_out_of_range)
    return true;
  // Out of range either way: too large when the first significant digit
  // stands at or above the ones place once the exponent is applied.
  long place = 0;
  std::size_t k = num[0] == '-' ? 1 : 0;
  const std::size_t point = num.find('.'), e = num.find('e');
  const std::size_t mantissaEnd = e == std::string::npos ? num.size() : e;
  const std::size_t intEnd = point == std::string::npos ? mantissaEnd : point;
  while (k < intEnd && num[k] == '0') ++k;
  if (k < intEnd) {
    place = long(intEnd - k) - 1;
  } else {
    std::size_t f = intEnd + 1;
    while (f < mantissaEnd && num[f] == '0') ++f;
    // The first significant digit is behind the point: in 0.001 it is three places along, so place
    // is -3.
    place = -long(f - intEnd);
  }
  long exponent = 0;
  if (e != std::string::npos) {
    std::size_t d = e + 1;
    const bool negative = d < num.size() && num[d] == '-';
    if (d < num.size() && (num[d] == '-' || num[d] == '+')) ++d;
    // Stopping once the exponent reaches 100000 keeps a long run of digits from overflowing it.
    for (; d < num.size() && exponent < 100000; ++d) exponent = exponent * 10 + (num[d] - '0');
    if (negative) exponent = -exponent;
  }
  return place + exponent < 0;
}

void SplitPair(std::string_view text, float& first, float& second) {
  std::vector<std::string_view> p = Pieces(text);
  if (p.size() > 0) first = ToSingle(LeadingNumber(p[0]));
  if (p.size() > 1) second = ToSingle(LeadingNumber(p[1]));
}

void SplitFour(std::string_view text, FourValues& values) {
  std::vector<std::string_view> p = Pieces(text);
  float* slots[4] = {&values.First, &values.Second, &values.Third, &values.Fourth};
  // Pieces after the fourth are ignored.
  for (std::size_t k = 0; k < 4 && k < p.size(); ++k) *slots[k] = ToSingle(LeadingNumber(p[k]));
}

}  // namespace CalSub
