// The one DXF value reading: group code lines, the three number rules and
// the line-type names, over the table of cases both readers take alike.
#include <gtest/gtest.h>

#include <cmath>

#include "common/dxf_shared.h"
#include "common/dxf_values.h"
#include "dxf_value_cases.h"

namespace {

// Each case row gives one text and what the strict and the lenient reader make of it, so the two
// rules are checked side by side on the same input.
TEST(DxfValues, NumbersByEachRule) {
  for (const DxfValueCase& c : kDxfValueCases) {
    // -99 marks the target as untouched. On a refused text the strict reader must leave it there,
    // which lets one comparison with value_or(-99) cover both outcomes.
    double v = -99;
    EXPECT_EQ(CNV::DxfStrictNumber(c.value, v), c.strict.has_value()) << "'" << c.value << "'";
    EXPECT_EQ(v, c.strict.value_or(-99)) << "'" << c.value << "': a refused value leaves the target";
    EXPECT_EQ(CNV::DxfLenientNumber(c.value), c.lenient) << "'" << c.value << "'";
    // Negative zero compares equal to zero, so the check above cannot see it; only the sign bit
    // tells the two apart.
    if (c.lenient == 0) {
      EXPECT_FALSE(std::signbit(CNV::DxfLenientNumber(c.value))) << "no negative zero: '" << c.value << "'";
    }
  }
  for (const DxfWholeCase& c : kDxfWholeCases) EXPECT_EQ(CNV::DxfWholeInt16(c.value), c.whole16) << c.value;
  EXPECT_EQ(CNV::DxfWholeInt32("40000"), 40000);
  // 1e12 is beyond 32 bits and is held at the largest value, 2147483647, instead of wrapping.
  EXPECT_EQ(CNV::DxfWholeInt32("1e12"), 2147483647);
}

TEST(DxfValues, GroupCodeLines) {
  const struct {
    const char* line;
    int code;  // -2: no group code
  } cases[] = {{"10", 10},   {"  8", 8},   {"100 ", 100}, {"+62", 62}, {"-1", -1},
               {"0x10", -2}, {"10.0", -2}, {"70000", -2}, {"1 0", -2}, {"abc", -2}};
  for (const auto& c : cases) {
    std::int16_t code = 0;
    // 70000 is a plain number but does not fit the 16-bit code, so it is refused like the
    // malformed lines.
    EXPECT_EQ(CNV::ParseDxfGroupCode(c.line, code), c.code != -2) << c.line;
    if (c.code != -2) {
      EXPECT_EQ(code, c.code) << c.line;
    }
  }
  // The pair reader goes by the same rule.
  CNV::DxfInput in(std::string("+10\r\n5\r\n0x10\r\n6\r\n"));
  std::int16_t code = 0;
  std::string value;
  EXPECT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Pair);
  EXPECT_EQ(code, 10);
  EXPECT_EQ(in.ReadPair(code, value), CNV::DxfInput::Read::Error);
}

TEST(DxfValues, LineTypeNames) {
  const struct {
    const char* name;
    int type;
  } cases[] = {{"DASHED", 2}, {"HIDDENX2", 2}, {"CENTER", 3}, {"ACAD_ISO102W100", 3}, {"PHANTOM2", 4},
               {"ACAD_ISO15W100", 4}, {"CONTINUOUS", 0}, {"BYLAYER", 0}, {"hidden", 0}, {"ACAD_ISO10W100", 0},
               {"", 0}};
  // Names are compared with their case, so "hidden" gives 0, the same as an unknown or empty name.
  for (const auto& c : cases) EXPECT_EQ(CNV::LineTypeOfName(c.name), c.type) << c.name;
}

}  // namespace
