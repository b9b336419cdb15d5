/*
 * Reads a reference letter and as many digits as that letter allows, and leaves the range test to
 * Valid.
 */
#include "kaltrin/formula/reference.h"

#include "kaltrin/formula/formula.h"

namespace Kaltrin {
namespace Formula {

bool Reference::Valid() const {
  const int last = Letter == 'a' ? BoxCount : Letter == 'n' ? RowCount : LengthCount;
  return Number >= 1 && Number <= last;
}

std::optional<Reference> ReferenceAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return std::nullopt;
  const char letter = text[i];
  if (letter != 'a' && letter != 'n' && letter != 'L') return std::nullopt;
  Reference r{letter};
  auto digitAt = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (!digitAt(i + 1)) return r;
  r.Number = text[i + 1] - '0';
  r.Length = 2;
  // Digits beyond the limit stay in the text for the caller: "a123" is read as "a12", "n19" as
  // "n1" and "L12" as "L1".
  const bool second = letter == 'a' ? digitAt(i + 2) : letter == 'n' ? digitAt(i + 2) && text[i + 2] <= '8' : false;
  if (second) {
    r.Number = r.Number * 10 + (text[i + 2] - '0');
    r.Length = 3;
  }
  return r;
}

}  // namespace Formula
}  // namespace Kaltrin
