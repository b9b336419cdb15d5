// Workbooks and sheets: positions and names, add/copy/rename/delete, cell
// formats, widths, row insertion, writing and reading back, and files that
// cannot be read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>

#include "spreadsheet/palette.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"

using namespace spreadsheet;

namespace {

// These tests drive a workbook through its sheets and ranges, then check the result in memory or
// in a second workbook opened from the saved file. Positions of sheets, rows and columns start at
// 1, and a call that cannot be done throws Refused, which Attempt turns into an Outcome. Tests
// that need files use the Workbooks fixture and its temporary folder; the two SheetReferences
// tests stay in memory. Most steps build on the state left by the steps before them, so moving one
// changes the positions and names expected later.
std::vector<std::string> Names(Workbook& b) {
  std::vector<std::string> n;
  for (int i = 1; i <= b.SheetCount(); ++i) n.push_back(b.Sheets(i).Name());
  return n;
}

// Both checks are non-fatal, so a failed save or open still returns, possibly with null. Callers
// therefore assert the pointer before they use it.
std::unique_ptr<Workbook> SaveAndOpen(Workbook& book, const std::string& path) {
  std::string error;
  EXPECT_TRUE(book.Save(path, error)) << error;
  auto again = Workbook::Open(path, error);
  EXPECT_TRUE(again) << error;
  return again;
}

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with the
// fixture, and file names cannot clash between tests.
class Workbooks : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Workbooks, SheetsByPositionAndNameAddCopyRenameDelete) {
  auto book = Workbook::New();
  EXPECT_EQ(Names(*book), (std::vector<std::string>{"Sheet1", "Sheet2", "Sheet3"}));
  // Comparing addresses shows that both lookups give the same sheet object, and that a name is
  // found whatever its case.
  EXPECT_EQ(&book->Sheets("sheet2"), &book->Sheets(2));
  EXPECT_THROW(book->Sheets(4), Refused);
  EXPECT_THROW(book->Sheets("Nope"), Refused);

  // Sheets.Add puts the new sheet before the active one and activates it.
  book->Sheets(2).Activate();
  // Sheet2 is active at position 2, so the new sheet takes that position and Sheet2 moves to 3.
  // Its name is Sheet4 because 1 to 3 are taken.
  Worksheet& added = book->AddSheet();
  EXPECT_EQ(Names(*book), (std::vector<std::string>{"Sheet1", "Sheet4", "Sheet2", "Sheet3"}));
  EXPECT_EQ(&book->ActiveSheet(), &added);
  // After:= the last sheet puts it at the end.
  book->Sheets(1).Activate();
  Worksheet& last = book->AddSheet(&book->Sheets(4));
  EXPECT_EQ(Names(*book), (std::vector<std::string>{"Sheet1", "Sheet4", "Sheet2", "Sheet3", "Sheet5"}));
  EXPECT_EQ(&book->ActiveSheet(), &last);
  // Back to four sheets, so that Sheets(4) is again the last one when the copy below is placed
  // after it. The reference must not be used from here on.
  last.Delete();

  // A name another sheet has (in any case) is refused and changes nothing.
  EXPECT_THROW(added.SetName("SHEET1"), Refused);
  EXPECT_THROW(added.SetName("a/b"), Refused);
  EXPECT_EQ(added.Name(), "Sheet4");
  added.SetName("管理表");

  // Copy After:= gives "X (2)", then "X (3)", each made active.
  book->Sheets(1).Cells(1, 1).SetValue("=Sheet1!B1+B1");
  Worksheet& copy = book->Sheets(1).Copy(&book->Sheets(4));
  EXPECT_EQ(Names(*book), (std::vector<std::string>{"Sheet1", "管理表", "Sheet2", "Sheet3", "Sheet1 (2)"}));
  // Copying a copy counts on from its number: "Sheet1 (2)" gives "Sheet1 (3)", not "Sheet1 (2)
  // (2)".
  EXPECT_EQ(copy.Copy().Name(), "Sheet1 (3)");
  EXPECT_EQ(copy.Cells(1, 1).Formula(), "='Sheet1 (2)'!B1+B1") << "the copy's own references point at the copy";

