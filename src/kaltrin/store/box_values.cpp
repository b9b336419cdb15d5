// Box corners and printed box texts; the twips distances are rounded as the
// sheet rounds them, halves to even.
#include "kaltrin/store/box_values.h"

#include <cmath>

#include "common/text_codec.h"

namespace Kaltrin {
WorldPoint FigureBoxWorld(const FigurePicture& p, double left, double top) {
  const double e = std::nearbyint(left - p.FrameLeft);
  const double f = std::nearbyint(top - p.FrameTop);
  const double g = std::nearbyint(double(p.Twips.Height) - f);
  const double k = double(p.Twips.Width) / double(p.Fitted.Width);
  return {e / k + p.Fitted.Left, double(p.Fitted.Top) + double(p.Fitted.Height) + g / k};
}

std::string PrintedBoxText(const std::string& text, BoxAlign align) {
  const std::size_t n = textcodec::CharCount(text);
  if (n == 0 || n > 4) return text;
  static const int right[] = {6, 4, 3, 1}, centre[] = {4, 3, 2, 1};
  const int blanks = align == BoxAlign::Right ? right[n - 1] : align == BoxAlign::Center ? centre[n - 1] : 0;
  return std::string(std::size_t(blanks), ' ') + text;
}
}  // namespace Kaltrin
