// Texts in other encodings than CP932 (DXF files of other versions and
// countries) decoded to UTF-8 through iconv.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace textcodec {

// One run of an open iconv descriptor over the input; at a sequence it
// cannot convert, `skip` says how many input bytes to pass over, and the
// replacement takes their place.
using SkipLength = std::size_t (*)(unsigned char first, std::size_t left);
std::string Convert(void* iconvDescriptor, std::string_view in, std::string_view replacement, SkipLength skip);

// UTF-8 bytes made safe: every byte that begins no valid sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// The characters of a UTF-8 text, as the system counts a text's length.
std::size_t CharCount(std::string_view utf8);

// One code page known to iconv, decoded to UTF-8; an undecodable byte
// becomes U+FFFD. Not shared between threads.
class Decoder {
 public:
  // nullptr when iconv does not know the name.
  static std::unique_ptr<Decoder> Open(const std::string& iconvName);
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  std::string Decode(std::string_view bytes);

 private:
  explicit Decoder(void* cd) : cd_(cd) {}
  void* cd_;
};

}  // namespace textcodec
