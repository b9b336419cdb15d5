#include "common/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>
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

// Length of the UTF-8 sequence starting with byte b (1 for a stray byte).
std::size_t Utf8SeqLen(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// The decoding of every single byte and every lead/trail pair, taken from
// iconv once, so that a text meets no converter and no lock; len 0 is a
// sequence iconv refuses.
class DecodeTable {
 public:
  struct Unit {
    char bytes[7];
    unsigned char len;
  };
  DecodeTable() {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    usable_ = true;
    for (int b = 0; b < 256; ++b) {
      const char one[1] = {static_cast<char>(b)};
      int err = 0;
      single_[b] = Convert(cd, std::string_view(one, 1), err);
      if (single_[b].len > 0 || err != EINVAL) continue;
      // An incomplete sequence: b leads a pair.
      auto& pairs = pairs_[b];
      pairs = std::make_unique<std::array<Unit, 256>>();
      for (int t = 0; t < 256; ++t) {
        const char two[2] = {static_cast<char>(b), static_cast<char>(t)};
        (*pairs)[t] = Convert(cd, std::string_view(two, 2), err);
      }
    }
    iconv_close(cd);
  }
  bool usable() const { return usable_; }

  // Writes whole 8-byte entries and steps by their length: no call per character.
  std::size_t Decode(std::string_view in, char* out) const {
    const char* p = in.data();
    const char* end = p + in.size();
    char* o = out;
    while (p < end) {
      // Runs of ASCII are the same bytes in both forms.
      while (p < end && static_cast<unsigned char>(*p) < 0x80) *o++ = *p++;
      if (p == end) break;
      const unsigned char b = static_cast<unsigned char>(*p);
      const std::size_t left = std::size_t(end - p);
      const Unit* u = &single_[b];
      std::size_t used = 1;
      if (pairs_[b] && left >= 2) {
        u = &(*pairs_[b])[static_cast<unsigned char>(p[1])];
        used = 2;
      }
      if (u->len > 0) {
        std::memcpy(o, u, sizeof *u);
        o += u->len;
        p += used;
      } else {
        // As the converter path skips: a lead byte takes its trail with it.
        std::memcpy(o, kReplacement, 3);
        o += 3;
        p += (IsLeadByte(b) && left >= 2) ? 2 : 1;
      }
    }
    return std::size_t(o - out);
  }

 private:
  static constexpr const char* kReplacement = "\xEF\xBF\xBD";
  // One character converted whole from all of `in`, or len 0.
  static Unit Convert(iconv_t cd, std::string_view in, int& err) {
    Unit u{};
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char* dst = u.bytes;
    std::size_t room = sizeof u.bytes;
    const std::size_t r = iconv(cd, &src, &left, &dst, &room);
    err = r == static_cast<std::size_t>(-1) ? errno : 0;
    // More than three bytes for each one read would overrun Utf8Room; CP932 has none.
    const std::size_t len = std::size_t(dst - u.bytes);
    if (err == 0 && left == 0 && len <= 3 * in.size()) u.len = static_cast<unsigned char>(len);
    return u;
  }
  bool usable_ = false;
  std::array<Unit, 256> single_{};
  std::array<std::unique_ptr<std::array<Unit, 256>>, 256> pairs_;
};

const DecodeTable& Table() {
  static const DecodeTable t;
  return t;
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
  std::string out;
  AppendUtf8(out, bytes);
  return out;
}

void AppendUtf8(std::string& out, std::string_view bytes) {
  const DecodeTable& t = Table();
  if (!t.usable()) {
    out.append(bytes);  // no converter at all: the bytes as they stand, as ever
    return;
  }
  const std::size_t at = out.size();
  out.resize(at + Utf8Room(bytes.size()));
  out.resize(at + t.Decode(bytes, out.data() + at));
}

std::size_t DecodeTo(std::string_view bytes, char* out) {
  const DecodeTable& t = Table();
  if (t.usable()) return t.Decode(bytes, out);
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  return bytes.size();
}

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::size_t ByteLength(std::string_view utf8) { return FromUtf8(utf8).size(); }

std::size_t WholeCharPrefix(std::string_view bytes, std::size_t maxBytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t n = IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i + n > maxBytes) break;
    i += n;
  }
  return i;
}

namespace {
std::size_t SafeCut(const std::string& bytes, std::size_t maxBytes) { return WholeCharPrefix(bytes, maxBytes); }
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
