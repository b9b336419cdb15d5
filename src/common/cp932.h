// The one CP932 (Shift-JIS) codec: every file text of the system passes here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace cp932 {

// UTF-8 to CP932 bytes; characters CP932 lacks become '?'.
std::string FromUtf8(std::string_view utf8);

// CP932 bytes to UTF-8; an undecodable byte becomes U+FFFD.
std::string ToUtf8(std::string_view bytes);
// The same appended to `out`, into the room it already has.
void AppendUtf8(std::string& out, std::string_view bytes);
// Room that DecodeTo may write for n bytes: a byte never gives more than
// three, and whole table entries are copied.
constexpr std::size_t Utf8Room(std::size_t n) { return 3 * n + 8; }
// The same written to `out`, which has Utf8Room(bytes.size()) bytes; returns
// how many are the text.
std::size_t DecodeTo(std::string_view bytes, char* out);

// True when every byte is ASCII, the same bytes in both forms. Eight bytes
// at a time: the fields are read by the tens of thousands.
inline bool IsAscii(std::string_view s) {
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    any |= w;
  }
  for (; i < s.size(); ++i) any |= static_cast<unsigned char>(s[i]);
  return (any & 0x8080808080808080ull) == 0;
}

// Where a field's trailing blanks begin; blanks never occur inside a
// double-byte character, so this holds for both forms.
inline std::size_t EndOfText(std::string_view s) {
  std::size_t end = s.size();
  for (; end >= 8; end -= 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + end - 8, 8);
    if (w != 0x2020202020202020ull) break;
  }
  while (end > 0 && s[end - 1] == ' ') --end;
  return end;
}

// True when byte b starts a double-byte character.
bool IsLeadByte(unsigned char b);

// Number of CP932 bytes of a UTF-8 text.
std::size_t ByteLength(std::string_view utf8);

// A UTF-8 text as a field of exactly `width` CP932 bytes: padded with blanks,
// cut before a character that would not fit whole.
std::string FixedField(std::string_view utf8, std::size_t width);

// The number of leading bytes of CP932 text that fit in maxBytes without
// cutting a double-byte character.
std::size_t WholeCharPrefix(std::string_view bytes, std::size_t maxBytes);

// A CP932 field read from a file: decoded to UTF-8 with trailing blanks
// (and NULs) removed.
std::string ReadField(std::string_view bytes);

// The longest prefix of a UTF-8 text whose CP932 form fits in maxBytes.
std::string CutToBytes(std::string_view utf8, std::size_t maxBytes);

}  // namespace cp932
