// The DXF reading routines that Kaltrin is built with as well: the group
// pair input, the skip to the end of a section, and the figure extent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CNV {

// A DXF file read as pairs of lines: the group code, then the value. The file
// is held whole in memory, so a position can be kept and gone back to.
class DxfInput {
 public:
  enum class Read { Pair, End, Error };

  explicit DxfInput(std::string bytes) : bytes_(std::move(bytes)) {}
  // The file at a path built with backslashes; nullopt when it cannot be read.
  static std::optional<DxfInput> Open(std::string_view path);

  // One line without its line end (CR LF or LF); false at the end of the input.
  bool ReadLine(std::string& line);
  // The next pair: the code line read as a 16-bit number (blanks around it
  // allowed), the value line whole and decoded from CP932 to UTF-8. End when
  // the input runs out (also after a code line without its value); Error when
  // the code line is not a 16-bit whole number.
  Read ReadPair(std::int16_t& code, std::string& value);

  std::size_t Tell() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos < bytes_.size() ? pos : bytes_.size(); }
  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Reads pairs until one whose code is 0 to 4 has the value "ENDSEC" (that
// pair is consumed) or the input ends: 0 then, -1 on a read error.
std::int16_t SkipToEndsec(DxfInput& in);

// The figure extent of the import in progress.
extern double XMin, YMin, XMax, YMax;
void ResetExtent();
void GrowExtent(double x, double y);

}  // namespace CNV