  // Deleting a sheet turns references to it into #REF!; the last one stays.
  book->Sheets(3).Cells(1, 1).SetValue("=管理表!A1+1");
  book->Sheets("管理表").Delete();
  // The sheet name and the cell are replaced together by #REF!, while the rest of the formula
  // stays. The error then carries through the addition into the value.
  EXPECT_EQ(book->Sheets("Sheet2").Cells(1, 1).Formula(), "=#REF!+1");
  EXPECT_EQ(ValueText(book->Sheets("Sheet2").Cells(1, 1).GetValue()), "#REF!");
  while (book->SheetCount() > 1) book->Sheets(1).Delete();
  EXPECT_THROW(book->Sheets(1).Delete(), Refused);
}

TEST_F(Workbooks, ARefusedCallEndsTheWriterWithAnErrorResult) {
  auto book = Workbook::New();
  book->Sheets(2).SetName("算式表");
  int written = 0;
  // The counter stands on both sides of the refused rename, so a value of 1 shows that the writer
  // got as far as the rename and no further.
  const Outcome outcome = Attempt([&] {
    Worksheet& s = book->Sheets(1);
    s.Cells(1, 1).SetValue("first");
    ++written;
    s.SetName("算式表");  // refused: the writer ends here
    s.Cells(2, 1).SetValue("never");
    ++written;
  });
  EXPECT_FALSE(outcome);
  // The message has to contain the refused name, so that a user can tell which one clashed.
  EXPECT_NE(outcome.error.find("算式表"), std::string::npos);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(book->Sheets(1).Name(), "Sheet1");
  EXPECT_TRUE(book->Sheets(1).Cells(2, 1).GetValue().IsEmpty());
  // Malformed input is refused in the same way: a formula with an open parenthesis, and a range
  // without its second corner.
  EXPECT_FALSE(Attempt([&] { book->Sheets(1).Cells(1, 1).SetValue("=SUM(A1"); }));
  EXPECT_FALSE(Attempt([&] { book->Sheets(1).GetRange("A1:"); }));
}

