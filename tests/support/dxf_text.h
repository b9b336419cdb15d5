// DXF fixtures written in a test as one "code value" pair a line, turned
// into the file's form: CP932 with CR LF, the code and the value on lines
// of their own.
#pragma once

#include <string>
#include <string_view>

#include "common/cp932.h"

// Blanks before the code are dropped; the value is the rest of the line
// after the one blank that follows the code (it may be empty). DxfText
// writes the values in CP932, DxfBytes with their bytes as given (UTF-8
// files, other code pages).
inline std::string DxfPairs(std::string_view pairs, bool toCp932) {
  std::string out;
  std::size_t start = 0;
  while (start < pairs.size()) {
    std::size_t nl = pairs.find('\n', start);
    if (nl == std::string_view::npos) nl = pairs.size();
    std::string_view line = pairs.substr(start, nl - start);
    start = nl + 1;
    const std::size_t a = line.find_first_not_of(' ');
    if (a == std::string_view::npos) continue;
    line.remove_prefix(a);
    const std::size_t sp = line.find(' ');
    const std::string_view code = line.substr(0, sp);
    const std::string_view value = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
    out += std::string(code) + "\r\n" + (toCp932 ? cp932::FromUtf8(value) : std::string(value)) + "\r\n";
  }
  return out;
}
inline std::string DxfText(std::string_view pairs) { return DxfPairs(pairs, true); }
inline std::string DxfBytes(std::string_view pairs) { return DxfPairs(pairs, false); }

// An ENTITIES section (after an optional BLOCKS body) and the end of the file.
inline std::string DxfWithEntities(std::string_view entities, std::string_view blocks = {}) {
  std::string s;
  if (!blocks.empty()) s += "0 SECTION\n2 BLOCKS\n" + std::string(blocks) + "\n0 ENDSEC\n";
  s += "0 SECTION\n2 ENTITIES\n" + std::string(entities) + "\n0 ENDSEC\n0 EOF\n";
  return DxfText(s);
}
