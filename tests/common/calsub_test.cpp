// Number texts with halves to even, the general form and comma splitting.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/calsub.h"

namespace {

// A value, the number of decimals asked for and the exact text expected.
struct FixedCase {
  double value;
  int n;
  const char* text;
};

TEST(CalSubFormatFixed, RoundsHalvesToEvenAndShowsExactlyNDecimals) {
  // Halves go to the even neighbour: 0.125 is 12.5 hundredths and gives 0.12, while 0.375 is 37.5
  // and gives 0.38. 9.995 carries into a new digit as 10.00, and -0.001 must lose its sign once it
  // rounds to zero.
  const FixedCase cases[] = {
      {2.5, 0, "2"},           {3.5, 0, "4"},       {-2.5, 0, "-2"},      {0.5, 0, "0"},
      {1.5, 0, "2"},           {-1.25, 1, "-1.2"},  {1234567.891, 2, "1234567.89"},
      {0.5, 2, "0.50"},        {3, 2, "3.00"},      {0.125, 2, "0.12"},   {0.375, 2, "0.38"},
      {3.14159, 0, "3"},       {3.14159, 1, "3.1"}, {3.14159, 2, "3.14"}, {3.14159, 3, "3.142"},
      {3.14159, 4, "3.1416"},  {9.995, 2, "10.00"}, {0.0015, 3, "0.002"}, {0.0005, 3, "0.000"},
      {-0.001, 2, "0.00"},     {0.04, 0, "0"},      {1e20, 0, "100000000000000000000"},
      {123456789.5, 0, "123456790"},
  };
  for (const FixedCase& c : cases) {
    // Names the failing row, since the expectation below is the same line for each case.
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.n);
    EXPECT_EQ(CalSub::FormatFixed(c.value, static_cast<std::int16_t>(c.n)), c.text);
  }
}

// The chosen rule: a half is judged on the shortest decimal text of the
// value, not on its binary expansion (2.675 is stored a little below 2.675).
TEST(CalSubFormatFixed, JudgesHalvesOnTheDecimalTextOfTheValue) {
  // 267.5 hundredths lie between 267 and 268, and the even one wins. Judged on the stored binary
  // value, the result would be 2.67.
  EXPECT_EQ(CalSub::FormatFixed(2.675, 2), "2.68");
  EXPECT_EQ(CalSub::FormatFixed(2.665, 2), "2.66");
  EXPECT_EQ(CalSub::FormatFixed(1.005, 2), "1.00");
  EXPECT_EQ(CalSub::FormatFixed(1.015, 2), "1.02");
  // Just past or just short of the half, the even rule no longer applies and the nearer neighbour
  // is taken.
  EXPECT_EQ(CalSub::FormatFixed(2.6750000001, 2), "2.68");
  EXPECT_EQ(CalSub::FormatFixed(2.6749999999, 2), "2.67");
  EXPECT_DOUBLE_EQ(CalSub::RoundDecimal(2.675, 2), 2.68);
  // A float has to be judged on its own shortest text. Widened to double first, 2.675f is about
  // 2.67499995 and would give 2.67, and 0.0125f lies slightly above the half and would give 0.013.
  EXPECT_FLOAT_EQ(CalSub::RoundDecimal(2.675f, 2), 2.68f);
  EXPECT_FLOAT_EQ(CalSub::RoundDecimal(0.0125f, 3), 0.012f);
}

// Five and -1 are the first counts outside the accepted range on either side.
TEST(CalSubFormatFixed, RefusesCountsOutsideZeroToFourAndNonNumbers) {
  EXPECT_EQ(CalSub::FormatFixed(0.5, 5), "");
  EXPECT_EQ(CalSub::FormatFixed(0.5, -1), "");
  EXPECT_EQ(CalSub::FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "");
  EXPECT_EQ(CalSub::FormatFixed(std::numeric_limits<double>::infinity(), 2), "");
}

// The field after is what the caller's variable must hold when the call returns, since
// FormatTrimmed also writes the rounded value back.
struct TrimmedCase {
  double value;
  int n;
  const char* text;
  double after;
};