TEST_F(Workbooks, FormatsReadBackAfterWriting) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.GetRange("A1:P1").SetHorizontalAlignment(xl::HAlignCenter);
  // The two fills meet between H (column 8) and I (column 9) and end at L (column 12). The checks
  // read both sides of the meeting point and M, the first column without a fill.
  s.GetRange("A1:H1").SetInteriorColorIndex(34);
  s.GetRange("I1:L1").SetInteriorColorIndex(35);
  s.Cells(2, 13).SetFontColorIndex(3);
  s.Cells(2, 3).SetNumberFormat("0.000");
  s.Cells(3, 3).SetNumberFormat("+0.00;-0.00;\"±\"0");
  s.Cells(4, 3).SetNumberFormat("0.00");
  auto title = s.GetRange("A1:L1");
  for (int edge : {xl::Bottom, xl::Right}) {
    auto b = title.GetBorders(edge);
    b.SetLineStyle(xl::Continuous);
    b.SetWeight(xl::Thin);
    b.SetColorIndex(xl::ColorIndexAutomatic);
  }
  s.GetRange("A3:C5").GetBorders().SetLineStyle(xl::Continuous);
  s.GetRange("A7:H8").GetBorders(xl::InsideVertical).SetLineStyle(xl::Continuous);
  s.GetRange("A3:B3").Merge();

  auto back = SaveAndOpen(*book, Path("formats.xlsx"));
  ASSERT_TRUE(back);
  Worksheet& r = back->Sheets(1);
  EXPECT_EQ(r.Cells(1, 16).HorizontalAlignment(), xl::HAlignCenter);
  EXPECT_EQ(r.Cells(1, 8).InteriorColorIndex(), 34);
  EXPECT_EQ(r.Cells(1, 9).InteriorColorIndex(), 35);
  EXPECT_EQ(r.Cells(1, 13).InteriorColorIndex(), xl::ColorIndexNone);
  EXPECT_EQ(r.Cells(2, 13).FontColorIndex(), 3);
  EXPECT_EQ(r.Cells(2, 12).FontColorIndex(), xl::ColorIndexAutomatic);
  EXPECT_EQ(r.Cells(2, 3).NumberFormat(), "0.000");
  EXPECT_EQ(r.Cells(3, 3).NumberFormat(), "+0.00;-0.00;\"±\"0");
  EXPECT_EQ(r.Cells(4, 3).NumberFormat(), "0.00");
  // C5 lies inside the bordered block but was given no number format, so a border alone must leave
  // it at General.
  EXPECT_EQ(r.Cells(5, 3).NumberFormat(), "General");
  // L1 is the last cell of the title range and has both its bottom and its right line; M1, just
  // outside, must have no bottom line of its own.
  EXPECT_EQ(r.Cells(1, 12).GetBorders(xl::EdgeBottom).LineStyle(), xl::Continuous);
  EXPECT_EQ(r.Cells(1, 12).GetBorders(xl::EdgeRight).Weight(), xl::Thin);
  EXPECT_EQ(r.Cells(1, 13).GetBorders(xl::EdgeBottom).LineStyle(), xl::LineStyleNone);
  EXPECT_EQ(r.Cells(5, 3).GetBorders(xl::EdgeBottom).LineStyle(), xl::Continuous);
  // Inside vertical lines lie only between the columns of A7:H8: A7 has one on its right but none
  // on its left, and H7 has none on its right.
  EXPECT_EQ(r.Cells(7, 1).GetBorders(xl::EdgeRight).LineStyle(), xl::Continuous);
  EXPECT_EQ(r.Cells(7, 1).GetBorders(xl::EdgeLeft).LineStyle(), xl::LineStyleNone);
  EXPECT_EQ(r.Cells(7, 8).GetBorders(xl::EdgeRight).LineStyle(), xl::LineStyleNone);
  // B3 is not the top left cell of the merge, yet it must report being merged too.
  EXPECT_TRUE(r.Cells(3, 2).MergeCells());
  // One format per combination: writing the same again adds none.
  const int formats = back->CellStyles().Count();
  r.Cells(9, 9).SetFontColorIndex(3);
  r.Cells(9, 9).SetNumberFormat("0.000");
  r.Cells(10, 9).SetNumberFormat("0.000");
  r.Cells(10, 9).SetFontColorIndex(3);
  EXPECT_EQ(back->CellStyles().Count(), formats + 2);
}

TEST_F(Workbooks, AutoFitMeasuresShownTextsFullWidthCountingDouble) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.Cells(1, 1).SetValue("番号");            // 4 half-width units
  s.Cells(2, 1).SetValue("ab");
  s.Cells(1, 2).SetValue("既知点:X1");       // 6 + 3
  s.Cells(2, 3).SetValue(2.5);
  s.Cells(2, 3).SetNumberFormat("0.0000");  // "2.5000"
  s.Cells(1, 28).SetValue("ｴｸｾﾙ出力");       // 4 narrow + 2 wide = 8, column AB
  // Each column takes its widest text: in A, 番号 with 4 units wins over "ab" with 2. The range ends
  // at AB, so that a column with a two-letter name is measured as well.
  s.Columns("A:AB").AutoFit();
  EXPECT_DOUBLE_EQ(s.Cells(1, 1).ColumnWidth(), 4);
  EXPECT_DOUBLE_EQ(s.Cells(1, 2).ColumnWidth(), 9);
  // The width comes from the text as formatted, "2.5000" with 6 characters, not from the 3
  // characters of 2.5.
  EXPECT_DOUBLE_EQ(s.Cells(1, 3).ColumnWidth(), 6);
  EXPECT_DOUBLE_EQ(s.Cells(1, 28).ColumnWidth(), 8);
  EXPECT_NEAR(s.Cells(1, 4).ColumnWidth(), 8.43, 0.005) << "an empty column keeps the standard width";
  // Points: the standard column is 64 pixels, 48 points, a row 15 points.
  EXPECT_DOUBLE_EQ(s.GetRange("D6:E7").Width(), 96);
  // Top adds up the rows above the range: rows 1 to 5 at 15 points make 75. With row 2 at 30
  // points the sum becomes 4 x 15 + 30 = 90.
  EXPECT_DOUBLE_EQ(s.GetRange("D6:E7").Top(), 75);
  s.GetRange("A2").SetRowHeight(30);
  EXPECT_DOUBLE_EQ(s.GetRange("D6:E7").Top(), 90);
}

