#include "common/cad_shared.h"

#include <cmath>

#include "common/calsub.h"
#include "common/module1_routines.h"
#include "common/plane_constants.h"

namespace Cad {

std::string StripTextMarker(std::string_view text) {
  std::size_t p = text.find("null");
  return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

std::string FontNamePart(std::string_view field) {
  std::string_view name = field.substr(0, field.find('/'));
  const std::size_t end = name.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : name.substr(0, end + 1));
}

float AngleRad(float dx, float dy) {
  // Clockwise from +x: the counter-clockwise direction of the vector mirrored in x.
  double rad = 0, unused = 0;
  Module1::VectorAngle(dx, -double(dy), rad, unused, -1);
  return static_cast<float>(rad);
}

float AngleDeg(float dx, float dy, std::int16_t n) {
  // The same directions as Module1's, held in single precision as the engine holds them.
  double rad = 0, unused = 0;
  Module1::VectorAngle(dx, dy, rad, unused, -1);
  float deg = static_cast<float>(std::fabs(double(static_cast<float>(rad)) * 180.0 / plane::Pi));
  return n == -1 ? deg : CalSub::RoundDecimal(deg, n);
}

}  // namespace Cad
