// The checks before a formula is registered: each warning byte for byte,
// in the order the checks run.
#include <gtest/gtest.h>

#include "kaltrin/formula/formula_checks.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin::Formula;

const std::string Fault = "算式の中に誤りがあります.\u3000\u3000";
const std::string OpenCount = "算式の中の \"(\" の数が違います.\u3000\u3000";
const std::string CloseCount = "算式の中の \")\" の数が違います.\u3000\u3000";
std::string Missing(const char* ref) {
  return std::string("算式の中に誤りがあります.「") + ref + "」が見つかりません。\u3000\u3000";
}

// Boxes 1 and 2 placed, row 1 takes a number, L1 shown.
SheetShape Shape() {
  SheetShape s;
  s.Boxes[0].Placed = s.Boxes[1].Placed = true;
  s.RowNumeric[0] = true;
  s.LengthShown[0] = true;
  return s;
}

TEST(FormulaChecks, NameFormulas) {
  const std::pair<const char*, std::string> cases[] = {
      {"", ""},
      {"  a1*a2  ", ""},
      {"a1*a2*L1=", ""},
      {"n1*2", ""},
      {"(a1+a2)/2", ""},
      {"(a1+a2", OpenCount},
      {"a1+a2)", CloseCount},
      {"a1+", Fault},
      {"a1*√", Fault},
      {"a1=a2", Fault},          // "=" only at the end
      {"a1==", Fault},
      {"n3*2", Missing("n3")},   // row 3 takes no number
      {"a7", Missing("a7")},     // box 7 not placed
      {"a31+1", Missing("a31")},
      {"n19+1", Missing("n19")},
      {"L2*2", Missing("L2")},   // L2 not shown
      {"n3+a7", Missing("a7")},  // boxes are named first
      {"a1+aπ", Missing("aπ")},
      {"2a1", Fault},            // accepted by the character rules, never evaluable
      {"a1+=", Fault},
      {"a1)+(a2", Fault},
      {"L12", Fault},
  };
  const SheetShape shape = Shape();
  for (const auto& [formula, message] : cases) EXPECT_EQ(CheckNameFormula(formula, shape), message) << formula;
}

TEST(FormulaChecks, BoxFormulas) {
  const std::pair<const char*, std::string> cases[] = {
      {"", ""},
      {"a5=a1", ""},
      {"a5=12", ""},
      {"a5=(a1+a2)*2", ""},
      {"(a5=a1", OpenCount},
      {"a5=L1*2", "算式の中に使用できない文字が含まれています.\u3000\u3000"},
      {"a5=n1", "算式の中に使用できない文字が含まれています.\u3000\u3000"},
      {"a5=a1+", Fault},
      {"a5=", Fault},
      {"a5=a", Fault},
      {"a5", "算式の中に、'＝' が見つかりません.\u3000\u3000"},
      {"a5=a1=a2", Fault},
      {"a5=a45*2", Fault},
      {"a5=2a1", Fault},
      {" a5 = a1 + 2 ", ""},     // stored with its blanks
      {"a5 = a1 2", Fault},      // blanks split operands, they never join into a12
  };
  for (const auto& [formula, message] : cases) EXPECT_EQ(CheckBoxFormula(formula), message) << formula;
}

TEST(FormulaChecks, ACalculationBoxNeverFeedsAnother) {
  SheetShape s = Shape();
  s.Boxes[2] = {true, "a3 = a5*2 + a12"};
  s.Boxes[3] = {false, "a4=a1*a6"};  // not placed: not looked at
  EXPECT_EQ(CheckBoxReferences("a5=a1*2", s), Fault + "\n'a5 'は、他の算式の中で使用されています.\u3000\u3000");
  EXPECT_EQ(CheckBoxReferences("a12=a1+1", s), Fault + "\n'a12'は、他の算式の中で使用されています.\u3000\u3000");
  EXPECT_EQ(CheckBoxReferences("a5=a1", s), "");  // an assignment may be read
  EXPECT_EQ(CheckBoxReferences("a1=a2*2", s), "");
  EXPECT_EQ(CheckBoxReferences("a6=a2*2", s), "");
  EXPECT_EQ(CheckBoxReferences("", s), "");
}

}  // namespace
}  // namespace Kaltrin
