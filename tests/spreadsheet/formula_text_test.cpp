// Typed input, addresses, R1C1 translation, sheet-name quoting and the
// reference edits, as tables of texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "spreadsheet/cell_ref.h"
#include "spreadsheet/cell_value.h"
#include "spreadsheet/formula_refs.h"
#include "spreadsheet/typed_input.h"

using namespace spreadsheet;

// Each row runs through ParseTypedInput. The marker that picks the kind is stripped from the
// stored text: `=SUM(A1:A3)` keeps `SUM(A1:A3)` and `'=A1` keeps `=A1` as plain text. Near misses
// fall back to Text: `1,23` because its comma does not part off three digits, `3000mm` because of
// its tail, and a lone `=` because no formula follows.
TEST(TypedInput, StoresWhatTypingWouldStore) {
  using K = TypedInput::Kind;
  struct Case {
    const char* typed;
    K kind;
    double number;
    const char* text;
  } cases[] = {
      {"", K::Clear, 0, ""},
      {"=SUM(A1:A3)", K::Formula, 0, "SUM(A1:A3)"},
      {"'0012", K::QuotedText, 0, "0012"},
      {"'=A1", K::QuotedText, 0, "=A1"},
      {"12", K::Number, 12, ""},
      {" -3.5 ", K::Number, -3.5, ""},
      {"1,234.5", K::Number, 1234.5, ""},
      {"1e3", K::Number, 1000, ""},
      {"50%", K::Number, 0.5, ""},
      {"１２３", K::Number, 123, ""},
      {"+5", K::Number, 5, ""},
      {".25", K::Number, 0.25, ""},
      {"1,23", K::Text, 0, "1,23"},
      {"12a", K::Text, 0, "12a"},
      {"3000mm", K::Text, 0, "3000mm"},
      {"既知点", K::Text, 0, "既知点"},
      {"-", K::Text, 0, "-"},
      {"=", K::Text, 0, "="},
      {"true", K::Bool, 1, ""},
      {"#N/A", K::Error, 0, ""},
  };
  for (const auto& c : cases) {
    const TypedInput in = ParseTypedInput(c.typed);
    EXPECT_EQ(in.kind, c.kind) << c.typed;
    // A truth value travels in the number field, so `true` must give 1. For the other kinds the 0
    // in the row is filler and is not compared.
    if (c.kind == K::Number || c.kind == K::Bool) {
      EXPECT_DOUBLE_EQ(in.number, c.number) << c.typed;
    }
    // Rows with an empty text column check the kind alone or the kind and number.
    if (*c.text) {
      EXPECT_EQ(in.text, c.text) << c.typed;
    }
  }
}

// The two writers part in digits and in where the exponent begins. 0.1+0.2 is stored with 17
// digits but shown as 0.3. 1e15 is stored in full and shown as 1E+15, while the stored form turns
// to an exponent only between 1e16 and 1e17. The rows also hold the smallest and largest positive
// doubles.
TEST(CellTexts, NumbersAreWrittenInTheShortestTextThatReadsBackAndShownIn15Digits) {
  struct Case {
    double n;
    const char* stored;  // NumberText: what the package writes
    const char* shown;   // ValueText: 15 significant digits
  } cases[] = {
      {0.1, "0.1", "0.1"},
      {3000, "3000", "3000"},
      {1e20, "1E+20", "1E+20"},
      {-2.5e-7, "-2.5E-7", "-2.5E-7"},
      {0.1 + 0.2, "0.30000000000000004", "0.3"},
      {1.0 / 3, "0.3333333333333333", "0.333333333333333"},
      {5e-324, "5E-324", "5E-324"},
      {1.7976931348623157e308, "1.7976931348623157E+308", "1.79769313486232E+308"},
      {1e15, "1000000000000000", "1E+15"},
      {1e16, "10000000000000000", "1E+16"},
      {1e17, "1E+17", "1E+17"},
      {9007199254740992, "9007199254740992", "9.00719925474099E+15"},
      {6249.75, "6249.75", "6249.75"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberText(c.n), c.stored) << c.stored;
    EXPECT_EQ(ValueText(Value::Num(c.n)), c.shown) << c.stored;
  }
  // Any double reads back from its text.
  std::mt19937_64 random(46);
  // Random bit patterns reach every magnitude, subnormals included, which a uniform range of
  // values would hardly do. The fixed seed repeats the same draws on each run.
  for (int i = 0; i < 20000; ++i) {
    double n = 0;
    const uint64_t bits = random();
    std::memcpy(&n, &bits, sizeof n);
    // NaN would fail the comparison below even against itself, and infinities are not finite
    // numbers to write. Zeros of both signs are passed over too.
    if (!std::isfinite(n) || n == 0) continue;
    const std::string text = NumberText(n);
    // Exact equality on purpose: a tolerance would hide a text that is one digit too short.
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), n) << text;
  }
}

