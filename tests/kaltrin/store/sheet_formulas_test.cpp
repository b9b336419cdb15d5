// The boxes recomputed over the sheet's records: every Result set, Value
// taken only by the boxes a formula computed.
#include <gtest/gtest.h>

#include "kaltrin/store/sheet_formulas.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

// Carries a sheet's records to the formula code and brings the results back. EvaluateBoxFormulas
// takes box values from the texts in FormulaInputs and updates both those texts and the records,
// while FormulaShape hands the formula check its flags. Arrays count from 0, so a1 is Boxes[0].
TEST(SheetFormulas, ResultsAndValuesGoBackIntoTheRecords) {
  StructureSheet sheet = EmptySheet();
  Formula::FormulaInputs in;
  auto place = [&](int n, const char* text, const char* formula) {
    sheet.Boxes[n - 1].Used = -1;
    sheet.Boxes[n - 1].Formula = formula;
    // The 7 differs from every expected result, so a field left alone can be told from one that
    // was written.
    sheet.Boxes[n - 1].Value = 7;
    sheet.Boxes[n - 1].Result = 7;
    in.BoxTexts[n - 1] = text;
  };
  place(1, "1000", "");
  place(2, "2000", "");
  place(3, "0", "a3=a1+a2");
  place(4, "0", "a4=a2");
  place(5, "0", "a5=a1/0");
  sheet.Boxes[5].Formula = "a6=a1+a2";  // not placed
  sheet.Boxes[5].Value = 7;
  sheet.Boxes[5].Result = 7;

  EvaluateBoxFormulas(sheet, in);
  EXPECT_EQ(in.BoxTexts[2], "3000");
  EXPECT_EQ(sheet.Boxes[2].Result, 3000);
  EXPECT_EQ(sheet.Boxes[2].Value, 3000);
  EXPECT_EQ(sheet.Boxes[3].Value, 2000);
  EXPECT_EQ(sheet.Boxes[4].Value, 0);  // a failed calculation leaves 0
  EXPECT_EQ(in.BoxTexts[4], "");
  EXPECT_EQ(sheet.Boxes[0].Result, 0);  // no formula: Result 0, Value kept
  EXPECT_EQ(sheet.Boxes[0].Value, 7);
  EXPECT_EQ(sheet.Boxes[5].Result, 0);
  EXPECT_EQ(sheet.Boxes[5].Value, 7);
}

TEST(SheetFormulas, ShapeFollowsTheRecordsFlags) {
  StructureSheet sheet = EmptySheet();
  sheet.Boxes[6].Used = -1;
  sheet.Boxes[6].Formula = "a7=a1*2";
  sheet.Names[2].IsNumeric = 1;
  sheet.Lengths[1].Shown = 0;
  const Formula::SheetShape s = FormulaShape(sheet);
  EXPECT_TRUE(s.Boxes[6].Placed);
  EXPECT_EQ(s.Boxes[6].Formula, "a7=a1*2");
  EXPECT_FALSE(s.Boxes[0].Placed);
  EXPECT_TRUE(s.RowNumeric[2]);
  EXPECT_FALSE(s.RowNumeric[0]);
  EXPECT_TRUE(s.LengthShown[0]);
  EXPECT_FALSE(s.LengthShown[1]);
  // n3 is Names[2], numeric; a7 is Boxes[6], placed; L1 is Lengths[0], shown. An empty answer
  // means the formula is accepted.
  EXPECT_EQ(Formula::CheckNameFormula("n3*a7*L1", s), "");
}

}  // namespace
}  // namespace Kaltrin
