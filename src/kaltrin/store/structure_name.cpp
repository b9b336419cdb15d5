// The structure name check.
#include "kaltrin/store/structure_name.h"

#include <string>

namespace Kaltrin {
namespace {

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
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) return false;
  }
  return !IsBlankOrDot(name, false) && !IsBlankOrDot(name, true);
}

}  // namespace Kaltrin
