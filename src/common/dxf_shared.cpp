/*
 * Reads DXF text as pairs of a group code line and a value line, and delivers the values in UTF-8.
 * DxfInput holds the whole file in memory; NextLine moves pos_ through it, and ReadPair parses the
 * code and passes the value line to Decode. Decode returns plain lines as they are and converts
 * the others into decoded_, which the next conversion overwrites, so a value view must be used or
 * copied before the next read. Apart from this, four global limits collect a drawing's extent:
 * ResetExtent empties them and GrowExtent widens them point by point.
 */
#include "common/dxf_shared.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "common/cp932.h"
#include "common/dxf_values.h"
#include "common/path_util.h"
#include "common/text_codec.h"

namespace CNV {
namespace {

// The first byte tells the length and each further byte carries six bits: 0x3042 becomes E3 81 82.
// Surrogates must be replaced before the call, as they have no valid UTF-8 form.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Four hexadecimal digits at s[i]; -1 when they are not.
long Hex4(std::string_view s, std::size_t i) {
  // Checking the length first also assures callers that s reaches at least to i + 4.
  if (i + 4 > s.size()) return -1;
  long v = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const char c = s[k];
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
    v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10));
  }
  return v;
}

// The digit after \M+ selects the page; for any other character the null result leaves the escape
// in the text as written.
const char* MultiByteCodePage(char n) {
  switch (n) {
    case '1':
      return "CP932";
    case '2':
      return "CP950";
    case '3':
      return "CP949";
    case '4':
      return "JOHAB";
    case '5':
      return "CP936";
    default:
      return nullptr;
  }
}

bool HasUtf8Bom(std::string_view s) { return s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF"; }

}  // namespace

// Turns the code page name of a drawing into one iconv knows: "ansi_1252" becomes CP1252, "dos850"
// CP850 and "ISO8859-1" ISO-8859-1. A prefix counts only with a digit behind it; unrecognised
// names pass through in capitals for iconv to accept or refuse.
std::string IconvNameOfCodePage(std::string_view dxfName) {
  std::string n;
  for (char c : TrimDxfBlanks(dxfName)) n += char(std::toupper(static_cast<unsigned char>(c)));
  if (n.empty()) return n;
  for (std::string_view prefix : {"ANSI_", "DOS"})
    if (n.size() > prefix.size() && n.compare(0, prefix.size(), prefix) == 0 &&
        std::isdigit(static_cast<unsigned char>(n[prefix.size()])))
      return "CP" + n.substr(prefix.size());
  if (n.compare(0, 7, "ISO8859") == 0) return "ISO-8859" + n.substr(7);
  if (n == "KSC5601") return "CP949";
  if (n == "UTF8") return "UTF-8";
  return n;
}

std::string ExpandCharacterEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char next = char(std::toupper(static_cast<unsigned char>(s[i + 1])));
    if (s[i + 1] == '\\') {  // an escaped backslash stays as it is
      // Stepping over both characters keeps the second backslash from starting an escape of its
      // own.
      out.append(s.substr(i, 2));
      ++i;
      continue;
    }
    if (next == 'U' && i + 2 < s.size() && s[i + 2] == '+') {
      const long c = Hex4(s, i + 3);
      if (c >= 0) {
        char32_t cp = char32_t(c);
        // One escape is seven characters: backslash, U, plus and four digits. Hex4 has already
        // proved that they are there, so the substr at i + 7 cannot start past the end.
        std::size_t used = 7;
        // A character beyond the first plane comes as two surrogate escapes.
        if (cp >= 0xD800 && cp <= 0xDBFF && s.substr(i + 7, 3) == "\\U+") {
          const long low = Hex4(s, i + 10);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + char32_t(low - 0xDC00);
            used = 14;
          }
        }
        // A surrogate without its partner is no character and becomes U+FFFD.
        AppendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? char32_t(0xFFFD) : cp);
        // The loop's own ++i takes the last character of the escape.
        i += used - 1;
        continue;
      }
    }
    if (next == 'M' && i + 3 < s.size() && s[i + 2] == '+') {
      const char* page = MultiByteCodePage(s[i + 3]);
      const long c = Hex4(s, i + 4);
      if (page && c >= 0) {
        // The four digits are the two bytes of one character, high byte first: \M+182A0 gives 82
        // A0 in CP932.
        const char bytes[2] = {char(c >> 8), char(c & 0xFF)};
        std::unique_ptr<textcodec::Decoder> d = textcodec::Decoder::Open(page);
        out += d ? d->Decode(std::string_view(bytes, 2)) : std::string("\xEF\xBF\xBD");
        i += 7;
        continue;
      }
    }
    // A backslash that starts no complete escape is copied alone, and the characters after it
    // follow as ordinary text.
    out += s[i];
  }
  return out;
}

