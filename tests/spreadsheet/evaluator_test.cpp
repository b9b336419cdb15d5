// The formula evaluator over a workbook: each function, the error values
// and references across sheets with quoted and unquoted names.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "spreadsheet/workbook.h"

using namespace spreadsheet;

namespace {

class Evaluator : public ::testing::Test {
 protected:
  void SetUp() override {
    book = Workbook::New();
    Worksheet& data = book->Sheets(1);
    data.SetName("Data");
    book->Sheets(2).SetName("測定結果総括表");
    book->Sheets(3).SetName("O'Neil (2)");
    // A1:A6 = 1 2 2 3 text empty; B1:B3 = 0.1+0.2 computed, TRUE, #N/A
    for (int r = 1; r <= 4; ++r) data.Cells(r, 1).SetValue(std::vector<double>{1, 2, 2, 3}[size_t(r - 1)]);
    data.Cells(5, 1).SetValue("abc");
    data.Cells(1, 2).SetValue("=0.1+0.2");
    data.Cells(2, 2).SetValue("TRUE");
    data.Cells(3, 2).SetValue("#N/A");
    data.Cells(1, 3).SetValue("'5");
    book->Sheets(2).Cells(4, 22).SetValue(-0.5);   // V4
    book->Sheets(2).Cells(5, 22).SetValue(0.3);    // V5
    book->Sheets(2).Cells(6, 22).SetValue(-0.5);   // V6
    book->Sheets(3).Cells(1, 1).SetValue(10);
  }
  Value Eval(const std::string& formula) {
    Worksheet& s = book->Sheets(1);
    s.Cells(20, 10).SetValue("=" + formula);
    return s.Cells(20, 10).GetValue();
  }
  std::unique_ptr<Workbook> book;
};

}  // namespace

TEST_F(Evaluator, NumbersFromOperatorsAndFunctions) {
  struct Case {
    const char* formula;
    double value;
  } cases[] = {
      {"1+2*3", 7},  {"-2^2", 4},  {"(1+2)*3", 9},   {"10/4", 2.5},   {"50%", 0.5},  {"-A1--A2", 1},
      {"A6+1", 1},  // an empty cell counts 0
      {"C1*2", 10},  // a text that reads as a number converts in arithmetic
      {"SUM(A1:A6)", 8},  {"SUM(A1:A4,10,B2)", 18},  {"SUM(A:A)", 8},
      {"AVERAGE(A1:A4)", 2},  {"MAX(A1:A6)", 3},  {"MIN(A1:A4,-1)", -1},  {"MAX(D1:D5)", 0},
      {"MODE(A1:A4)", 2},  {"COUNT(A1:B3)", 4},  {"COUNT(A1:A6,\"x\",1)", 5},
      {"COUNTIF(A1:A6,2)", 2},  {"COUNTIF(A1:A6,\">1\")", 3},  {"COUNTIF(A1:A6,\"ABC\")", 1},
      {"COUNTIF(B1,0.3)", 1},  // 0.1+0.2 equals 0.3 after rounding to 15 digits
      {"COUNTIF(測定結果総括表!$V$4:$V$28,-0.5)", 2},
      {"SUMIF(A1:A6,\">1\",A1:A6)", 7},
      {"SUMIF(A1:A4,\">=2\",A2)", 5},  // the sum range runs from its corner in the criterion range's shape; texts add nothing
      {"STDEVA(A1:A4)", std::sqrt(2.0 / 3)},  {"STDEVA(A1:A5)", std::sqrt(1.3)},  // a text counts 0
      {"SQRT(16)", 4},  {"ABS(-3)", 3},  {"ROUND(2.345,2)", 2.35},
      {"IF(A1>0,10,20)", 10},  {"IF(A6,1,2)", 2},  {"IF(1,,2)", 0},
      {"'O''Neil (2)'!A1*2", 20},  {"'o''neil (2)'!A1", 10},
      {"'測定結果総括表'!V5+測定結果総括表!V6", -0.2},
  };
  for (const auto& c : cases) {
    const Value v = Eval(c.formula);
    ASSERT_TRUE(v.IsNumber()) << c.formula << " gave " << ValueText(v);
    EXPECT_NEAR(v.number, c.value, 1e-12) << c.formula;
  }
}