// Column letters count in base 26 without a zero digit, so Z (26) is followed by AA (26+1). ZZ is
// 26*26+26 = 702, and the last column XFD is 24*676+6*26+4 = 16384.
TEST(CellRef, ColumnNamesPastZ) {
  struct Case {
    int n;
    const char* name;
  } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColumnName(c.n), c.name);
    EXPECT_EQ(ColumnNumber(c.name), c.n);
  }
  // One past the last column gives the empty name and 0, the failure results of the two
  // directions. A digit within a column name fails as well.
  EXPECT_EQ(ColumnName(16385), "");
  EXPECT_EQ(ColumnNumber("XFE"), 0);
  EXPECT_EQ(ColumnNumber("A1"), 0);

  // An Area lists first row, first column, last row, last column, so A1:C5 is {1, 1, 5, 3}. A
  // single cell has equal corners: AH3 is column 26+8 = 34.
  auto areas = ParseAreas("A1:C5,AH3");
  ASSERT_TRUE(areas);
  EXPECT_EQ((*areas)[0], (Area{1, 1, 5, 3}));
  EXPECT_EQ((*areas)[1], (Area{3, 34, 3, 34}));
  // Dollar signs do not matter to an area, and corners given in reverse are put in order.
  EXPECT_EQ(ParseArea("$B$2:$A$1"), (Area{1, 1, 2, 2}));
  EXPECT_EQ(ParseArea("A:L"), (Area{1, 1, MaxRows, 12}));
  EXPECT_EQ(ParseArea("15:27"), (Area{15, 1, 27, MaxColumns}));
  // A lone column letter is no area, nor is a cell paired with a bare column. XFE and row 1048577
  // lie one past the sheet's edges.
  for (const char* bad : {"", "A", "A0", "1A", "A1:", "A1:B", "XFE1", "A1048577"}) EXPECT_FALSE(ParseArea(bad)) << bad;
}

// Row and column name the cell that holds the formula. From G2 (2, 7), RC[-5] is column 2 of the
// same row, hence B2; plain R1C1 has no brackets and becomes the absolute $A$1.
TEST(FormulaInput, R1C1IsStoredInA1FormRelativeToTheCell) {
  struct Case {
    const char* typed;
    int row, col;
    const char* a1;
  } cases[] = {
      {"(RC[-5]*RC[-3]*1/2)/1000000", 2, 7, "(B2*D2*1/2)/1000000"},
      {"((RC[-4]+RC[-3])*1/2*RC[-5])", 5, 7, "((C5+D5)*1/2*B5)"},
      {"SUM(R[-10]C:R[-1]C)", 12, 7, "SUM(G2:G11)"},
      {"(R[-6]C+R[-4]C+R[-2]C)", 8, 3, "(C2+C4+C6)"},
      {"IF(RC[-3]*RC[-2]*RC[-1],(RC[-3]+RC[-2]+RC[-1])/2,\"\")", 3, 5, "IF(B3*C3*D3,(B3+C3+D3)/2,\"\")"},
      {"R1C1+R[1]C[1]", 4, 4, "$A$1+E5"},
      {"RC", 7, 30, "AD7"},
      {"SUM(R[-1]C:R[-1]C[30])", 2, 1, "SUM(A1:AE1)"},
      // A1 input stands as it is, R1C1 lookalikes inside strings too.
      {"C15-D15", 15, 5, "C15-D15"},
      {"AVERAGE(E15:E34)", 29, 5, "AVERAGE(E15:E34)"},
      {"IF(A1=\"RC[-1]\",1,2)", 3, 3, "IF(A1=\"RC[-1]\",1,2)"},
      {"'測定結果一覧表'!B9", 3, 3, "'測定結果一覧表'!B9"},
  };
  // The fallback "?" matches no expected text, so a formula that was refused fails its row instead
  // of throwing.
  for (const auto& c : cases) EXPECT_EQ(FormulaFromInput(c.typed, c.row, c.col).value_or("?"), c.a1) << c.typed;
  // Off the sheet a relative part is #REF!.
  EXPECT_EQ(FormulaFromInput("R[-5]C", 2, 1).value_or("?"), "#REF!");
  // A string left open gives no formula at all, unlike a reference off the sheet, which still
  // gives one.
  EXPECT_FALSE(FormulaFromInput("SUM(\"open", 1, 1));
}

