#include "kaltrin/formula/number_text.h"

#include <charconv>
#include <cmath>

#include "common/calsub.h"

namespace Kaltrin {
namespace Formula {

double ReadNumber(std::string_view text) { return CalSub::LeadingNumber(text); }

std::string NumberText(double value) { return CalSub::GeneralText(value); }

std::optional<double> RoundSignificant(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  // 14 digits after the point of the scientific form are 15 significant
  // digits, rounded the way the number text rounds them.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  double back = 0;
  if (std::from_chars(buf, res.ptr, back).ec != std::errc() || !std::isfinite(back)) return std::nullopt;
  return back + 0.0;
}

std::string FormatQuantity(std::string_view text, int decimals) {
  if (decimals < 0 || decimals > 3) return std::string();
  return CalSub::FormatFixed(ReadNumber(text), static_cast<std::int16_t>(decimals));
}

}  // namespace Formula
}  // namespace Kaltrin