TEST_F(Evaluator, TextsTruthValuesAndErrors) {
  struct Case {
    const char* formula;
    const char* shown;
  } cases[] = {
      {"IF(A6=\"\",\"\",A6)", ""},  {"IF(A5=\"\",\"\",A5)", "abc"},  {"\"a\"&1&TRUE", "a1TRUE"},
      {"A1=1", "TRUE"},  {"\"abc\"=\"ABC\"", "TRUE"},  {"1<\"a\"", "TRUE"},  {"A6=0", "TRUE"},
      {"ISERROR(1/0)", "TRUE"},  {"ISERROR(SQRT(-1))", "TRUE"},  {"ISERROR(A1)", "FALSE"},
      {"1/0", "#DIV/0!"},  {"AVERAGE(D1:D3)", "#DIV/0!"},  {"STDEVA(A1)", "#DIV/0!"},
      {"SQRT(-4)", "#NUM!"},  {"MODE(1,2,3)", "#N/A"},  {"SUM(B1:B3)", "#N/A"},  {"B3+1", "#N/A"},
      {"A5+1", "#VALUE!"},  {"Missing!A1", "#REF!"},  {"#REF!+1", "#REF!"},  {"NOSUCH(1)", "#NAME?"},
      {"IF(ISERROR(SQRT(-1)),\"\",  SQRT(-1))", ""},
      // Numbers as a cell shows them: whole numbers in full up to 15 digits.
      {"1000*3", "3000"},  {"0-25000", "-25000"},  {"1/100000", "1E-5"},  {"100000000000000*10", "1E+15"},
      {"1/4", "0.25"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueText(Eval(c.formula)), c.shown) << c.formula;
  // COUNT passes errors over.
  EXPECT_EQ(ValueText(Eval("COUNT(B1:B3)")), "1");
}

TEST_F(Evaluator, ResultsFollowChangesAndCyclesGiveAnError) {
  Worksheet& s = book->Sheets(1);
  s.Cells(1, 5).SetValue("=A1*10");
  s.Cells(2, 5).SetValue("=E1+1");
  EXPECT_EQ(s.Cells(2, 5).GetValue().number, 11);
  s.Cells(1, 1).SetValue(5);
  EXPECT_EQ(s.Cells(2, 5).GetValue().number, 51);
  s.Cells(3, 5).SetValue("=E4+1");
  s.Cells(4, 5).SetValue("=E3+1");
  EXPECT_EQ(s.Cells(3, 5).GetValue(), Value::Err(ErrorValue::Value));
  EXPECT_EQ(s.Cells(4, 5).GetValue(), Value::Err(ErrorValue::Value));
  // The rename reaches formulas on other sheets.
  book->Sheets(2).Cells(1, 1).SetValue("=Data!A1+1");
  s.SetName("入力データ");
  EXPECT_EQ(book->Sheets(2).Cells(1, 1).Formula(), "=入力データ!A1+1");
  EXPECT_EQ(book->Sheets(2).Cells(1, 1).GetValue().number, 6);
}

// Results kept between changes: a workbook that keeps what it computed
// while the cells those computations read stay unchanged, beside one that
// computes everything anew before each read, through the same changes.
TEST(KeptResults, AreWhatAFullComputationGivesThroughAnyRunOfChanges) {
  auto kept = Workbook::New(), fresh = Workbook::New();
  const std::string names[] = {"Data", "測点 1"};
  for (auto* book : {kept.get(), fresh.get()})
    for (int i = 0; i < 2; ++i) book->Sheets(i + 1).SetName(names[i]);
  std::mt19937 random(46);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  // A formula in row r reads rows above it only, so no order of reading
  // meets a cycle; the sum range of SUMIF reaches as far down as its
  // criterion range is tall, and a:b:c spans the three.
  auto cell = [&](int maxRow) { return CellName(1 + pick(maxRow), 1 + pick(5)); };
  auto formula = [&](int row, int sheet) {
    const int top = row - 1;
    const std::string a = cell(top), b = cell(top), c = cell(top);
    const std::string other = QuoteSheetName(names[1 - sheet]) + "!";
    switch (pick(8)) {
      case 0: return "=" + a + "+" + b;
      case 1: return "=SUM(" + a + ":" + b + ")";
      case 2: return "=COUNTIF(" + other + a + ":" + b + ",\">2\")";
      case 3: {
        const int tall = pick(top);
        return "=SUMIF(A1:A" + std::to_string(1 + tall) + ",\">=1\"," + cell(top - tall) + ")";
      }
      case 4: return "=IF(" + a + ">" + b + "," + c + ",-1)";
      case 5: return "=MAX(" + a + ":" + b + ":" + c + ")";
      case 6: return "=" + other + a + "*2";
      default: return "=AVERAGE(" + other + a + ":" + b + ")";
    }
  };
  for (int step = 0; step < 3000; ++step) {
    const int sheet = pick(2), row = 1 + pick(8), col = 1 + pick(5);
    const int action = pick(20);
    std::string typed;
    if (action < 10 || row == 1) typed = std::to_string(pick(6));
    else if (action < 15) typed = formula(row, sheet);
    else if (action < 16) typed = "";
    const bool read = action >= 16;
    const bool square = action == 15 && row < 8 && col < 5;
    const char* squareValue = pick(2) ? "3" : "";
    for (auto* book : {kept.get(), fresh.get()}) {
      Worksheet& s = book->Sheets(sheet + 1);
      if (read) continue;
      if (square) s.GetRange(CellName(row, col) + ":" + CellName(row + 1, col + 1)).SetValue(squareValue);
      else s.Cells(row, col).SetValue(typed);
    }
    if (!read) continue;
    fresh->Touch();
    const Value got = kept->Sheets(sheet + 1).Cells(row, col).GetValue();
    const Value want = fresh->Sheets(sheet + 1).Cells(row, col).GetValue();
    ASSERT_EQ(got, want) << "step " << step << ": " << names[sheet] << "!" << CellName(row, col) << " "
                         << kept->Sheets(sheet + 1).Cells(row, col).Formula();
  }
}

TEST(KeptResults, ACycleBrokenByAChangeIsComputedAgain) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.Cells(1, 1).SetValue("=A2+1");
  s.Cells(2, 1).SetValue("=A1+1");
  s.Cells(3, 1).SetValue("=A1*10");
  EXPECT_EQ(s.Cells(3, 1).GetValue(), Value::Err(ErrorValue::Value));
  s.Cells(2, 1).SetValue(4);
  EXPECT_EQ(s.Cells(3, 1).GetValue().number, 50);
}
