// The small routines Kaltrin shares: end marker, font name, vector angles,
// DXF section skip and the figure extent.
#include <gtest/gtest.h>

#include "common/cad_shared.h"
#include "common/dxf_shared.h"

namespace {

// The marker is "null" in lower case, and everything from its first occurrence on is dropped. Text
// without it comes back unchanged, trailing blanks included.
TEST(SharedStripTextMarker, CutsAtTheFirstExactMarker) {
  EXPECT_EQ(Cad::StripTextMarker("ABCnull   "), "ABC");
  EXPECT_EQ(Cad::StripTextMarker("ABC"), "ABC");
  EXPECT_EQ(Cad::StripTextMarker("ABC  "), "ABC  ");
  EXPECT_EQ(Cad::StripTextMarker(""), "");
  EXPECT_EQ(Cad::StripTextMarker("nullnull"), "");
  EXPECT_EQ(Cad::StripTextMarker("ABCNULL"), "ABCNULL");
  EXPECT_EQ(Cad::StripTextMarker("nul"), "nul");
  EXPECT_EQ(Cad::StripTextMarker("図面null"), "図面");
}

// Only the first slash counts, so whatever follows it is lost; a name without one just loses its
// trailing blanks.
TEST(SharedFontNamePart, CutsAtTheSlashAndDropsTrailingBlanks) {
  EXPECT_EQ(Cad::FontNamePart("ＭＳ ゴシック/   "), "ＭＳ ゴシック");
  EXPECT_EQ(Cad::FontNamePart("ＭＳ 明朝/x/y"), "ＭＳ 明朝");
  EXPECT_EQ(Cad::FontNamePart("Arial   "), "Arial");
  EXPECT_EQ(Cad::FontNamePart("/"), "");
  EXPECT_EQ(Cad::FontNamePart(""), "");
}

// The same vector goes through both routines. (0, 1) is 90 degrees one way and three quarters of a
// turn, 4.712389, the other; a vector of no length gives 0 in both.
TEST(SharedAngles, AngleRadIsClockwiseAndAngleDegCounterClockwise) {
  struct Case {
    float dx, dy, rad, deg;
  } cases[] = {
      {1, 0, 0, 0},
      {0, 1, 4.712389f, 90},
      {0, -1, 1.5707964f, 270},
      {-1, 0, 3.1415927f, 180},
      {0, 0, 0, 0},
      {1, 1, 5.4977875f, 45},
      {1, -1, 0.7853982f, 315},
      {-1, 1, 3.926991f, 135},
      {-1, -1, 2.3561945f, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    EXPECT_FLOAT_EQ(Cad::AngleRad(c.dx, c.dy), c.rad);
    EXPECT_FLOAT_EQ(Cad::AngleDeg(c.dx, c.dy, 0), c.deg);
  }
  EXPECT_FLOAT_EQ(Cad::AngleDeg(0, -2, 0), 270);
  // The last argument is the number of decimals: 18.434949 becomes 18.43 with 2, and -1 leaves it
  // unrounded.
  EXPECT_FLOAT_EQ(Cad::AngleDeg(3, 1, 2), 18.43f);
  EXPECT_NEAR(Cad::AngleDeg(3, 1, -1), 18.434949f, 1e-5);
}

TEST(SharedDxfInput, SkipsToTheEndOfASection) {
  // The first ENDSEC stands under group code 5 and is only a value; the section ends at the one
  // under code 0.
  CNV::DxfInput in("  0\r\nCLASS\r\n  5\r\nENDSEC\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n");
  EXPECT_EQ(CNV::SkipToEndsec(in), 0);
  std::int16_t code = -1;
  std::string value;
  ASSERT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Pair) << "the ENDSEC pair is consumed, no more";
  EXPECT_EQ(code, 0);
  EXPECT_EQ(value, "SECTION");

  CNV::DxfInput open("  0\nCLASS\n  9\n$X\n");
  EXPECT_EQ(CNV::SkipToEndsec(open), 0) << "the end of the input ends the skip";
  // Blank lines up to the end of the input count as its end, but a blank line with more pairs
  // after it is an error, as blankInside shows.
  CNV::DxfInput trailing("  0\nA\n\n\n");
  EXPECT_EQ(CNV::SkipToEndsec(trailing), 0);

  CNV::DxfInput bad("  0\nA\nxyz\nENDSEC\n");
  EXPECT_EQ(CNV::SkipToEndsec(bad), -1);
  // 99999 does not fit a 16-bit group code, so the skip fails just as it does on "xyz".
  CNV::DxfInput huge("99999\nA\n");
  EXPECT_EQ(CNV::SkipToEndsec(huge), -1);
  CNV::DxfInput blankInside("  0\nA\n\n  0\nENDSEC\n");
  EXPECT_EQ(CNV::SkipToEndsec(blankInside), -1);
  CNV::DxfInput spaced("  0\n ENDSEC\n  0\nENDSEC\n");
  EXPECT_EQ(CNV::SkipToEndsec(spaced), 0);
  EXPECT_TRUE(spaced.AtEnd()) << "a value with a blank is not ENDSEC";
}

TEST(SharedDxfInput, DecodesValuesAndKeepsPositions) {
  // The value is in CP932 bytes and comes out as UTF-8 with its two trailing blanks kept. The last
  // line has no line end and must still be read.
  CNV::DxfInput in(std::string("  8\n\x90\x7d\x96\xca  \n 10\n1.5"));
  std::int16_t code = 0;
  std::string value;
  ASSERT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Pair);
  EXPECT_EQ(code, 8);
  EXPECT_EQ(value, "図面  ");
  std::size_t mark = in.Tell();
  ASSERT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Pair);
  EXPECT_EQ(value, "1.5");
  EXPECT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::End);
  // Going back must also work after the end was reported; the pair at the mark is then read again.
  in.Seek(mark);
  ASSERT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Pair);
  EXPECT_EQ(code, 10);
}

TEST(SharedExtent, GrowsFromTheResetValuesToHoldEveryPoint) {
  // The extent is shared state, so it is reset before use. The minimum starts huge and the maximum
  // hugely negative, so the first point sets both.
  CNV::ResetExtent();
  EXPECT_EQ(CNV::XMin, 9999999);
  EXPECT_EQ(CNV::YMax, -9999999);
  CNV::GrowExtent(5, -3);
  EXPECT_EQ(CNV::XMin, 5);
  EXPECT_EQ(CNV::XMax, 5);
  EXPECT_EQ(CNV::YMin, -3);
  EXPECT_EQ(CNV::YMax, -3);
  CNV::GrowExtent(-1, 10);
  // This point lies inside the extent and must move none of its four limits.
  CNV::GrowExtent(2, 2);
  EXPECT_EQ(CNV::XMin, -1);
  EXPECT_EQ(CNV::XMax, 5);
  EXPECT_EQ(CNV::YMin, -3);
  EXPECT_EQ(CNV::YMax, 10);
}

}  // namespace