// Besides spaces and punctuation, a name needs quotes when it would read as something else in a
// formula: a cell (A1, R1C1), a number (2024), a truth value or a subtraction (a-b).
TEST(FormulaInput, SheetNamesAreQuotedWithEmbeddedQuotesDoubled) {
  struct Case {
    const char* name;
    const char* quoted;
  } cases[] = {{"Sheet1", "Sheet1"},       {"測定結果総括表", "測定結果総括表"}, {"管理表 (2)", "'管理表 (2)'"},
               {"O'Neil", "'O''Neil'"},    {"A1", "'A1'"},                     {"R1C1", "'R1C1'"},
               {"2024", "'2024'"},         {"TRUE", "'TRUE'"},                 {"a-b", "'a-b'"}};
  for (const auto& c : cases) EXPECT_EQ(QuoteSheetName(c.name), c.quoted) << c.name;
}

namespace {
// RewriteRefs gives no text when no edit took hold. The "(same) " prefix makes that visible, so a
// row can tell an untouched formula from one rewritten to equal text.
std::string Edit(const char* formula, const std::function<bool(Token&)>& edit) {
  return RewriteRefs(formula, edit).value_or(std::string("(same) ") + formula);
}
}  // namespace

TEST(ReferenceRewriting, RowInsertMovesWhatLiesBelowAndGrowsWhatSpansIt) {
  struct Case {
    const char* formula;
    const char* after;  // 13 rows inserted before row 15 of this sheet
  } cases[] = {
      {"C15-D15", "C28-D28"},
      {"AVERAGE(E15:E17)", "AVERAGE(E28:E30)"},
      {"SUM(E14:E15)", "SUM(E14:E28)"},
      {"$B$14+B13", "(same) $B$14+B13"},
      {"$C$20*2", "$C$33*2"},
      {"SUM(A:A)", "(same) SUM(A:A)"},
      {"Other!C20", "(same) Other!C20"},
      {"'Form 1'!C20+C20", "'Form 1'!C33+C33"},
      {"IF(C15=\"\",\"\",C15)", "IF(C28=\"\",\"\",C28)"},
  };
  // Folded once, since RefersTo compares against a folded name. Its last argument `true` lets
  // references without a sheet count as this sheet's; a token of another sheet stops there and
  // never reaches ShiftRowsEdit. E14:E15 keeps its start above row 15 and moves its end to 15+13 =
  // 28.
  const std::string fold = FoldName("Form 1");
  for (const auto& c : cases)
    EXPECT_EQ(Edit(c.formula, [&](Token& t) { return RefersTo(t, fold, true) && ShiftRowsEdit(t, 15, 13); }), c.after)
        << c.formula;
  // Pushed past the last row a reference is gone.
  EXPECT_EQ(Edit("A1048570", [](Token& t) { return ShiftRowsEdit(t, 10, 100); }), "#REF!");
}

TEST(ReferenceRewriting, RenameAndDeleteFollowTheSheetWithoutRegardToCase) {
  // The hasSheet test keeps unqualified references out of the rename, and whole folded names are
  // compared, so Sheet10 is not taken for Sheet1. The new name contains a space and therefore
  // comes out quoted.
  auto rename = [](Token& t) { return t.hasSheet && FoldName(t.sheet) == FoldName("Sheet1") && RenameEdit(t, "算式 表"); };
  EXPECT_EQ(Edit("SHEET1!A1+'sheet1'!$B$2:C3+Sheet10!A1", rename), "'算式 表'!A1+'算式 表'!$B$2:C3+Sheet10!A1");
  EXPECT_EQ(Edit("A1+B2", rename), "(same) A1+B2");
  // The literal must already be in folded form, here lower case, because only the token's side is
  // folded.
  auto del = [](Token& t) { return t.hasSheet && FoldName(t.sheet) == "data" && DeleteEdit(t); };
  // The whole range with its sheet collapses into one #REF!, not one for each corner.
  EXPECT_EQ(Edit("SUM(Data!A1:A3)+Other!B1", del), "SUM(#REF!)+Other!B1");
  // Shared formulas move their relative parts only.
  EXPECT_EQ(MoveRelative("B2*$C$2+C$1+$A3", 3, 1).value_or("?"), "C5*$C$2+D$1+$A6");
}
