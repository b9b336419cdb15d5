// The structure name check.
#include "kaltrin/store/structure_name.h"

#include <string>

namespace Kaltrin {
namespace {

// Checks a typed name and cuts one at its extension dot, both on raw UTF-8 bytes, because an ASCII
// byte cannot occur inside a multi-byte character.
bool IsBlankOrDot(std::string_view s, bool atEnd) {
  static const std::string wideBlank = "\u3000";
  if (s.empty()) return false;
  const char c = atEnd ? s.back() : s.front();
  if (c == ' ' || c == '.' || c == '\t') return true;
  return atEnd ? s.ends_with(wideBlank) : s.starts_with(wideBlank);
}

}  // namespace

bool IsValidStructureName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (char ch : name) {
    // Unsigned, since a signed char would put UTF-8 bytes from 0x80 up below 0x20 and refuse them.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) return false;
  }
  return !IsBlankOrDot(name, false) && !IsBlankOrDot(name, true);
}

std::string StructureNameOf(std::string_view name) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '.') continue;
    // "W1.5.dat" passes the dot between 1 and 5, then is cut at the next one.
    if (i > 0 && i + 1 < name.size() && digit(name[i - 1]) && digit(name[i + 1])) continue;
    return std::string(name.substr(0, i));
  }
  return std::string(name);
}
}  // namespace Kaltrin
