// How a formula names a box, a row or a length: "a" with one or two digits,
// "n" with a second digit only from 0 to 8 (n10..n18), "L" with one digit.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Kaltrin {
namespace Formula {

struct Reference {
  char Letter = 0;         // 'a', 'n' or 'L'
  int Number = 0;          // 0 when no digit follows the letter
  std::size_t Length = 1;  // bytes, letter included
  bool Valid() const;      // names an existing box (1..30), row (1..18) or length (1, 2)
};

// The reference starting at byte i, or nullopt when no reference letter stands there.
std::optional<Reference> ReferenceAt(std::string_view text, std::size_t i);

}  // namespace Formula
}  // namespace Kaltrin
