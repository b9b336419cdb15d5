// The spacing array of a text record: each character's advance, the
// characters of one cluster sharing it by their own widths.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <numeric>

#include "platform/metafile/text_advances.h"

using metafile::TextAdvances;

TEST(TextAdvances, EachCharacterOfAClusterKeepsItsOwnAdvance) {
  QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
  font.setPixelSize(100);
  const struct {
    const char* text;
    std::vector<std::int32_t> advances;
  } cases[] = {
      // A half-width kana and its voiced mark: half an em each, as printed.
      {"ﾎﾞｯｸｽ", {50, 50, 50, 50, 50}},
      {"ﾊﾟﾈﾙ 1", {50, 50, 50, 50, 50, 50}},
      {"幅W", {100, 50}},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(TextAdvances(font, text), c.advances) << c.text;
    const std::vector<std::int32_t> scaled = TextAdvances(font, text, 0.1);
    EXPECT_EQ(std::accumulate(scaled.begin(), scaled.end(), 0), std::lround(QFontMetricsF(font).horizontalAdvance(text) * 0.1))
        << c.text;
  }
  // A combining accent takes nothing of its own: the letter carries both.
  const std::vector<std::int32_t> accent = TextAdvances(font, QString::fromUtf8("e\xCC\x81x"));
  ASSERT_EQ(accent.size(), 3u);
  EXPECT_GT(accent[0], 0);
  EXPECT_EQ(accent[1], 0);
}
