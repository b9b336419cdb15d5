#include "common/dxf_shared.h"

#include <charconv>

#include "common/cp932.h"
#include "common/path_util.h"

namespace CNV {
namespace {

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<DxfInput> DxfInput::Open(std::string_view path) {
  std::optional<std::string> bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return DxfInput(std::move(*bytes));
}

bool DxfInput::ReadLine(std::string& line) {
  if (pos_ >= bytes_.size()) return false;
  std::size_t nl = bytes_.find('\n', pos_);
  std::size_t end = nl == std::string::npos ? bytes_.size() : nl;
  std::size_t stop = end;
  if (stop > pos_ && bytes_[stop - 1] == '\r') --stop;
  line.assign(bytes_, pos_, stop - pos_);
  pos_ = nl == std::string::npos ? bytes_.size() : nl + 1;
  return true;
}

DxfInput::Read DxfInput::ReadPair(std::int16_t& code, std::string& value) {
  std::string codeLine;
  if (!ReadLine(codeLine)) return Read::End;
  std::string_view c = TrimBlanks(codeLine);
  if (c.empty()) {
    // Blank lines after the last pair are no error; a blank code line inside the file is.
    std::string rest;
    while (ReadLine(rest))
      if (!TrimBlanks(rest).empty()) return Read::Error;
    return Read::End;
  }
  if (c.front() == '+') c.remove_prefix(1);
  std::int16_t n = 0;
  auto res = std::from_chars(c.data(), c.data() + c.size(), n);
  if (res.ec != std::errc() || res.ptr != c.data() + c.size()) return Read::Error;
  std::string valueLine;
  if (!ReadLine(valueLine)) return Read::End;
  code = n;
  value = IsAscii(valueLine) ? std::move(valueLine) : cp932::ToUtf8(valueLine);
  return Read::Pair;
}

std::int16_t SkipToEndsec(DxfInput& in) {
  std::int16_t code = 0;
  std::string value;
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

double XMin = 9999999, YMin = 9999999, XMax = -9999999, YMax = -9999999;

void ResetExtent() {
  XMin = 9999999;
  YMin = 9999999;
  XMax = -9999999;
  YMax = -9999999;
}

void GrowExtent(double x, double y) {
  if (x < XMin) XMin = x;
  if (y < YMin) YMin = y;
  if (x > XMax) XMax = x;
  if (y > YMax) YMax = y;
}

}  // namespace CNV
