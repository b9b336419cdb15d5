// Typing semantics of a cell value.
#include "spreadsheet/typed_input.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace spreadsheet {

namespace {

// Full-width digits, signs, point and blank (U+FF10.., U+FF0B, U+FF0D,
// U+FF0E, U+3000) to ASCII; everything else as it stands.
std::string NarrowNumberChars(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    const auto b = static_cast<unsigned char>(t[i]);
    // EF BC opens the UTF-8 form of these characters and the third byte tells them apart: EF BC 95
    // is a full-width 5. The step of 2 and the loop's own ++i pass all three bytes.
    if (b == 0xEF && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0xBC) {
      const auto c = static_cast<unsigned char>(t[i + 2]);
      if (c >= 0x90 && c <= 0x99) { out += char('0' + (c - 0x90)); i += 2; continue; }
      if (c == 0x8B) { out += '+'; i += 2; continue; }
      if (c == 0x8D) { out += '-'; i += 2; continue; }
      if (c == 0x8E) { out += '.'; i += 2; continue; }
      if (c == 0x8C) { out += ','; i += 2; continue; }
      if (c == 0x85) { out += '%'; i += 2; continue; }
    }
    // E3 80 80 is the wide blank U+3000; as an ordinary blank it is trimmed at the ends.
    if (b == 0xE3 && i + 2 < t.size() && static_cast<unsigned char>(t[i + 1]) == 0x80 &&
        static_cast<unsigned char>(t[i + 2]) == 0x80) {
      out += ' ';
      i += 2;
      continue;
    }
    out += t[i];
  }
  return out;
}

}  // namespace

std::optional<double> ReadWholeNumber(std::string_view text) {
  std::string t = NarrowNumberChars(text);
  size_t b = 0, e = t.size();
  while (b < e && t[b] == ' ') ++b;
  while (e > b && t[e - 1] == ' ') --e;
  t = t.substr(b, e - b);
  if (t.empty()) return std::nullopt;
  bool percent = false;
  // Only a "%" right after the number counts: "50%" gives 0.5, but "50 %" leaves a blank over and
  // stays text.
  if (t.back() == '%') {
    percent = true;
    t.pop_back();
  }
  std::string plain;
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) plain += t[i++];
  // Digits with optional thousands groups: a "," must be followed by three digits.
  size_t intDigits = 0;
  bool grouped = false;
  while (i < t.size()) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      plain += t[i++];
      ++intDigits;
    } else if (t[i] == ',' && intDigits > 0 && i + 3 < t.size() &&
               std::isdigit(static_cast<unsigned char>(t[i + 1])) && std::isdigit(static_cast<unsigned char>(t[i + 2])) &&
               std::isdigit(static_cast<unsigned char>(t[i + 3])) &&
               (i + 4 == t.size() || !std::isdigit(static_cast<unsigned char>(t[i + 4])))) {
      // In "1,234" the comma is dropped; "12,34" and "1,2345" stop the loop at the comma and fail
      // the check for leftovers below.
      grouped = true;
      ++i;
    } else {
      break;
    }
  }
  size_t fracDigits = 0;
  if (i < t.size() && t[i] == '.') {
    plain += t[i++];
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
      plain += t[i++];
      ++fracDigits;
    }
  }
  // Digits on one side of the point are enough, so ".5" and "5." are numbers while "+" and "." are
  // not.
  if (intDigits + fracDigits == 0) return std::nullopt;
  // A grouped number takes no exponent: "1,000e3" is refused as a whole.
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E') && !grouped) {
    std::string exp = "e";
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) exp += t[j++];
    const size_t digits = j;
    while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) exp += t[j++];
    // "1e" and "1e+" have no exponent digits and remain text.
    if (j == digits) return std::nullopt;
    plain += exp;
    i = j;
  }
  // Anything left over, as in "12 kg", makes the whole text no number.
  if (i != t.size()) return std::nullopt;
  char* end = nullptr;
  double n = std::strtod(plain.c_str(), &end);
  // A number no double holds ("1e400") stays the text it was.
  if (end != plain.c_str() + plain.size() || !std::isfinite(n)) return std::nullopt;
  if (percent) n /= 100;
  return n;
}

TypedInput ParseTypedInput(std::string_view typed) {
  TypedInput in;
  if (typed.empty()) return in;
  // A lone "=" is no formula; it passes the later checks and ends as text.
  if (typed.front() == '=' && typed.size() > 1) {
    in.kind = TypedInput::Kind::Formula;
    in.text = std::string(typed.substr(1));
    return in;
  }
  if (typed.front() == '\'') {
    in.kind = TypedInput::Kind::QuotedText;
    in.text = std::string(typed.substr(1));
    return in;
  }
  // Tried on the text as typed, after the two markers, so "'12" remains text.
  if (const auto n = ReadWholeNumber(typed)) {
    in.kind = TypedInput::Kind::Number;
    in.number = *n;
    return in;
  }
  std::string upper;
  for (char ch : typed) upper += char(std::toupper(static_cast<unsigned char>(ch)));
  if (upper == "TRUE" || upper == "FALSE") {
    in.kind = TypedInput::Kind::Bool;
    // Stored as 1 for TRUE and 0 for FALSE, whatever the case typed.
    in.number = upper == "TRUE";
    return in;
  }
  if (const auto e = ErrorFromText(upper)) {
    in.kind = TypedInput::Kind::Error;
    in.error = *e;
    return in;
  }
  in.kind = TypedInput::Kind::Text;
  // The text is kept exactly as typed, with its blanks and full-width characters; narrowing and
  // upper case served only the tests.
  in.text = std::string(typed);
  return in;
}

}  // namespace spreadsheet