TEST_F(Workbooks, RowInsertShiftsCellsMergesHeightsAndReferencesBelow) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.SetName("Form 1");
  s.Cells(14, 2).SetValue("測点");
  s.Cells(15, 2).SetValue("No.1");
  s.Cells(15, 3).SetFontColorIndex(3);
  s.Cells(15, 5).SetValue("=C15-D15");
  s.Cells(16, 5).SetValue("=AVERAGE(E15:E15)");
  s.Cells(30, 1).SetValue("=SUM(E14:E16)");
  s.GetRange("A16:B16").Merge();
  s.GetRange("A16").SetRowHeight(22);
  book->Sheets(2).Cells(1, 1).SetValue("='Form 1'!E16+'Form 1'!E14");
  // Rows 15 to 27 are 13 rows, so what stood in row 15 moves to 28, row 16 to 29 and row 30 to 43,
  // while row 14 stays.
  s.Rows("15:27").Insert();

  EXPECT_EQ(s.Cells(28, 2).GetValue().text, "No.1");
  EXPECT_EQ(s.Cells(28, 5).Formula(), "=C28-D28");
  EXPECT_EQ(s.Cells(29, 5).Formula(), "=AVERAGE(E28:E28)");
  // The range E14:E16 spans the insertion: its start lies above and stays, its end moves from 16
  // to 29, so the sum now covers the new rows too.
  EXPECT_EQ(s.Cells(43, 1).Formula(), "=SUM(E14:E29)");
  // Formulas on other sheets follow as well, each reference on its own: E16 moves to E29 and E14
  // stays.
  EXPECT_EQ(book->Sheets(2).Cells(1, 1).Formula(), "='Form 1'!E29+'Form 1'!E14");
  EXPECT_TRUE(s.Cells(29, 2).MergeCells());
  // The merge has to move with its row; none may stay behind at the old place.
  EXPECT_FALSE(s.Cells(16, 2).MergeCells());
  EXPECT_DOUBLE_EQ(s.Cells(29, 1).RowHeight(), 22);
  EXPECT_TRUE(s.Cells(15, 2).GetValue().IsEmpty());
  // The new rows take the format of the row above (row 14), not of row 15.
  EXPECT_EQ(s.Cells(20, 3).FontColorIndex(), xl::ColorIndexAutomatic);
  EXPECT_EQ(s.Cells(28, 3).FontColorIndex(), 3);
  // Insertion works on whole rows; a block of cells is refused.
  EXPECT_THROW(s.GetRange("A1:B2").Insert(), Refused);
}

TEST(SheetReferences, RenameInsertAndDeleteReachEveryWayAFormulaSpellsTheSheet) {
  // The spellings differ from the sheet's name in case, in width of letters or in quoting. An
  // insertion keeps the letters as written but drops quotes the name does not need, so 'data'!A1
  // becomes data!A2. An apostrophe inside a quoted name is written twice.
  struct Case {
    const char* sheet;
    const char* written;  // the reference as another sheet's formula spells it
    const char* inserted;  // after a row is inserted above it
  } cases[] = {
      {"Data", "DATA!A1", "DATA!A2"},
      {"Data", "'data'!A1", "data!A2"},
      {"Ｄａｔａ表", "ｄＡＴＡ表!A1", "ｄＡＴＡ表!A2"},  // full-width letters fold too
      {"ﾌｫｰﾑ05", "ﾌｫｰﾑ05!A1", "ﾌｫｰﾑ05!A2"},
      {"O'Neil (2)", "'o''NEIL (2)'!A1", "'o''NEIL (2)'!A2"},
      {"測点 1", "'測点 1'!A1", "'測点 1'!A2"},
  };
  for (const Case& c : cases) {
    auto book = Workbook::New();
    Worksheet& named = book->Sheets(1);
    named.SetName(c.sheet);
    Worksheet& other = book->Sheets(2);
    other.Cells(1, 1).SetValue(std::string("=") + c.written + "+1");
    // A control that points at a third sheet; neither the insertion nor the rename may touch it.
    other.Cells(2, 1).SetValue("=Sheet3!A1+1");
    named.Rows("1:1").Insert();
    EXPECT_EQ(other.Cells(1, 1).Formula(), std::string("=") + c.inserted + "+1") << c.sheet;
    named.SetName("新");
    // After the rename every spelling ends as the same text, with the row already moved from 1 to
    // 2 by the insertion.
    EXPECT_EQ(other.Cells(1, 1).Formula(), "=新!A2+1") << c.sheet;
    EXPECT_EQ(other.Cells(2, 1).Formula(), "=Sheet3!A1+1") << c.sheet;
    named.Delete();
    EXPECT_EQ(other.Cells(1, 1).Formula(), "=#REF!+1") << c.sheet;
  }
}

