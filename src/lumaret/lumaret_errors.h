// The automation errors the control raises, and the rounding of its
// coordinates to longs.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/com_dispatch.h"

namespace lumaret {

inline platform::com::Error DivisionByZero() {
  return {platform::com::ErrorNumber::DivisionByZero, QStringLiteral("Division by zero")};
}
inline platform::com::Error Overflow() { return {platform::com::ErrorNumber::Overflow, QStringLiteral("Overflow")}; }
inline platform::com::Error InvalidValue() {
  return {platform::com::ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value")};
}
inline platform::com::Error FileAccess(const QString& path) {
  return {platform::com::ErrorNumber::FileAccess, QStringLiteral("Path/File access error: ") + path};
}

// To the nearest long, halves to the even neighbour; overflow beyond a long.
inline platform::com::Error RoundToLong(double v, std::int32_t* out) {
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return Overflow();
  *out = static_cast<std::int32_t>(r);
  return {};
}

// To the nearest long, halves to the even neighbour, held within a long
// (and 0 for no number) where a size must come out whatever the factor.
inline std::int32_t ClampToLong(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= -2147483648.0)) return r > 0 ? 2147483647 : r < 0 ? -2147483647 - 1 : 0;
  return r > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(r);
}

}  // namespace lumaret
