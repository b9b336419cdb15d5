// The CP932 codec and fixed-length fields.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "common/cp932.h"
#include "common/fixed_string.h"
#include "common/text_codec.h"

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
  // Read over a field that held something else, as the store's slots are.
  const std::string others[] = {cp932::FixedField("構造物構造物", 12), "LAYER-1     ", raw};
  for (const std::string& before : others)
    for (const std::string& now : others) {
      FixedString<12> slot = FixedString<12>::FromBytes(before);
      slot.AssignBytes(now);
      EXPECT_EQ(slot, FixedString<12>::FromBytes(now));
      EXPECT_EQ(slot.bytes(), now);
      FixedString<12> copy = FixedString<12>::FromBytes(before);
      copy = slot;
      EXPECT_EQ(copy.str(), slot.str());
    }
  // A field of half-width kana grows threefold.
  std::string kana;
  for (int i = 0; i < 128; ++i) kana += "ｱ";
  const std::string sokko = "側溝" + std::string(124, ' ');
  FixedString<128> text;
  for (const auto& [raw, utf8] : {std::pair{std::string(128, '\xB1'), kana}, std::pair{cp932::FixedField("側溝", 128), sokko},
                                  std::pair{std::string(128, '\xB1'), kana}, std::pair{cp932::FixedField("側溝", 128), sokko}}) {
    text.AssignBytes(raw);
    EXPECT_EQ(text.str(), utf8);
  }
}

// The decoder against iconv's own converter run the way the codec always
// ran it: every single byte, every lead/trail pair alone and with ASCII on
// either side, so replacements and what they skip must agree too.
TEST(Cp932, DecodesEveryByteAndPairAsIconvDoes) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  const auto viaIconv = [cd](const std::string& in) {
    return textcodec::Convert(cd, in, "\xEF\xBF\xBD", [](unsigned char b, std::size_t left) {
      return (cp932::IsLeadByte(b) && left >= 2) ? std::size_t{2} : std::size_t{1};
    });
  };
  int mismatches = 0;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    for (const std::string& in : {one, "A" + one, one + "A"})
      if (cp932::ToUtf8(in) != viaIconv(in) && ++mismatches < 10) ADD_FAILURE() << "byte " << b;
    for (int t = 0; t < 256; ++t) {
      const std::string pair = one + static_cast<char>(t);
      for (const std::string& in : {pair, pair + "A", "A" + pair})
        if (cp932::ToUtf8(in) != viaIconv(in) && ++mismatches < 10) ADD_FAILURE() << "bytes " << b << " " << t;
    }
  }
  iconv_close(cd);
  EXPECT_EQ(mismatches, 0);
}