TEST(SheetReferences, RenamesReachFormulasWrittenCopiedAndMovedBetweenThem) {
  auto book = Workbook::New();
  Worksheet& a = book->Sheets(1);
  Worksheet& b = book->Sheets(2);
  a.SetName("入力");  // b has no formula yet when this rename looks at it
  b.Cells(1, 1).SetValue("=入力!B1");
  // The first rename found nothing to change in b. This one must still reach the formula written
  // since then.
  a.SetName("入力2");
  EXPECT_EQ(b.Cells(1, 1).Formula(), "=入力2!B1");
  Worksheet& copy = b.Copy();
  a.SetName("入力3");
  EXPECT_EQ(copy.Cells(1, 1).Formula(), "=入力3!B1");
  // The row is inserted in b, not in the sheet its formula reads: the formula moves from row 1 to
  // row 2 but still points at B1.
  b.Rows("1:1").Insert();
  b.Cells(1, 1).SetValue("=SUM(入力3!C1:C2)");
  a.SetName("入力4");
  EXPECT_EQ(b.Cells(1, 1).Formula(), "=SUM(入力4!C1:C2)");
  EXPECT_EQ(b.Cells(2, 1).Formula(), "=入力4!B1");
  EXPECT_EQ(copy.Cells(1, 1).Formula(), "=入力4!B1");
}

TEST_F(Workbooks, WrittenWorkbookReadsBackWithValuesFormulasAndActiveSheet) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.SetName("入力データ");
  s.Cells(1, 1).SetValue("番号");
  s.Cells(2, 1).SetValue(1);
  s.Cells(2, 2).SetValue(" 全角　空白 ");
  // A leading apostrophe marks the entry as text: it is not part of the value, and the zeros of
  // 0012 are kept.
  s.Cells(2, 3).SetValue("'0012");
  // Offsets count from the cell itself, D2: one row up and three columns left is A1, the same row
  // is A2. The sum is 1, as the text in A1 does not count.
  s.Cells(2, 4).SetValue("=SUM(R[-1]C[-3]:RC[-3])");
  s.Cells(3, 4).SetValue("=IF(A3=\"\",\"\",A3)");
  s.Cells(1, 40).SetValue(0.1 + 0.2);
  book->Sheets(3).Activate();
  auto back = SaveAndOpen(*book, Path("values.xlsx"));
  ASSERT_TRUE(back);
  Worksheet& r = back->Sheets("入力データ");
  EXPECT_EQ(r.Cells(1, 1).GetValue().text, "番号");
  EXPECT_EQ(r.Cells(2, 2).GetValue().text, " 全角　空白 ");
  EXPECT_EQ(r.Cells(2, 3).GetValue().text, "0012");
  EXPECT_EQ(r.Cells(2, 4).Formula(), "=SUM(A1:A2)");
  EXPECT_EQ(r.Cells(2, 4).GetValue().number, 1);
  EXPECT_EQ(r.Cells(3, 4).GetValue().text, "");
  // Compared without tolerance, because 0.1 + 0.2 differs from 0.3 in its last digits and a number
  // written too short would lose that.
  EXPECT_EQ(r.Cells(1, 40).GetValue().number, 0.1 + 0.2) << "numbers are written to read back exactly";
  EXPECT_EQ(&back->ActiveSheet(), &back->Sheets(3));
}

