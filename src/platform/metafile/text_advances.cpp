#include "platform/metafile/text_advances.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace metafile {
namespace {

std::int64_t Whole(double v) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  return std::isfinite(v) ? std::llround(std::clamp(v, -kMax, kMax)) : 0;
}

}  // namespace

std::vector<std::int32_t> TextAdvances(const QFont& font, const QString& text, double scale) {
  std::vector<std::int32_t> dx(static_cast<std::size_t>(text.size()), 0);
  if (text.isEmpty()) return dx;
  // One line, never wrapped: the cursor positions are where the characters start.
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const double width = QFontMetricsF(font).horizontalAdvance(text);
  std::int64_t before = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) continue;
    const double end = i + 1 == text.size() ? width : line.isValid() ? line.cursorToX(int(i + 1)) : width;
    const std::int64_t at = Whole(end * scale);
    // The pair's first unit carries the advance of the whole character.
    const qsizetype unit = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate() ? i - 1 : i;
    dx[static_cast<std::size_t>(unit)] = static_cast<std::int32_t>(at - before);
    before = at;
  }
  return dx;
}

}  // namespace metafile
