// The texts of metafile records in the code page of their font's character
// set, decoded character by character.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

namespace metafile {

// The code page, by iconv's name, of a font character set; the system's
// ANSI code page (Japanese) for the default set, the Western one for sets
// without a code page of their own.
const char* CodePageOfCharset(std::uint8_t charset);

// One character of a text: its UTF-16 units and the bytes it came from.
struct AnsiCharacter {
  QString units;
  std::size_t byteStart = 0, byteCount = 1;
};

// The bytes (up to the first NUL) as characters of the set; a byte sequence
// the code page cannot read becomes U+FFFD.
std::vector<AnsiCharacter> DecodeAnsi(std::string_view bytes, std::uint8_t charset);

// The characters joined into a text.
QString DecodeAnsiText(std::string_view bytes, std::uint8_t charset);

// Spacing given a byte, as a UTF-16 unit's of the characters: a character
// of two bytes takes both entries, the second unit of a pair 0; missing
// entries count 0.
std::vector<std::int32_t> UnitAdvances(const std::vector<AnsiCharacter>& chars,
                                       const std::vector<std::int32_t>& perByte);

}  // namespace metafile