TEST_F(Workbooks, PageSetupGoesWithCopiesAndReadsBack) {
  auto book = Workbook::New();  // three sheets
  PageSetup fitted;
  fitted.landscape = true;
  fitted.paperSize = 9;
  fitted.fitToPagesWide = fitted.fitToPagesTall = 1;
  fitted.printArea = "A1:T46";
  book->Sheets(1).SetPageSetup(fitted);
  book->Sheets(1).Copy().SetName("写し");  // sheet 2
  PageSetup broken = fitted;
  broken.printArea = "A1:";
  // The refused setup must leave sheet 2 with the one it got by copying, which the loop below
  // reads back as A1:T46.
  EXPECT_THROW(book->Sheets(2).SetPageSetup(broken), Refused);
  // Unfitting leaves no page count for a program to honour.
  book->Sheets(3).SetPageSetup(fitted);
  book->Sheets(3).SetPageSetup(PageSetup{});
  auto back = SaveAndOpen(*book, Path("pages.xlsx"));
  ASSERT_TRUE(back);
  // Sheets 1 and 2 carry the fitted setup; sheet 3 was set back, so it must read as the defaults:
  // 0 for the numbers and an empty print area.
  for (int i : {1, 2, 3}) {
    SCOPED_TRACE(i);
    const PageSetup read = back->Sheets(i).GetPageSetup();
    EXPECT_EQ(read.landscape, i < 3);
    EXPECT_EQ(read.paperSize, i < 3 ? 9 : 0);
    EXPECT_EQ(read.fitToPagesWide, i < 3 ? 1 : 0);
    EXPECT_EQ(read.fitToPagesTall, i < 3 ? 1 : 0);
    EXPECT_EQ(read.printArea, i < 3 ? "A1:T46" : "");
  }
  EXPECT_EQ(back->Sheets(2).Name(), "写し");
  // One page wide, as many down as the rows need.
  PageSetup wide;
  wide.fitToPagesWide = 1;
  back->Sheets(3).SetPageSetup(wide);
  auto again = SaveAndOpen(*back, Path("wide.xlsx"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Sheets(3).GetPageSetup().fitToPagesWide, 1);
  // Zero means that no page count is set in that direction, so it must not come back as 1.
  EXPECT_EQ(again->Sheets(3).GetPageSetup().fitToPagesTall, 0);
}

TEST_F(Workbooks, FilesThatAreNoWorkbookGiveAReasonAndNoWorkbook) {
  auto write = [&](const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before the path is handed on.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  };
  std::string error;
  EXPECT_FALSE(Workbook::Open(Path("missing.xlsx"), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Workbook::Open(write("text.xlsx", "just text"), error));
  EXPECT_FALSE(Workbook::Open(write("empty.xlsx", ""), error));

  // A real package with a part spoiled or taken out.
  auto good = Workbook::New();
  good->Sheets(1).Cells(1, 1).SetValue("x");
  ASSERT_TRUE(good->Save(Path("good.xlsx"), error)) << error;
  // Starts again from the good file each time, so that one fault does not add to the next. Null
  // bytes take the part out; otherwise it keeps its content type and gets the broken text.
  auto spoil = [&](const std::string& part, const char* bytes, const std::string& name) {
    auto pkg = Package::Open(Path("good.xlsx"), error);
    EXPECT_TRUE(pkg);
    if (bytes) pkg->SetBytes(part, pkg->ContentType(part), bytes);
    else pkg->Remove(part);
    EXPECT_TRUE(pkg->Save(Path(name), error));
    return Path(name);
  };
  for (const auto& [part, bytes] : std::vector<std::pair<std::string, const char*>>{
           {"xl/workbook.xml", "<workbook><sheets>"},
           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row>"},
           {"xl/sharedStrings.xml", "<sst><si>"},
           {"xl/worksheets/sheet2.xml", nullptr},
           {"xl/workbook.xml", nullptr}}) {
    // Cleared in each round, so that a reason left by an earlier failure cannot satisfy the check
    // below.
    error.clear();
    EXPECT_FALSE(Workbook::Open(spoil(part, bytes, "spoilt.xlsx"), error)) << part;
    EXPECT_FALSE(error.empty()) << part;
  }
  // Sizes beyond the limits are refused before they are read.
  PackageLimits tight;
  tight.maxPartBytes = 100;
  EXPECT_FALSE(Workbook::Open(Path("good.xlsx"), error, tight));
  EXPECT_NE(error.find("too large"), std::string::npos);

  // A failed write leaves what stood at the path.
  EXPECT_FALSE(good->Save(Path("no/such/folder/out.xlsx"), error));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("no/such/folder/out.xlsx"))));
  QDir d(dir.path());
  EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden).filter(".good").size(), 0) << "no temporary file is left";
}

