// Cell values and their texts.
#include "spreadsheet/cell_value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

namespace spreadsheet {

namespace {
constexpr std::array<std::string_view, 7> kErrorTexts = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};

// The fewest significant digits that read back as n: none fewer do, so
// the search for the rounded form that does starts there. (The shortest
// text is also the one of fewest digits: a double whose readings span two
// decimal exponents reads back from the power of ten between them.)
int FewestDigits(double n) {
  char buf[40];
  const auto end = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific).ptr;
  int digits = 0;
  for (const char* p = buf; p < end && *p != 'e'; ++p) digits += *p >= '0' && *p <= '9';
  return std::max(1, digits);
}

// n as printf's %.*g writes it in the C locale, ended by a 0.
char* General(char (&buf)[40], double n, int digits) {
  char* end = std::to_chars(buf, buf + sizeof buf - 1, n, std::chars_format::general, digits).ptr;
  *end = 0;
  return end;
}

bool ReadsBack(const char* text, const char* end, double n) {
  double back = 0;
  if (std::from_chars(text, end, back).ec == std::errc{}) return back == n;
  return std::strtod(text, nullptr) == n;
}

std::string Shortest(double n, int maxDigits) {
  char buf[40];
  char* end = buf;
  for (int digits = std::min(FewestDigits(n), maxDigits); digits <= maxDigits; ++digits) {
    end = General(buf, n, digits);
    if (digits == maxDigits || ReadsBack(buf, end, n)) break;
  }
  // Few digits must not push a whole number such as 3000 into exponent form.
  int exponent = 0;
  if (const char* e = std::strchr(buf, 'e')) exponent = std::atoi(e + 1);
  if (exponent > 0 && exponent < maxDigits) end = General(buf, n, exponent + 1);
  std::string s(buf, end);
  // "1E+20" the way spreadsheets write exponents, without padded zeros;
  // "INF" and "NAN" in capitals as printf's %G gives them.
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  const size_t e = s.find('E');
  if (e != std::string::npos) {
    size_t d = e + 2;
    while (d + 1 < s.size() && s[d] == '0') s.erase(d, 1);
  }
  return s;
}
}  // namespace

std::string_view ErrorText(ErrorValue e) { return kErrorTexts[static_cast<int>(e)]; }

std::optional<ErrorValue> ErrorFromText(std::string_view text) {
  for (size_t i = 0; i < kErrorTexts.size(); ++i)
    if (text == kErrorTexts[i]) return static_cast<ErrorValue>(i);
  return std::nullopt;
}

bool Value::operator==(const Value& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case Kind::Empty: return true;
    case Kind::Number:
    case Kind::Bool: return number == o.number;
    case Kind::Text: return text == o.text;
    case Kind::Error: return error == o.error;
  }
  return false;
}

std::string NumberText(double n) {
  if (n == 0) return "0";
  return Shortest(n, 17);
}

std::string ValueText(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Empty: return {};
    case Value::Kind::Number: return v.number == 0 ? "0" : Shortest(v.number, 15);
    case Value::Kind::Text: return v.text;
    case Value::Kind::Bool: return v.number != 0 ? "TRUE" : "FALSE";
    case Value::Kind::Error: return std::string(ErrorText(v.error));
  }
  return {};
}

}  // namespace spreadsheet
