// Built-in number formats and number display.
#include "spreadsheet/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace spreadsheet {

namespace {

// Turns a number and a format code into the text a cell shows, looks up built-in codes and ids in
// one constant table, and measures text width. FormatNumber cuts the code into sections, picks one
// by the sign of the number and passes it to Section, while an empty or "General" code goes
// straight to General. Nothing here keeps state between calls.
struct Builtin {
  int id;
  const char* code;
};
constexpr Builtin kBuiltins[] = {
    {0, "General"},  {1, "0"},           {2, "0.00"},      {3, "#,##0"},          {4, "#,##0.00"},
    {9, "0%"},       {10, "0.00%"},      {11, "0.00E+00"}, {12, "# ?/?"},         {13, "# ?\?/?\?"},
    {14, "mm-dd-yy"}, {15, "d-mmm-yy"},  {16, "d-mmm"},    {17, "mmm-yy"},        {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},  {22, "m/d/yy h:mm"},   {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"}, {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},   {46, "[h]:mm:ss"},  {47, "mmss.0"},   {48, "##0.0E+0"},      {49, "@"},
};

// Quotes and backslashes stay in the pieces because Section interprets them again. An empty code
// gives one empty section, and "0;;" gives three, the last two empty.
std::vector<std::string> Sections(std::string_view code) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char ch = code[i];
    if (ch == '"') quoted = !quoted;
    // Takes the escaped character along with its backslash, so that "\;" does not split the code
    // and an escaped quote does not open a string.
    if (ch == '\\' && i + 1 < code.size() && !quoted) {
      out.back() += ch;
      out.back() += code[++i];
      continue;
    }
    if (ch == ';' && !quoted) {
      out.emplace_back();
      continue;
    }
    out.back() += ch;
  }
  return out;
}

// Gives up significant digits, from ten down, until the text fits 11 characters: 1234567890123
// stops at six digits as "1.23457E+12".
std::string General(double n) {
  char buf[40];
  for (int digits = 10; digits >= 1; --digits) {
    std::snprintf(buf, sizeof buf, "%.*G", digits, n);
    if (std::string_view(buf).size() <= 11) break;
  }
  return buf;
}

// Works in two passes, since a percent sign or decimals late in the section change the digits
// written at its start. The digits come from the magnitude; the minus sign is left to
// FormatNumber.
std::string Section(double n, const std::string& s) {
  // The placeholders: digits before and after the point, grouping, percent.
  int intZeros = 0, decimals = 0;
  bool point = false, group = false, percent = false, digits = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '"') {
      while (++i < s.size() && s[i] != '"') {}
      continue;
    }
    if (ch == '\\') { ++i; continue; }
    if (ch == '[') {
      while (i < s.size() && s[i] != ']') ++i;
      continue;
    }
    if (ch == '0' || ch == '#' || ch == '?') {
      digits = true;
      if (point) ++decimals;
      else if (ch == '0') ++intZeros;
    } else if (ch == '.') point = true;
    else if (ch == ',' && digits && !point) group = true;
    else if (ch == '%') percent = true;
  }
  if (percent) n *= 100;
  std::string number;
  if (digits) {
    // The largest double has 309 digits before the point, which leaves room for 89 decimals;
    // snprintf cuts off what goes beyond.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(n));
    number = buf;
    std::string intPart = number.substr(0, number.find('.'));
    std::string frac = point && decimals ? number.substr(number.find('.')) : std::string(point ? "." : "");
    // Without a 0 placeholder a zero integer part disappears: 0.5 under "#.00" becomes ".50".
    if (intPart == "0" && intZeros == 0) intPart.clear();
    while (int(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
    // Runs after the zero padding, so padded zeros are grouped too: 12 under "0,000" is padded to
    // "0012" and becomes "0,012".
    if (group)
      for (int k = int(intPart.size()) - 3; k > 0; k -= 3) intPart.insert(size_t(k), ",");
    number = intPart + frac;
  }
  // Literals around the digits, the digits written where the first placeholder stands.
  std::string out;
  bool placed = false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char ch = s[i];
    if (ch == '"') {
      while (++i < s.size() && s[i] != '"') out += s[i];
      continue;
    }
    if (ch == '\\' && i + 1 < s.size()) { out += s[++i]; continue; }
    if (ch == '[') {
      while (i < s.size() && s[i] != ']') ++i;
      continue;
    }
    // An underscore reserves the width of the next character, shown here as one space; a star and
    // its fill character are dropped.
    if (ch == '_' && i + 1 < s.size()) { ++i; out += ' '; continue; }
    if (ch == '*' && i + 1 < s.size()) { ++i; continue; }
    if (ch == '0' || ch == '#' || ch == '?' || ch == '.' || (ch == ',' && digits)) {
      if (!placed) out += number;
      placed = true;
      continue;
    }
    if (ch == '@') { out += General(n); continue; }
    out += ch;
  }
  return out;
}

}  // namespace

std::optional<int> BuiltinFormatId(std::string_view code) {
  for (const auto& b : kBuiltins)
    if (code == b.code) return b.id;
  return std::nullopt;
}

std::string BuiltinFormatCode(int id) {
  for (const auto& b : kBuiltins)
    if (id == b.id) return b.code;
  return {};
}

std::string FormatNumber(double n, std::string_view code) {
  if (code.empty() || code == "General") return General(n);
  const auto sections = Sections(code);
  if (sections.size() >= 3 && n == 0) return Section(0, sections[2]);
  // The negative section brings its own sign, so it gets the magnitude: -5 under "0;(0)" gives
  // "(5)". With a single section the minus goes before the literals, as in "-$5".
  if (sections.size() >= 2 && n < 0) return Section(-n, sections[1]);
  std::string s = Section(n, sections[0]);
  if (n < 0) s.insert(s.begin(), '-');
  return s;
}

// The lead byte gives the length of each UTF-8 sequence. The bytes E3 81 82 decode to U+3042 and
// count 2, while "A" counts 1.
int TextWidth(std::string_view t) {
  int width = 0;
  for (size_t i = 0; i < t.size();) {
    const auto b = static_cast<unsigned char>(t[i]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    unsigned cp = b;
    if (len == 2 && i + 1 < t.size()) cp = ((b & 0x1F) << 6) | (t[i + 1] & 0x3F);
    if (len == 3 && i + 2 < t.size()) cp = ((b & 0x0F) << 12) | ((t[i + 1] & 0x3F) << 6) | (t[i + 2] & 0x3F);
    // Half-width katakana (U+FF61..FF9F) and Latin text are narrow.
    const bool narrow = cp < 0x1100 || (cp >= 0xFF61 && cp <= 0xFF9F);
    width += narrow ? 1 : 2;
    i += len;
  }
  return width;
}

}  // namespace spreadsheet