TEST_F(Workbooks, ACopiedSheetBringsItsOwnDrawingAndChartWhoseSeriesFollowTheSheets) {
  auto book = Workbook::New();
  Worksheet& s = book->Sheets(1);
  s.SetName("管理図");
  Package& p = book->Parts();
  // A drawing with one chart whose series reads the sheet, as templates hold them.
  const char* drawingType = "application/vnd.openxmlformats-officedocument.drawing+xml";
  p.SetBytes("xl/drawings/drawing1.xml", drawingType, "<xdr:wsDr xmlns:xdr=\"x\"/>");
  // The first formula reads the sheet that will be copied and renamed; the second names another
  // sheet and must stay as it is in the copy.
  p.SetBytes("xl/charts/chart1.xml", ct::Chart,
             "<c:chartSpace xmlns:c=\"c\"><c:ser><c:val><c:numRef><c:f>'管理図'!$B$2:$B$9</c:f></c:numRef></c:val>"
             "</c:ser><c:cat><c:f>Other!$A$2:$A$9</c:f></c:cat></c:chartSpace>");
  // The relations form the chain from sheet to drawing to chart. Copying and deleting the sheet
  // have to follow it to find the parts.
  p.AddRel(s.PartName(), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing", "xl/drawings/drawing1.xml");
  p.AddRel("xl/drawings/drawing1.xml", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart", "xl/charts/chart1.xml");

  Worksheet& copy = s.Copy();
  const std::string copyDrawing = p.FirstTarget(copy.PartName(), "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing");
  ASSERT_FALSE(copyDrawing.empty());
  EXPECT_NE(copyDrawing, "xl/drawings/drawing1.xml");
  const std::string copyChart = p.FirstTarget(copyDrawing, "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart");
  EXPECT_EQ(copyChart, "xl/charts/chart2.xml");
  // Gives the text of the nth formula, counted from 0, as the package holds it at the time of the
  // call. Matching by local name avoids registering the namespace prefix.
  auto f = [&](const std::string& chart, int n) {
    return std::string(p.Xml(chart)->select_nodes("//*[local-name()='f']")[size_t(n)].node().text().get());
  };
  EXPECT_EQ(f(copyChart, 0), "'管理図 (2)'!$B$2:$B$9");
  EXPECT_EQ(f(copyChart, 1), "Other!$A$2:$A$9");
  s.SetName("管理図表");
  // The new name needs no quotes, so they go; the copy's name has a blank and parentheses and
  // keeps them.
  EXPECT_EQ(f("xl/charts/chart1.xml", 0), "管理図表!$B$2:$B$9");
  s.Rows("5:7").Insert();
  // Three rows inserted inside rows 2 to 9 leave the start and move the end to 12. The copy's
  // chart reads its own sheet and stays at 9.
  EXPECT_EQ(f("xl/charts/chart1.xml", 0), "管理図表!$B$2:$B$12");
  EXPECT_EQ(f(copyChart, 0), "'管理図 (2)'!$B$2:$B$9");
  // Deleting the copy drops its drawing and chart with it.
  copy.Delete();
  EXPECT_FALSE(p.Has(copyChart));
  EXPECT_TRUE(p.Has("xl/charts/chart1.xml"));
  auto back = SaveAndOpen(*book, Path("charts.xlsx"));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Parts().Has("xl/charts/chart1.xml"));
}
