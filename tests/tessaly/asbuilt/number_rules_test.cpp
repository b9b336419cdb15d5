// The difference of design and measured values, the stored entry text, the
// digit format with its halves, and the lower-limit test.
#include <gtest/gtest.h>

#include "tessaly/asbuilt/chart_data.h"
#include "tessaly/asbuilt/number_rules.h"

namespace Tessaly {
using namespace Dekigata;

// Halves go towards plus infinity at the fourth decimal, as in floor(x * 10000 + 0.5). The two
// directions are therefore not always mirror images: 0 and 0.00005 give 0 one way and 0.0001 the
// other.
TEST(AsBuiltNumbers, DifferenceTakesTheSignAndRoundsHalvesUp) {
  struct Case {
    const char *design, *measured, *designMinus, *measuredMinus;
  };
  for (const Case& c : {Case{"12.5", "12.25", "0.25", "-0.25"}, Case{"1", "0.33333", "0.6667", "-0.6667"},
                        Case{"0", "0.00005", "0", "0.0001"},  // -0.5 of the fourth decimal goes up to 0
                        // The half is judged on the binary product, here a little below 1.5.
                        Case{"0", "0.00015", "-0.0001", "0.0001"}, Case{"10", "10", "0", "0"},
                        Case{"", "3", "", ""}, Case{"3", "", "", ""}}) {
    SCOPED_TRACE(std::string(c.design) + " / " + c.measured);
    // The last argument picks the direction, true meaning measured minus design. An empty side
    // gives empty text, not a difference from zero.
    EXPECT_EQ(DifferenceText(c.design, c.measured, false), c.designMinus);
    EXPECT_EQ(DifferenceText(c.design, c.measured, true), c.measuredMinus);
  }
}

TEST(AsBuiltNumbers, DigitFormatRoundsHalvesToEven) {
  struct Case {
    const char *value, *format, *shown;
  };
  // 0.0005 lies slightly above the half in binary yet shows as 0.000, so ties must not be judged
  // on the exact binary value. A rounded-off -0.4 loses its sign, an empty value shows as zero,
  // and "0.0000" rounds to a whole number just as an empty format does.
  for (const Case& c : {Case{"12.5", "0.00", "12.50"}, Case{"0.125", "0.00", "0.12"}, Case{"0.135", "0.00", "0.14"},
                        Case{"2.5", "0", "2"}, Case{"3.5", "0", "4"}, Case{"-2.5", "0", "-2"}, Case{"-0.4", "0", "0"},
                        Case{"12.34", "0", "12"}, Case{"1.25", "0.0", "1.2"}, Case{"1.35", "0.0", "1.4"},
                        Case{"0.0005", "0.000", "0.000"}, Case{"0.0015", "0.000", "0.002"}, Case{"7", "0.000", "7.000"},
                        Case{"2.5", "", "2"}, Case{"4.5", "0.0000", "4"}, Case{"", "0.00", "0.00"}}) {
    SCOPED_TRACE(std::string(c.value) + " as " + c.format);
    EXPECT_EQ(FormatByDigits(c.value, c.format), c.shown);
  }
}

TEST(AsBuiltNumbers, EntriesAreKeptAsTheirGeneralText) {
  EXPECT_EQ(StoredValueText(""), "");
  EXPECT_EQ(StoredValueText("12.50"), "12.5");
  EXPECT_EQ(StoredValueText(" -0.00150"), "-0.0015");
  // Text that is no number becomes "0", while an empty entry stays empty.
  EXPECT_EQ(StoredValueText("abc"), "0");
}

TEST(AsBuiltNumbers, SpecLimitsAndTheNumericFilter) {
  EXPECT_TRUE(LowerAboveUpper("60", "50"));
  EXPECT_FALSE(LowerAboveUpper("50", "50"));
  EXPECT_FALSE(LowerAboveUpper("60", ""));
  EXPECT_EQ(UpperLimitMessage("50.0"), "50以下の数値を入力してください。");
  struct Case {
    const char* box;
    char typed;
    bool passes;
  };
  // A minus passes while the box is empty or holds "0", and a second decimal point is refused.
  for (const Case& c : {Case{"", '-', true}, Case{"0", '-', true}, Case{"1", '-', false}, Case{"1.5", '.', false},
                        Case{"15", '.', true}, Case{"", '7', true}, Case{"", 'e', false}, Case{"", '+', false}}) {
    SCOPED_TRACE(std::string(c.box) + " + " + c.typed);
    EXPECT_EQ(NumericKeyPasses(c.box, c.typed), c.passes);
  }
}

TEST(AsBuiltNumbers, OnlyTheLowerLimitRefusesAnEntry) {
  EXPECT_TRUE(BelowLowerLimit("-5.1", "-5"));
  // A value equal to the limit passes; an empty entry or an empty limit refuses nothing.
  EXPECT_FALSE(BelowLowerLimit("-5", "-5"));
  EXPECT_FALSE(BelowLowerLimit("", "-5"));
  EXPECT_FALSE(BelowLowerLimit("-100", ""));
  EXPECT_EQ(LowerLimitMessage("-5.0"), "-5以上の数値を入力してください。");
}

TEST(AsBuiltNumbers, ChangedMethodRecomputesEveryNamedStationInTheGrid) {
  ChartData d;
  auto station = [&](int sheet, int row, const char* name, const char* design, const char* measured, const char* diff) {
    d.StationData(sheet, row, 1) = name;
    d.StationData(sheet, row, DesignColumn(2)) = design;
    d.StationData(sheet, row, MeasuredColumn(2)) = measured;
    d.StationData(sheet, row, DifferenceColumn(2)) = diff;
  };
  station(0, 1, "No.1", "12.5", "12.25", "0.25");
  // Row 3 is the last row of the three-row grid and must still be recomputed.
  station(7, 3, "No.3", "1", "0.33333", "0.6667");
  station(2, 1, "", "5", "4", "1");      // no name: skipped
  station(2, 2, "No.2", "5", "", "9");   // one side missing: kept
  station(2, 4, "No.4", "5", "4", "1");  // beyond the grid's rows
  // Had the skipped stations been recomputed, their "1" would have become "-1". The "9" also
  // stays, although DifferenceText would give empty text for a missing side.
  RecalcDifferences(d, 3, 5, true);
  EXPECT_EQ(d.StationData(0, 1, DifferenceColumn(2)), "-0.25");
  EXPECT_EQ(d.StationData(7, 3, DifferenceColumn(2)), "-0.6667");
  EXPECT_EQ(d.StationData(2, 1, DifferenceColumn(2)), "1");
  EXPECT_EQ(d.StationData(2, 2, DifferenceColumn(2)), "9");
  EXPECT_EQ(d.StationData(2, 4, DifferenceColumn(2)), "1");
  // The direction is reversed here, so touching the second spec would bring back "0.25".
  RecalcDifferences(d, 3, 1, false);  // spec 2 lies beyond a one-spec grid
  EXPECT_EQ(d.StationData(0, 1, DifferenceColumn(2)), "-0.25");
}
}  // namespace Tessaly
