#include "common/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace textcodec {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at s[i], 0 when there is none.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  char32_t min;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) {
    n = 2, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  char32_t c = b & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if (!Continuation(t)) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // Overlong forms, surrogates and values past the last code point are no characters.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::size_t CharCount(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string ValidUtf8(std::string_view bytes) {
  // Most texts are valid as they stand: checked first, copied whole.
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t n = SequenceAt(bytes, i);
    if (n == 0) break;
    i += n;
  }
  if (i == bytes.size()) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = SequenceAt(bytes, i);
    if (n == 0) {
      out += kReplacement;
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::unique_ptr<Decoder> Decoder::Open(const std::string& iconvName) {
  iconv_t cd = iconv_open("UTF-8", iconvName.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
  return std::unique_ptr<Decoder>(new Decoder(cd));
}

Decoder::~Decoder() { iconv_close(static_cast<iconv_t>(cd_)); }

std::string Decoder::Decode(std::string_view bytes) {
  // A byte that starts no character of the code page: one replacement, then on.
  return Convert(cd_, bytes, kReplacement, [](unsigned char, std::size_t) { return std::size_t{1}; });
}

std::string Convert(void* descriptor, std::string_view in, std::string_view replacement, SkipLength skip) {
  iconv_t cd = static_cast<iconv_t>(descriptor);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  char buf[1024];
  while (left > 0) {
    char* dst = buf;
    std::size_t room = sizeof buf;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, std::size_t(dst - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: replace the offending sequence and go on.
      const std::size_t n = std::min(skip(static_cast<unsigned char>(*src), left), left);
      src += n;
      left -= n;
      out += replacement;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

}  // namespace textcodec
