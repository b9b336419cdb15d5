// The CP932 codec and fixed-length fields.
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/fixed_string.h"

TEST(Cp932, RoundTripsJapaneseAndHalfWidthKana) {
  const std::string text = "構造物ｿｸｺﾞ 側溝 表示①";
  const std::string bytes = cp932::FromUtf8(text);
  EXPECT_EQ(bytes.substr(0, 2), "\x8D\x5C");  // 構: trail byte 0x5C, the backslash
  EXPECT_EQ(cp932::ToUtf8(bytes), text);
  EXPECT_EQ(cp932::ByteLength("ｱ"), 1u);
  EXPECT_EQ(cp932::ByteLength("ア"), 2u);
}

TEST(Cp932, BrokenInputIsReplacedNotDropped) {
  EXPECT_EQ(cp932::ToUtf8(std::string("A\x81", 2)), "A\xEF\xBF\xBD");  // a lead byte at the end
  EXPECT_EQ(cp932::FromUtf8("A\xF0\x9F\x98\x80" "B"), "A?B");          // no such character in CP932
}

TEST(Cp932, FixedFieldsPadAndNeverSplitACharacter) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* field;  // as UTF-8 with its padding
  };
  const Case cases[] = {
      {"ABC", 5, "ABC  "},
      {"ABCDEFGHIJKLMN", 12, "ABCDEFGHIJKL"},
      {"構造物構造物", 12, "構造物構造物"},
      {"A構造物構造物", 12, "A構造物構造 "},  // the sixth double-byte character would need byte 13
      {"", 3, "   "},
  };
  for (const Case& c : cases) {
    const std::string bytes = cp932::FixedField(c.text, c.width);
    EXPECT_EQ(bytes.size(), c.width);
    EXPECT_EQ(cp932::ToUtf8(bytes), c.field) << c.text;
    FixedString<12> f;
    if (c.width == 12) {
      f = c.text;
      EXPECT_EQ(f.str(), c.field);
      EXPECT_EQ(f.bytes(), bytes);
    }
  }
  EXPECT_EQ(cp932::ReadField(std::string("ab  \0\0", 6)), "ab");
  EXPECT_EQ(cp932::CutToBytes("あいう", 5), "あい");
}

TEST(Cp932, FixedStringFromFileBytes) {
  const std::string raw = cp932::FixedField("側溝", 12);
  auto f = FixedString<12>::FromBytes(raw);
  EXPECT_EQ(f.trimmed(), "側溝");
  EXPECT_EQ(f.bytes(), raw);
  EXPECT_EQ(FixedString<4>::FromBytes("ab").str(), "ab  ");
}
