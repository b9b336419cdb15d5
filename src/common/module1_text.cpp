// Module1's dimension texts beside a segment, number and file-name helpers,
// list lookup and the silent delete.
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/calsub.h"
#include "common/module1_routines.h"
#include "common/path_util.h"

namespace Module1 {
namespace {

std::string NumberText(double& value, std::int16_t n, std::int16_t trimmed) {
  return trimmed != 0 ? CalSub::FormatTrimmed(value, n) : CalSub::FormatFixed(value, n);
}

// Moves the reading base line clear of the segment: 0.1 height on its left
// ("bc ") or below it with the text's top 0.2 height clear ("tc ").
void PlaceBeside(GeoLine& line, const std::string& code, double textHeight, std::string& align) {
  align = "11";
  // A negative distance moves to the right of the base line. At height 10 the offset is 1 to the
  // left or 12 to the right.
  OffsetLine(line, code == "bc " ? 0.1 * textHeight : -1.2 * textHeight);
}

}  // namespace

// The base line runs from the midpoint to the end with the greater x, so the text reads left to
// right: (10,0) to (0,0) gives (5,0) to (10,0) and "bc ". The caller's segment is overwritten with
// this half.
std::string TextSide(GeoLine& line, std::int16_t swap) {
  double x1 = CalSub::RoundDecimal(line.X1, 2), y1 = CalSub::RoundDecimal(line.Y1, 2);
  double x2 = CalSub::RoundDecimal(line.X2, 2), y2 = CalSub::RoundDecimal(line.Y2, 2);
  double mx = 0, my = 0;
  MidPoint(x1, y1, x2, y2, mx, my);
  std::string code;
  if (x2 > x1) {
    code = "tc ";
    line = {mx, my, x2, y2};
  } else {
    code = "bc ";
    line = {mx, my, x1, y1};
    // A base line pointing straight down, to the whole degree, is turned to the other end so that
    // the text reads upwards.
    if (LineAngle(line, 0) == 270) line = {mx, my, x2, y2};
  }
  // Exchanges only the code, which puts the text on the other side; the base line stays.
  if (swap == -1) code = code == "bc " ? "tc " : "bc ";
  return code;
}

std::string DimensionText(GeoLine& line, std::int16_t n, double textHeight, double& value, std::int16_t trimmed,
                          std::string& align) {
  std::string number = NumberText(value, n, trimmed);
  // TextSide rewrites the line before PlaceBeside runs, so the offset applies to the new base
  // line.
  PlaceBeside(line, TextSide(line, -1), textHeight, align);
  return "(" + number + ")";
}

std::string DistanceText(GeoLine& line, std::int16_t n, double textHeight, double divisor, std::int16_t trimmed,
                         std::string& align) {
  // Measured first, because TextSide cuts the line to half its length.
  double length = std::sqrt((line.X1 - line.X2) * (line.X1 - line.X2) + (line.Y1 - line.Y2) * (line.Y1 - line.Y2));
  double value = CalSub::LeadingNumber(CalSub::GeneralText(length / divisor));
  std::string number = NumberText(value, n, trimmed);
  PlaceBeside(line, TextSide(line, 1), textHeight, align);
  return number;
}

std::string FormatXYZ(double x, double y, double z) {
  return CalSub::GeneralText(x) + "," + CalSub::GeneralText(y) + "," + CalSub::GeneralText(z) + " ";
}

void SwapSingle(float& a, float& b) { std::swap(a, b); }
void SwapDouble(double& a, double& b) { std::swap(a, b); }

std::string FileNameOf(std::string_view path) { return pathutil::FileNameOf(path); }

void KillFile(std::string_view path) {
  std::error_code ec;
  std::filesystem::path p(pathutil::Resolve(path));
  // remove would also delete an empty folder, so folders are left out here.
  if (std::filesystem::is_directory(p, ec)) return;
  std::filesystem::remove(p, ec);
}

std::function<std::vector<std::string>(std::string_view kind)> ListItemsSource;

std::int16_t FindListIndex(std::string_view kind, std::string_view text) {
  if (text.empty()) return -1;
  if (kind != "記号" && kind != "規格名" && kind != "単位" && kind != "フォントサイズ") return -1;
  // Calling an empty std::function would throw.
  if (!ListItemsSource) return -1;
  std::vector<std::string> items = ListItemsSource(kind);
  // The bound keeps the index within int16, whose greatest value is 32767; of equal items the
  // first wins.
  for (std::size_t i = 0; i < items.size() && i < 32768; ++i)
    if (items[i] == text) return static_cast<std::int16_t>(i);
  return -1;
}

}  // namespace Module1
