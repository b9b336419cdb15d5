// Formulas evaluated over a small sheet: precedence, signs, roots, powers,
// π, the 15-digit texts and every way a formula fails to give a value.
#include <gtest/gtest.h>

#include <string>

#include "kaltrin/formula/formula.h"
#include "kaltrin/formula/number_text.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin::Formula;

FormulaInputs Sheet() {
  FormulaInputs in;
  in.BoxTexts[0] = "1500";
  in.BoxTexts[1] = "2000";
  in.BoxTexts[2] = "1000";
  in.BoxTexts[3] = "3000";
  in.BoxTexts[4] = "1";    // 1 mm: a tiny value in metres
  in.BoxTexts[5] = "300";
  in.RowTexts[0] = "2.50"; // as the row shows it
  in.LengthTexts[0] = "5";
  return in;                // the rest empty, reading as 0
}

struct Case {
  const char* formula;
  const char* text;  // the unrounded number text, "" when it gives none
};

TEST(NameFormula, EvaluatesToItsNumberText) {
  const Case cases[] = {
      {"a1*a2", "3"},               // boxes in metres
      {"a1*a2*L1=", "15"},          // the closing "=" is ignored
      {"(a3+a4)/2*L1", "10"},
      {"n1*2", "5"},
      {"L2+1", "1"},                // an empty text reads as 0
      {"2^3^2", "64"},              // powers from left to right
      {"8/2*2", "8"},
      {"2+3*4", "14"},
      {"√9+1", "4"},                // the root takes the number right after it
      {"√9^2", "9"},
      {"2^√9", "8"},
      {"√√16", "2"},
      {"2*1.50", "3"},
      {"5-(1-3)", "7"},
      {"5+(1-3)", "3"},
      {"1-3", "-2"},
      {"1-3+5", "3"},               // signs and operators at one level
      {"(1-3)+5", "3"},
      {"(0-2)^2", "4"},
      {"2*(1-3)", "-4"},
      {"-2^2", "-4"},               // a sign binds below the power
      {"2*-3", "-6"},
      {"2^-1", "0.5"},
      {"-(0-2)", "2"},
      {"a5*a5", "1E-06"},           // exponent form below 1E-4
      {"a5*a5+1", "1.000001"},      // the exponent's sign is no operator
      {"a5*a5*10", "1E-05"},
      {"0.0001*1", "0.0001"},       // the exponent form starts below 1E-4
      {"10^15", "1E+15"},
      {"1234567890123456*1", "1.23456789012346E+15"},
      {"5+-2", "3"},
      {"5--2", "7"},
      {"10^14*9.99999999999999", "999999999999999"},
      {"1/3*3", "0.999999999999999"},  // each result rounded to 15 digits
      {"π", "3.14159265358979"},
      {"π*2", "6.28318530717958"},
      {"1.50", "1.50"},             // a lone number stays as written
      {"(2.0)", "2.0"},
      {"-0.50", "-0.50"},
      {"a1", "1.5"},
      {" a1 * a2 ", "3"},           // blanks only separate
      {"2x+1", "3"},                // a stray character ends its operand's reading
      {"x5", "0"},                  // and an operand it starts reads as 0
      {"x5+1", "1"},
      {"", ""},
      {"=", ""},
      {"a1/0", ""},                 // division by zero
      {"√(0-4)", ""},               // root of a negative number
      {"(0-8)^(1/3)", ""},          // power without a real value
      {"0^(0-1)", ""},
      {"10^400", ""},               // overflow
      {"2a1", ""},                  // operands side by side never join
      {"(1+2)(3+4)", ""},
      {"L12", ""},
      {"a1 2", ""},
      {"1.2.3", ""},
      {"a1+=", ""},                 // an operator left before "="
      {"a1+", ""},
      {"*2", ""},
      {"+2", ""},
      {"a31", ""},                  // references that do not exist
      {"a0", ""},
      {"n19", ""},
      {"L3", ""},
      {"a1)+(a2", ""},              // parentheses out of order
      {"((1+2)", ""},
      {"x", ""},
  };
  const FormulaInputs in = Sheet();
  for (const Case& c : cases) EXPECT_EQ(EvaluateNameFormula(c.formula, in), c.text) << c.formula;
}

TEST(NameFormula, DeepNestingGivesNoValueAndNoCrash) {
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(EvaluateNameFormula(deep, Sheet()), "");
  EXPECT_EQ(EvaluateNameFormula(std::string(100000, '-') + "1", Sheet()), "");
  EXPECT_EQ(EvaluateNameFormula("((((1))))", Sheet()), "1");
}

TEST(NameFormula, BoxFormulasReadBoxesInMillimetres) {
  EXPECT_EQ(EvaluateFormula("a1*a2", Sheet(), BoxFormulaDivisor), "3000000");
}