DxfInput::DxfInput(std::string bytes) : bytes_(std::move(bytes)) {
  if (HasUtf8Bom(bytes_)) {
    // The mark is stepped over so that it does not become part of the first code line.
    pos_ = 3;
    utf8_ = true;
  }
}

void DxfInput::DecodeAsUtf8() {
  utf8_ = true;
  codePage_.reset();
}

// False means that the decoding stays as it was: the name is empty, is CP932, or has no decoder.
// CP932 needs none here, because Decode falls back to it when neither utf8_ nor codePage_ is set.
bool DxfInput::DecodeAsCodePage(std::string_view dxfName) {
  const std::string name = IconvNameOfCodePage(dxfName);
  if (name.empty() || name == "CP932") return false;
  if (name == "UTF-8") {
    DecodeAsUtf8();
    return true;
  }
  std::unique_ptr<textcodec::Decoder> d = textcodec::Decoder::Open(name);
  if (!d) return false;
  codePage_ = std::move(d);
  utf8_ = false;
  return true;
}

namespace {

// No byte above 0x7F and no backslash (which starts an escape), eight bytes
// at a time: the bulk of any file is such lines, and they need no decoding.
bool PlainAscii(std::string_view s) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  constexpr std::uint64_t kSlashes = kOnes * '\\';
  const char* p = s.data();
  const std::size_t n = s.size();
  std::uint64_t high = 0, slash = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    high |= w;
    // The XOR turns each backslash into a zero byte, and the next line sets a high bit when the
    // word holds one: 0x00 - 0x01 gives 0xFF, of which 0x80 remains.
    const std::uint64_t x = w ^ kSlashes;
    slash |= (x - kOnes) & ~x & kHigh;
  }
  unsigned char tail = 0;
  for (; i < n; ++i) {
    tail |= static_cast<unsigned char>(p[i]);
    if (p[i] == '\\') return false;
  }
  return ((high & kHigh) | slash) == 0 && tail < 0x80;
}

}  // namespace

std::string_view DxfInput::Decode(std::string_view line) {
  if (PlainAscii(line)) return line;
  // A line that is ASCII here came past PlainAscii because of a backslash, so it needs no
  // conversion, only its escapes expanded.
  bool ascii = true;
  for (char c : line) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (ascii)
    decoded_.assign(line);
  else if (utf8_)
    decoded_ = textcodec::ValidUtf8(line);
  else if (codePage_)
    decoded_ = codePage_->Decode(line);
  else
    decoded_ = cp932::ToUtf8(line);
  // Escapes wait until the bytes are decoded, because the second byte of a CP932 character can be
  // 0x5C, the code of the backslash.
  if (decoded_.find('\\') != std::string::npos) decoded_ = ExpandCharacterEscapes(decoded_);
  return decoded_;
}

std::optional<DxfInput> DxfInput::Open(std::string_view path) {
  std::optional<std::string> bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DxfInput(std::move(*bytes));
}

