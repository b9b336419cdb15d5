// Character-wise looks at formula texts (UTF-8, where "√" and "π" take
// several bytes) and their half-width blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Kaltrin {
namespace Formula {

// The bytes of the character that starts at byte i ("" past the end).
std::string_view CharacterAt(std::string_view text, std::size_t i);
std::string_view LastCharacter(std::string_view text);
std::size_t CharacterCount(std::string_view text);

// Half-width blanks only; the ideographic blank is no blank here.
std::string WithoutBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace Formula
}  // namespace Kaltrin
