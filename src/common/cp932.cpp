#include "common/cp932.h"

#include <iconv.h>

#include <mutex>

#include "common/text_codec.h"

namespace cp932 {
namespace {

// iconv descriptors are not thread safe; one pair guarded by a mutex is plenty.
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& ToCp932() {
  static Converter c("CP932", "UTF-8");
  return c;
}
Converter& FromCp932() {
  static Converter c("UTF-8", "CP932");
  return c;
}

// Length of the UTF-8 sequence starting with byte b (1 for a stray byte).
std::size_t Utf8SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Converts one text under the descriptor's lock; an unconvertible sequence
// is skipped by skipLen bytes and replaced.
std::string Run(Converter& c, std::string_view in, const std::string& replacement, textcodec::SkipLength skipLen) {
  // Both forms share ASCII byte for byte: most values need no converter.
  if (IsAscii(in) || c.cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::lock_guard<std::mutex> g(c.lock);
  return textcodec::Convert(c.cd, in, replacement, skipLen);
}

}  // namespace

std::string FromUtf8(std::string_view utf8) {
  return Run(ToCp932(), utf8, "?", [](unsigned char b, std::size_t) { return Utf8SeqLen(b); });
}

std::string ToUtf8(std::string_view bytes) {
  return Run(FromCp932(), bytes, "\xEF\xBF\xBD", [](unsigned char b, std::size_t left) {
    return (IsLeadByte(b) && left >= 2) ? std::size_t{2} : std::size_t{1};
  });
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::size_t ByteLength(std::string_view utf8) { return FromUtf8(utf8).size(); }

namespace {
// Cut CP932 bytes to at most maxBytes without splitting a double-byte character.
std::size_t SafeCut(const std::string& bytes, std::size_t maxBytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t n = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}
}  // namespace

std::string FixedField(std::string_view utf8, std::size_t width) {
  std::string bytes = FromUtf8(utf8);
  bytes.resize(SafeCut(bytes, width));
  bytes.append(width - bytes.size(), ' ');
  return bytes;
}

std::string ReadField(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
  return ToUtf8(bytes.substr(0, end));
}

std::string CutToBytes(std::string_view utf8, std::size_t maxBytes) {
  std::string bytes = FromUtf8(utf8);
  if (bytes.size() <= maxBytes) return std::string(utf8);
  bytes.resize(SafeCut(bytes, maxBytes));
  return ToUtf8(bytes);
}

}  // namespace cp932