TEST(DisplayFormula, ShowsValuesInPlaceOfReferences) {
  FormulaInputs in = Sheet();
  in.BoxTexts[1] = "300";
  EXPECT_EQ(MakeDisplayFormula("a1*a2=", in), " 1.5×0.3=");
  EXPECT_EQ(MakeDisplayFormula("π*n1 + √L1", in), " π×2.5 + √5");
  EXPECT_EQ(MakeDisplayFormula("a5*a12", in), " 0.001×0");
  EXPECT_EQ(MakeDisplayFormula("", in), "");
}

TEST(BoxFormulaType, FollowsTheLengthOfTheRightSide) {
  const std::pair<const char*, int> cases[] = {
      {"a5=a1", 1}, {"a5=a12", 1}, {"a5=12", 0},  {"a5=1", 0},     {"a5=", 0},
      {"a5", 0},    {"", 0},       {"a5=a1*2", 2}, {"a5=1234", 2}, {"a5=√9", 0},  // two characters
  };
  for (const auto& [formula, type] : cases) EXPECT_EQ(BoxFormulaType(formula), type) << formula;
}

struct BoxSheet {
  std::array<BoxFormula, BoxCount> boxes;
  FormulaInputs in;
  void Place(int n, const char* text, const char* formula = "") {
    boxes[n - 1] = {true, formula};
    in.BoxTexts[n - 1] = text;
  }
};

TEST(BoxFormulas, AssignmentsRunBeforeCalculationsInBoxOrder) {
  BoxSheet s;
  s.Place(1, "1000");
  s.Place(2, "7", "a2=a5");        // takes a5's text before a5 is assigned
  s.Place(3, "0", "a3 = a1 + a6"); // reads a6 after its assignment
  s.Place(5, "old", "a5=a1");
  s.Place(6, "0", "a6=a1");
  s.Place(7, "9", "a7=a1/0");
  s.Place(8, "8", "a8=12");        // type 0: no formula in effect
  s.boxes[8] = {false, "a9=a1"};   // not placed: left alone
  s.in.BoxTexts[8] = "4";

  auto r = EvaluateBoxFormulas(s.boxes, s.in);
  EXPECT_EQ(s.in.BoxTexts[1], "old");
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(s.in.BoxTexts[4], "1000");
  EXPECT_EQ(s.in.BoxTexts[2], "2000");
  EXPECT_EQ(r[2], 2000);
  EXPECT_EQ(s.in.BoxTexts[6], "");  // a failed calculation leaves the box empty
  EXPECT_EQ(r[6], 0);
  EXPECT_EQ(s.in.BoxTexts[7], "8");
  EXPECT_FALSE(r[7]);
  EXPECT_EQ(s.in.BoxTexts[8], "4");
  EXPECT_FALSE(r[8]);
  EXPECT_FALSE(r[0]);

  r = EvaluateBoxFormulas(s.boxes, s.in);  // the second round passes the new text on
  EXPECT_EQ(s.in.BoxTexts[1], "1000");
  EXPECT_EQ(r[1], 1000);
}

TEST(BoxFormulas, AssignmentFromABoxThatDoesNotExistEmptiesTheBox) {
  BoxSheet s;
  s.Place(1, "5", "a1=a0");
  s.Place(2, "5", "a2=a99");
  const auto r = EvaluateBoxFormulas(s.boxes, s.in);
  EXPECT_EQ(s.in.BoxTexts[0], "");
  EXPECT_EQ(s.in.BoxTexts[1], "");
  EXPECT_EQ(r[0], 0);
}

TEST(NumberText, ReadsLenientlyAndRoundsHalfToEven) {
  EXPECT_EQ(ReadNumber(" 12.5abc"), 12.5);
  EXPECT_EQ(ReadNumber("x1"), 0);
  EXPECT_EQ(ReadNumber(""), 0);
  EXPECT_EQ(ReadNumber("1E-06"), 1e-6);
  const struct {
    const char* text;
    int decimals;
    const char* shown;
  } cases[] = {
      {"0.125", 2, "0.12"}, {"0.375", 2, "0.38"}, {"2.5", 0, "2"},     {"3.5", 0, "4"},
      {"2", 3, "2.000"},    {"", 3, "0.000"},     {"abc", 1, "0.0"},   {"-1.25", 1, "-1.2"},
      {"1E-06", 3, "0.000"}, {"12.345", 0, "12"}, {"12.5", 2, "12.50"}, {"12.5", 0, "12"}, {"3", 4, ""},        {"3", -1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatQuantity(c.text, c.decimals), c.shown) << c.text << " " << c.decimals;
}

}  // namespace
}  // namespace Kaltrin
