/*
 * Converts code-page bytes through iconv one character at a time, so that each character keeps the
 * range of bytes it came from. DecodeAnsi takes the code page from CodePageOfCharset, finds each
 * character's length with IsLead and converts it with a Decoder. UnitAdvances uses those byte
 * ranges to turn spacing per byte into spacing per UTF-16 unit, so its characters must come from
 * the same bytes as the spacing.
 */
#include "platform/metafile/charsets.h"

#include <iconv.h>

namespace metafile {
namespace {

// Font character sets of the logical font records.
enum : std::uint8_t {
  kAnsi = 0, kDefault = 1, kSymbol = 2, kMac = 77, kShiftJis = 128, kHangul = 129, kJohab = 130, kGb2312 = 134,
  kBig5 = 136, kGreek = 161, kTurkish = 162, kVietnamese = 163, kHebrew = 177, kArabic = 178, kBaltic = 186,
  kRussian = 204, kThai = 222, kEastEurope = 238, kOem = 255,
};

// Whether byte b begins a character of two bytes in the set.
bool IsLead(std::uint8_t charset, unsigned char b) {
  // The default set shares the Shift-JIS ranges because CodePageOfCharset gives both CP932; the
  // two switches must agree, or pairs would be cut apart.
  switch (charset) {
    case kDefault: case kShiftJis: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    case kHangul: case kGb2312: case kBig5: return b >= 0x81 && b <= 0xFE;
    case kJohab: return (b >= 0x84 && b <= 0xD3) || (b >= 0xD8 && b <= 0xF9);
    default: return false;
  }
}

// Owns one iconv descriptor and is not copyable, as two copies would close it twice. Character may
// be called only while ok() holds.
class Decoder {
 public:
  explicit Decoder(const char* codePage) : cd_(iconv_open("UTF-8", codePage)) {}
  ~Decoder() {
    if (ok()) iconv_close(cd_);
  }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // One character's bytes; empty when the code page cannot read them.
  QString Character(std::string_view bytes) {
    char out[16];
    char* src = const_cast<char*>(bytes.data());
    std::size_t srcLeft = bytes.size(), dstLeft = sizeof out;
    char* dst = out;
    // Returns the converter to its initial state, so a failed character leaves nothing behind for
    // the next.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft) return {};
    // Flushes output the converter may hold back, as one for CP1258 can do with a letter that
    // might combine with a following mark.
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    return QString::fromUtf8(out, qsizetype(sizeof out - dstLeft));
  }

 private:
  iconv_t cd_;
};

}  // namespace

const char* CodePageOfCharset(std::uint8_t charset) {
  switch (charset) {
    case kDefault: case kShiftJis: return "CP932";
    case kSymbol: return "ISO-8859-1";
    case kMac: return "MACINTOSH";
    case kHangul: return "CP949";
    case kJohab: return "JOHAB";
    case kGb2312: return "CP936";
    case kBig5: return "CP950";
    case kGreek: return "CP1253";
    case kTurkish: return "CP1254";
    case kVietnamese: return "CP1258";
    case kHebrew: return "CP1255";
    case kArabic: return "CP1256";
    case kBaltic: return "CP1257";
    case kRussian: return "CP1251";
    case kThai: return "CP874";
    case kEastEurope: return "CP1250";
    case kOem: return "CP437";
    case kAnsi: default: return "CP1252";
  }
}

std::vector<AnsiCharacter> DecodeAnsi(std::string_view bytes, std::uint8_t charset) {
  const std::size_t end = bytes.find('\0');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<AnsiCharacter> chars;
  Decoder decoder(CodePageOfCharset(charset));
  for (std::size_t i = 0; i < bytes.size();) {
    // A lead byte at the very end is taken alone. In Shift-JIS the bytes 41 82 A0 give one
    // character of one byte at 0 and one of two bytes at 1.
    const std::size_t n = IsLead(charset, static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    QString units = decoder.ok() ? decoder.Character(bytes.substr(i, n)) : QString();
    // Without the code page, a byte stands for the Latin-1 character of its value.
    if (!decoder.ok() && n == 1) units = QChar(static_cast<unsigned char>(bytes[i]));
    if (units.isEmpty()) units = QChar(QChar::ReplacementCharacter);
    chars.push_back({units, i, n});
    i += n;
  }
  return chars;
}

QString DecodeAnsiText(std::string_view bytes, std::uint8_t charset) {
  QString text;
  for (const AnsiCharacter& c : DecodeAnsi(bytes, charset)) text += c.units;
  return text;
}

std::vector<std::int32_t> UnitAdvances(const std::vector<AnsiCharacter>& chars,
                                       const std::vector<std::int32_t>& perByte) {
  std::vector<std::int32_t> dx;
  for (const AnsiCharacter& c : chars) {
    // Summed in 64 bits, so two large entries cannot overflow. With those characters, entries 6,
    // 5, 5 become 6, 10.
    std::int64_t d = 0;
    for (std::size_t i = c.byteStart; i < c.byteStart + c.byteCount && i < perByte.size(); ++i) d += perByte[i];
    dx.push_back(static_cast<std::int32_t>(d));
    for (qsizetype u = 1; u < c.units.size(); ++u) dx.push_back(0);
  }
  return dx;
}

}  // namespace metafile