bool DxfInput::NextLine(std::string_view& line) {
  if (pos_ >= bytes_.size()) return false;
  const char* begin = bytes_.data() + pos_;
  const std::size_t left = bytes_.size() - pos_;
  // Most lines are short: a few bytes looked at before the library search.
  std::size_t end = 0;
  while (end < left && end < 16 && begin[end] != '\n') ++end;
  // Only a line with no break in its first 16 bytes gets here; shorter remains of the file leave
  // end equal to left.
  if (end == 16) {
    const void* nl = std::memchr(begin + 16, '\n', left - 16);
    end = nl ? std::size_t(static_cast<const char*>(nl) - begin) : left;
  }
  // A last line without a line break still counts as a line. pos_ moves on before the carriage
  // return is trimmed, so the trimming shortens only the view.
  pos_ += end < left ? end + 1 : left;
  if (end > 0 && begin[end - 1] == '\r') --end;
  line = std::string_view(begin, end);
  return true;
}

bool DxfInput::ReadLine(std::string& line) {
  std::string_view v;
  if (!NextLine(v)) return false;
  line.assign(v);
  return true;
}

DxfInput::Read DxfInput::ReadPair(std::int16_t& code, std::string& value) {
  std::string_view v;
  const Read r = ReadPair(code, v);
  if (r == Read::Pair) value.assign(v);
  return r;
}

DxfInput::Read DxfInput::ReadPair(std::int16_t& code, std::string_view& value) {
  // Most code lines are a few digits, perhaps after blanks: read in one
  // sweep, with the value line after them; anything else the long way.
  const char* const data = bytes_.data();
  const char* const end = data + bytes_.size();
  const char* q = data + pos_;
  while (q < end && *q == ' ') ++q;
  const char* const digits = q;
  int quick = 0;
  while (q < end && q - digits < 4 && *q >= '0' && *q <= '9') quick = quick * 10 + (*q++ - '0');
  // Signs, tabs and codes of more than four digits fail this test or the next. pos_ has not moved
  // yet, so the slower path reads the same line from its start.
  if (q > digits && q < end) {
    const char* r = *q == '\r' ? q + 1 : q;
    if (r < end && *r == '\n') {
      pos_ = std::size_t(r + 1 - data);
      std::string_view valueLine;
      // A code line with no value line after it ends the input without an error and leaves code
      // and value untouched.
      if (!NextLine(valueLine)) return Read::End;
      code = static_cast<std::int16_t>(quick);
      value = Decode(valueLine);
      return Read::Pair;
    }
  }
  std::string_view codeLine;
  if (!NextLine(codeLine)) return Read::End;
  std::int16_t n = 0;
  if (!ParseDxfGroupCode(codeLine, n)) {
    if (!TrimDxfBlanks(codeLine).empty()) return Read::Error;
    // Blank lines after the last pair are no error; a blank code line inside the file is.
    std::string_view rest;
    while (NextLine(rest))
      if (!TrimDxfBlanks(rest).empty()) return Read::Error;
    return Read::End;
  }
  std::string_view valueLine;
  if (!NextLine(valueLine)) return Read::End;
  code = n;
  value = Decode(valueLine);
  return Read::Pair;
}

// Returns 0 for a found ENDSEC and for the end of the file alike; in the second case the caller's
// next ReadPair gives End. Only an unreadable code line gives -1.
std::int16_t SkipToEndsec(DxfInput& in) {
  std::int16_t code = 0;
  std::string_view value;
  for (;;) {
    switch (in.ReadPair(code, value)) {
      case DxfInput::Read::End:
        return 0;
      case DxfInput::Read::Error:
        return -1;
      case DxfInput::Read::Pair:
        if (code >= 0 && code <= 4 && value == "ENDSEC") return 0;
        break;
    }
  }
}

// The limits start crossed over, so that the first point within them sets all four; until then
// XMin is greater than XMax, which marks an empty extent.
double XMin = 9999999, YMin = 9999999, XMax = -9999999, YMax = -9999999;

void ResetExtent() {
  XMin = 9999999;
  YMin = 9999999;
  XMax = -9999999;
  YMax = -9999999;
}

// The tests are independent because one point may move both limits: after a reset, (5, 3) sets
// XMin and XMax to 5 and YMin and YMax to 3.
void GrowExtent(double x, double y) {
  if (x < XMin) XMin = x;
  if (y < YMin) YMin = y;
  if (x > XMax) XMax = x;
  if (y > YMax) YMax = y;
}

}  // namespace CNV
