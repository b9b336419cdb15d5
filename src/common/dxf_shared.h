// The DXF reading routines that Kaltrin is built with as well: the group
// pair input, the skip to the end of a section, and the figure extent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace textcodec {
class Decoder;
}

namespace CNV {

// A DXF file read as pairs of lines: the group code, then the value. The file
// is held whole in memory, so a position can be kept and gone back to.
class DxfInput {
 public:
  enum class Read { Pair, End, Error };

  // A UTF-8 byte-order mark before the first group is passed over, and the
  // file is then read as UTF-8.
  explicit DxfInput(std::string bytes);
  // The file at a path built with backslashes; nullopt when it cannot be read.
  static std::optional<DxfInput> Open(std::string_view path);

  // One line without its line end (CR LF or LF); false at the end of the input.
  bool ReadLine(std::string& line);
  // The next pair: the code line read as a 16-bit number (blanks around it
  // allowed), the value line whole and decoded to UTF-8 (CP932 unless told
  // otherwise), its \U+XXXX and \M+nXXXX escapes turned into their
  // characters. End when the input runs out (also after a code line without
  // its value); Error when the code line is not a 16-bit whole number.
  Read ReadPair(std::int16_t& code, std::string& value);
  // The same with the value as a view: into the file when its line is plain
  // ASCII (most are), else into the input's own buffer, which the next read
  // reuses.
  Read ReadPair(std::int16_t& code, std::string_view& value);

  // Value lines from here on are UTF-8 (files of version AC1021 and later).
  void DecodeAsUtf8();
  // Value lines from here on in the code page of a $DWGCODEPAGE name
  // (ANSI_1252, DOS850, ISO8859-1, ...); false, changing nothing, when the
  // name is CP932's own or iconv does not know it.
  bool DecodeAsCodePage(std::string_view dxfName);
  bool Utf8() const { return utf8_; }

  std::size_t Tell() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  // The next line as a view into the file, without its line end.
  bool NextLine(std::string_view& line);
  std::string_view Decode(std::string_view line);

  std::string bytes_;
  std::size_t pos_ = 0;
  bool utf8_ = false;
  std::shared_ptr<textcodec::Decoder> codePage_;  // another code page than CP932
  std::string decoded_;                           // the last value that was not plain ASCII
};

// The iconv name of a $DWGCODEPAGE value ("CP1252" for ANSI_1252), empty
// for an empty value.
std::string IconvNameOfCodePage(std::string_view dxfName);

// Value text with its \U+XXXX (a character by its code point) and \M+nXXXX
// (a double-byte character of code page n: 1 Japanese, 2 traditional
// Chinese, 3 Korean, 4 Johab, 5 simplified Chinese) escapes decoded.
std::string ExpandCharacterEscapes(std::string_view utf8);

// Reads pairs until one whose code is 0 to 4 has the value "ENDSEC" (that
// pair is consumed) or the input ends: 0 then, -1 on a read error.
std::int16_t SkipToEndsec(DxfInput& in);

// The figure extent of the import in progress.
extern double XMin, YMin, XMax, YMax;
void ResetExtent();
void GrowExtent(double x, double y);

}  // namespace CNV