TEST(CalSubFormatTrimmed, DropsTrailingZerosBeyondTheFirstAndKeepsTheRoundedValue) {
  // One decimal stays even if it is zero, so 10.001 with 2 becomes 10.0, but with 0 decimals there
  // is no point at all. A count of 6 yields no text and still rounds the value to 1.234568,
  // whereas -1 leaves 7.5 as it was.
  const TrimmedCase cases[] = {
      {7, 3, "7.0", 7},           {7.12345, 3, "7.123", 7.123}, {3.10, 2, "3.1", 3.1},
      {3, 0, "3", 3},             {3, 4, "3.0", 3},             {3.14159, 4, "3.1416", 3.1416},
      {2.5, 0, "2", 2},           {0.125, 2, "0.12", 0.12},     {-0.05, 1, "0.0", 0},
      {1.23456789, 6, "", 1.234568}, {7.5, -1, "", 7.5},        {10.001, 2, "10.0", 10},
  };
  for (const TrimmedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.n);
    // A copy is needed because the call changes its argument and the cases are const.
    double v = c.value;
    EXPECT_EQ(CalSub::FormatTrimmed(v, static_cast<std::int16_t>(c.n)), c.text);
    EXPECT_DOUBLE_EQ(v, c.after);
    // The comparison above treats -0 and 0 as equal, so the sign needs its own check; the case
    // -0.05 with 1 reaches it.
    EXPECT_FALSE(std::signbit(v) && v == 0) << "no negative zero";
  }
}

TEST(CalSubGeneralText, WritesUpTo15SignificantDigitsOr7ForSingles) {
  EXPECT_EQ(CalSub::GeneralText(90.0), "90");
  EXPECT_EQ(CalSub::GeneralText(0.5), "0.5");
  EXPECT_EQ(CalSub::GeneralText(-2.0), "-2");
  EXPECT_EQ(CalSub::GeneralText(-0.0), "0");
  // Widening keeps the float's error, which shows within 15 digits; the float call below stops at
  // 7 digits and hides it.
  EXPECT_EQ(CalSub::GeneralText(double(12.3456f)), "12.3456001281738");
  EXPECT_EQ(CalSub::GeneralText(0.1 + 0.2), "0.3");
  EXPECT_EQ(CalSub::GeneralText(12.3456f), "12.3456");
  EXPECT_EQ(CalSub::GeneralText(123456.7f), "123456.7");
  EXPECT_EQ(CalSub::GeneralText(1.0f / 3.0f), "0.3333333");
}

// Blanks are skipped even between digits, D works as an exponent letter like E, and an exponent
// without digits is dropped, so 1e reads as 1. Text without a number, or a number too large for a
// double such as 1e999, gives 0.
TEST(CalSubLeadingNumber, ReadsTheNumberAtTheStartIgnoringBlanks) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1200", 1200}, {"12.5cm", 12.5}, {" 1 2 .5", 12.5}, {"-.5", -0.5}, {"+3", 3},   {"", 0},
      {"abc", 0},     {"-", 0},         {"1e3", 1000},     {"2D2", 200},  {"1e", 1},   {"1e999", 0},
      {".", 0},       {"7,8", 7},       {" 4 \r", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(CalSub::LeadingNumber(c.text), c.value);
  }
}

TEST(CalSubSplit, FillsValuesFromCommaPiecesAndLeavesTheRest) {
  // Both variables carry over from call to call, so the order of the steps matters: b is still 8
  // after "15" because that text has no second piece.
  float a = 7, b = 8;
  CalSub::SplitPair("", a, b);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  CalSub::SplitPair("15", a, b);
  EXPECT_EQ(a, 15);
  EXPECT_EQ(b, 8);
  CalSub::SplitPair("1,2,3", a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  CalSub::SplitPair("1200,3400", a, b);
  EXPECT_EQ(a, 1200);
  EXPECT_EQ(b, 3400);
  // An empty piece before a comma counts as a piece and sets 0, unlike a missing piece, which
  // leaves the variable alone.
  CalSub::SplitPair(",5", a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  CalSub::SplitPair("9,", a, b);
  EXPECT_EQ(a, 9);
  EXPECT_EQ(b, 5) << "a closing comma adds no empty piece";
  // The largest float is about 3.4e38, so 1e39 does not fit; a falls from 9 to 0 and the second
  // piece is still read.
  CalSub::SplitPair("1e39,2", a, b);
  EXPECT_EQ(a, 0) << "beyond single precision counts as no number";
  EXPECT_EQ(b, 2);

  // Negative start values make an untouched field visible. The fifth piece, 50, has no field and
  // is dropped.
  CalSub::FourValues r{-1, -2, -3, -4};
  CalSub::SplitFour("10,20,30,40,50", r);
  EXPECT_EQ(r.First, 10);
  EXPECT_EQ(r.Second, 20);
  EXPECT_EQ(r.Third, 30);
  EXPECT_EQ(r.Fourth, 40);
  // Set afresh so that Fourth can show it was left alone, while the empty second piece turns
  // Second from -2 to 0.
  r = {-1, -2, -3, -4};
  CalSub::SplitFour("1,,3", r);
  EXPECT_EQ(r.First, 1);
  EXPECT_EQ(r.Second, 0);
  EXPECT_EQ(r.Third, 3);
  EXPECT_EQ(r.Fourth, -4);
}

}  // namespace
