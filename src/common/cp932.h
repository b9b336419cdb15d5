// The one CP932 (Shift-JIS) codec: every file text of the system passes here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

// UTF-8 to CP932 bytes; characters CP932 lacks become '?'.
std::string FromUtf8(std::string_view utf8);

// CP932 bytes to UTF-8; an undecodable byte becomes U+FFFD.
std::string ToUtf8(std::string_view bytes);

// True when byte b starts a double-byte character.
bool IsLeadByte(unsigned char b);

// Number of CP932 bytes of a UTF-8 text.
std::size_t ByteLength(std::string_view utf8);

// A UTF-8 text as a field of exactly `width` CP932 bytes: padded with blanks,
// cut before a character that would not fit whole.
std::string FixedField(std::string_view utf8, std::size_t width);

// A CP932 field read from a file: decoded to UTF-8 with trailing blanks
// (and NULs) removed.
std::string ReadField(std::string_view bytes);

// The longest prefix of a UTF-8 text whose CP932 form fits in maxBytes.
std::string CutToBytes(std::string_view utf8, std::size_t maxBytes);

}  // namespace cp932
