/*
 * Walks UTF-8 by counting each byte of the form 10xxxxxx to the character before it, so "√" with
 * its three bytes comes back whole. The bytes are not validated. Functions that return a view
 * point into their argument, which must outlive the result.
 */
#include "kaltrin/formula/formula_text.h"

namespace Kaltrin {
namespace Formula {
namespace {

bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view CharacterAt(std::string_view text, std::size_t i) {
  if (i >= text.size()) return {};
  std::size_t j = i + 1;
  while (j < text.size() && Continues(text[j])) ++j;
  return text.substr(i, j - i);
}

std::string_view LastCharacter(std::string_view text) {
  if (text.empty()) return {};
  std::size_t i = text.size() - 1;
  while (i > 0 && Continues(text[i])) --i;
  return text.substr(i);
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!Continues(c)) ++n;
  return n;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // For " a1 " first is 1 and the last non-blank 2, giving 2 bytes.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace Formula
}  // namespace Kaltrin
