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
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(text);
  // Where each character ends. The cursor stands only between clusters, so
  // the characters of one (a half-width kana and its voiced mark) share the
  // cluster's width by their own advances, as they stand on paper.
  std::vector<double> ends(static_cast<std::size_t>(text.size()), width);
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    ends[std::size_t(i)] = line.isValid() ? line.cursorToX(int(i + 1)) : width;
  for (qsizetype from = 0; from < text.size();) {
    qsizetype to = from;
    while (to + 1 < text.size() && ends[std::size_t(to)] == ends[std::size_t(to + 1)]) ++to;
    if (to > from) {
      const double start = from > 0 ? ends[std::size_t(from - 1)] : 0, span = ends[std::size_t(to)] - start;
      double own = 0;
      for (qsizetype k = from; k <= to; ++k) own += metrics.horizontalAdvance(text[k]);
      double at = start;
      for (qsizetype k = from; k < to; ++k) {
        at += own > 0 ? span * metrics.horizontalAdvance(text[k]) / own : 0;
        ends[std::size_t(k)] = at;
      }
    }
    from = to + 1;
  }
  std::int64_t before = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) continue;
    const std::int64_t at = Whole(ends[std::size_t(i)] * scale);
    // The pair's first unit carries the advance of the whole character.
    const qsizetype unit = i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate() ? i - 1 : i;
    dx[static_cast<std::size_t>(unit)] = static_cast<std::int32_t>(at - before);
    before = at;
  }
  return dx;
}

}  // namespace metafile
