// Independent readers: workbooks the layer writes are read back by
// openpyxl and recalculated by LibreOffice, whose values must equal the
// cached values the layer wrote; workbooks openpyxl and a hand-made
// package wrote are read by the layer. Each skips when its reader is not
// installed (CI installs both).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

#include "spreadsheet/palette.h"
#include "spreadsheet/workbook.h"
#include "workbook_readers.h"

using namespace spreadsheet;
using namespace workbook_readers;

namespace {

// The rough shape of a development workbook and an as-built summary:
// R1C1 formulas, Heron's IF/ISERROR/SQRT, totals, statistics and counts
// across sheets with quoted and unquoted names, a copied, a renamed and a
// deleted sheet, rows inserted, formats and colours.
std::unique_ptr<Workbook> ReportLike() {
  // Builds every sheet through the public calls, in an order that matters: the copy is made before
  // its source is renamed, and the rows are inserted after the formulas exist, so that the edits
  // have references to rewrite.
  auto book = Workbook::New();
  Worksheet& input = book->Sheets(1);
  input.SetName("入力データ");
  const char* titles[] = {"番号", "接続番号", "接続辺", "移動距離", "辺１", "辺２", "辺３", "辺４"};
  for (int c = 1; c <= 8; ++c) input.Cells(1, c).SetValue(titles[c - 1]);
  // A 0 stands for a side left blank. The rows cover two incomplete triangles, the right triangle
  // 5, 4, 3, and 1, 1, 5, which cannot close.
  const double sides[4][3] = {{3, 0, 4}, {5, 4, 3}, {1, 1, 5}, {2.5, 0, 2}};
  // Record k goes to row k+1, below the titles.
  for (int k = 1; k <= 4; ++k) {
    input.Cells(k + 1, 1).SetValue(k);
    for (int j = 0; j < 3; ++j)
      if (sides[k - 1][j] != 0) input.Cells(k + 1, 5 + j).SetValue(sides[k - 1][j]);
    // Column M gets a format but no value, so a cell holding only a format is written too.
    input.Cells(k + 1, 13).SetFontColorIndex(3);
  }
  input.GetRange("A1:H1").SetInteriorColorIndex(34);
  input.GetRange("A1:H1").SetHorizontalAlignment(xl::HAlignCenter);
  input.GetRange("A1:H1").GetBorders(xl::Bottom).SetLineStyle(xl::Continuous);
  input.Columns("A:H").AutoFit();

  Worksheet& formulas = book->Sheets(2);
  formulas.SetName("算式表");
  for (int k = 1; k <= 4; ++k) {
    const int r = k + 1;
    // From columns B to D, RC[3] reads E to G of the same row on the input sheet; a blank side
    // arrives as 0.
    for (int j = 0; j < 3; ++j) formulas.Cells(r, 2 + j).SetValue("=入力データ!RC[" + std::to_string(3) + "]");
    // Half the perimeter, or the empty text as soon as one side is 0, because the product is then
    // 0 and IF takes it as false.
    formulas.Cells(r, 5).SetValue("=IF(RC[-3]*RC[-2]*RC[-1],(RC[-3]+RC[-2]+RC[-1])/2,\"\")");
    formulas.Cells(r, 5).SetNumberFormat("0.00");
    // Heron's formula with E as the half perimeter and B, C, D as sides. For 5, 4, 3 it takes the
    // root of 6*1*2*3 = 36. For 1, 1, 5 the product 3.5*2.5*2.5*(-1.5) is negative, and for a
    // blank side E is a text, so both end in the ISERROR branch.
    formulas.Cells(r, 7).SetValue(
        "=IF(ISERROR(SQRT(RC[-2]*(RC[-2]-RC[-5])*(RC[-2]-RC[-4])*(RC[-2]-RC[-3]))/1000000),\"\",  "
        "SQRT(RC[-2]*(RC[-2]-RC[-5])*(RC[-2]-RC[-4])*(RC[-2]-RC[-3]))/1000000)");
    // Half of first side times third side: B2*D2/2 = 3*4/2 = 6 in row 2.
    formulas.Cells(r, 8).SetValue("=(RC[-6]*RC[-4]*1/2)");
  }
  formulas.Cells(6, 1).SetValue("計");
  formulas.Cells(6, 8).SetValue("=SUM(R[-4]C:R[-1]C)");
  // Picks single rows instead of a range: H2+H4 = 6+2.5 = 8.5.
  formulas.Cells(7, 8).SetValue("=(R[-5]C+R[-3]C)");
  formulas.Cells(6, 8).SetNumberFormat("+0.00;-0.00;\"±\"0");
  formulas.GetRange("A1:H7").GetBorders().SetLineStyle(xl::Continuous);

  Worksheet& summary = book->Sheets(3);
  summary.SetName("測定結果総括表");
  const double diffs[] = {-0.5, 0.3, -0.5, 1.2, 0, 0.3, -0.5};
  for (int i = 0; i < 7; ++i) summary.Cells(4 + i, 22).SetValue(diffs[i]);  // V4:V10
  // The double is 0.30000000000000004, so the COUNTIF for 0.3 below reaches 3 (V5, V9, V11) only
  // if values are compared after rounding.
  summary.Cells(11, 22).SetValue("=0.1+0.2");
  summary.Cells(1, 4).SetValue("=AVERAGE(V4:V11)");
  summary.Cells(2, 4).SetValue("=MAX(V4:V11)");
  summary.Cells(3, 4).SetValue("=MIN(V4:V11)");
  summary.Cells(4, 4).SetValue("=MODE(V4:V11)");
  summary.Cells(5, 4).SetValue("=COUNT(V4:V11)");
  summary.Cells(6, 4).SetValue("=STDEVA(V4:V11)");
  summary.Cells(7, 4).SetValue("=COUNTIF(測定結果総括表!$V$4:$V$11,0.3)");
  // The same range as the line above with the sheet name in quotes; both spellings must reach the
  // same cells.
  summary.Cells(8, 4).SetValue("=COUNTIF('測定結果総括表'!$V$4:$V$11,-0.5)");
  // Refers to the formula sheet by its first name, so the later rename has to rewrite this formula
  // on another sheet.
  summary.Cells(9, 4).SetValue("=IF('算式表'!H6=\"\",\"\",'算式表'!H6)");
  // Column T is empty and the corners are reversed: the average has nothing to divide by and gives
  // #DIV/0!. The two lines after it produce #N/A and #NUM!, the errors that SameValue treats
  // specially.
  summary.Cells(10, 4).SetValue("=AVERAGE(T4:T3)");
  summary.Cells(11, 4).SetValue("=MODE(1,2,3)");
  summary.Cells(12, 4).SetValue("=SQRT(-1)");
  summary.Cells(13, 4).SetValue("=\"a\"&1");
  summary.Cells(14, 4).SetValue("=V4<V5");
  // A whole-column range; the formula sits in AA, outside V, so it does not read itself.
  summary.Cells(1, 27).SetValue("=SUM(V:V)");  // AA1

  // A copy, then the source renamed; the copy keeps its own references.
  Worksheet& copy = formulas.Copy(&summary);  // "算式表 (2)"
  // The copy refers to itself by its own name, which the rename of the source on the next line
  // must leave alone.
  copy.Cells(8, 8).SetValue("='算式表 (2)'!H6*2");
  formulas.SetName("O'Neil 表");
  // Rows inserted into the input sheet push the data down; references follow.
  input.Rows("2:3").Insert();
  // A deleted sheet leaves #REF! behind.
  Worksheet& scratch = book->AddSheet();
  scratch.Cells(1, 1).SetValue(5);
  // The name has to be read while the sheet exists, and the formula must be in place before
  // Delete, so that there is a reference to turn into #REF!.
  summary.Cells(15, 4).SetValue("=" + scratch.Name() + "!A1+1");
  scratch.Delete();
  return book;
}

// LibreOffice's text of a csv field, and whether it equals our value.
// LibreOffice spells two errors its own way: Err:502 for the #NUM! of an
// invalid argument, and #VALUE! where MODE finds no repeated value (#N/A).
bool SameValue(const QString& lo, const Value& ours, const std::string& formula) {
  // The exceptions come first, since the general text comparison at the end would refuse both
  // spellings.
  if (ours.IsError() && ours.error == ErrorValue::Num && lo == "Err:502") return true;
  // The formula text is held without its equals sign, so a match at position 0 means the cell is a
  // MODE call. An #N/A from another formula still has to read #N/A.
  if (ours.IsError() && ours.error == ErrorValue::NA && lo == "#VALUE!" && formula.rfind("MODE(", 0) == 0) return true;
  if (ours.IsEmpty()) return lo.isEmpty();
  if (ours.IsNumber()) {
    bool ok = false;
    const double d = lo.toDouble(&ok);
    // Relative to our value, but absolute below 1: for 18.5 a difference of 1.85e-8 passes, for
    // values near 0 one of 1e-9. A field that is no number fails through `ok`.
    return ok && std::fabs(d - ours.number) <= 1e-9 * std::max(1.0, std::fabs(ours.number));
  }
  if (ours.IsBool()) return lo == (ours.number != 0 ? "TRUE" : "FALSE");
  // Texts and the remaining errors are compared as a cell shows them.
  return lo == QString::fromStdString(ValueText(ours));
}

// Each test gets a directory of its own, which QTemporaryDir removes when the fixture is
// destroyed. Path gives the std::string form that the workbook calls take.
class Interop : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Interop, OpenpyxlReadsWhatTheLayerWrote) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  auto book = ReportLike();
  std::string error;
  ASSERT_TRUE(book->Save(Path("report.xlsx"), error)) << error;
  const QJsonObject doc = ReadWithOpenpyxl(Path("report.xlsx"));
  const QJsonArray sheets = doc["sheets"].toArray();
  QStringList names;
  for (const auto& s : sheets) names << s.toObject()["name"].toString();
  EXPECT_EQ(names, (QStringList{"入力データ", "O'Neil 表", "測定結果総括表", "算式表 (2)"}));
  // Counted from 0, so 3 is the fourth sheet.
  EXPECT_EQ(doc["active"].toInt(), 3) << "the copy, active again after the sheet added before it was deleted";

  const QJsonObject input = sheets[0].toObject()["cells"].toObject();
  EXPECT_EQ(input["A1"].toObject()["value"].toString(), "番号");
  // Colour index n is written as palette entry n+7, so 34 is read back as 41; the font colour
  // below follows the same rule.
  EXPECT_EQ(input["A1"].toObject()["fill"].toInt(), 34 + 7);
  EXPECT_EQ(input["A1"].toObject()["align"].toString(), "center");
  EXPECT_EQ(input["A1"].toObject()["bottom"].toString(), "thin");
  EXPECT_EQ(input["A4"].toObject()["value"].toInt(), 1) << "two rows inserted above the data";
  // Set on M2 before the insertion: the format moves down with its row just as the values do.
  EXPECT_EQ(input["M4"].toObject()["font"].toInt(), 3 + 7);
  EXPECT_TRUE(sheets[0].toObject()["widths"].toObject().contains("A"));

  const QJsonObject f = sheets[1].toObject()["cells"].toObject();
  // Typed as RC[3] from B2 it first meant E2; the two inserted rows made it E4, although the
  // formula itself is on another sheet.
  EXPECT_EQ(f["B2"].toObject()["value"].toString(), "=入力データ!E4");
  EXPECT_EQ(f["H6"].toObject()["value"].toString(), "=SUM(H2:H5)");
  // First side times third side, halved, for the four rows: 3*4/2, 5*3/2, 1*5/2 and 2.5*2/2, 18.5
  // in all.
  EXPECT_DOUBLE_EQ(f["H6"].toObject()["cached"].toDouble(), 6 + 7.5 + 2.5 + 2.5);
  EXPECT_EQ(f["H6"].toObject()["format"].toString(), "+0.00;-0.00;\"±\"0");
  EXPECT_EQ(f["E2"].toObject()["cached"].toString(), "") << "IF(…,\"\") caches the empty text";
  const QJsonObject copied = sheets[3].toObject()["cells"].toObject();
  EXPECT_EQ(copied["H8"].toObject()["value"].toString(), "='算式表 (2)'!H6*2");
  EXPECT_EQ(copied["B2"].toObject()["value"].toString(), "=入力データ!E4");
  const QJsonObject s = sheets[2].toObject()["cells"].toObject();
  // The rename replaced both references in the formula, and the apostrophe in the new name is
  // doubled inside the quotes.
  EXPECT_EQ(s["D9"].toObject()["value"].toString(), "=IF('O''Neil 表'!H6=\"\",\"\",'O''Neil 表'!H6)");
  EXPECT_EQ(s["D15"].toObject()["value"].toString(), "=#REF!+1");
}

TEST_F(Interop, LibreOfficeRecalculatesTheCachedValues) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  // Two workbooks in one run: each start of LibreOffice costs seconds.
  auto report = ReportLike();
  auto plain = Workbook::New();
  for (int r = 1; r <= 30; ++r) {
    plain->Sheets(1).Cells(r, 1).SetValue(r * 0.1);
    // The formula mixes a relative part with the absolute R1C1, so each row multiplies its own A
    // value by A1.
    plain->Sheets(1).Cells(r, 2).SetValue("=RC[-1]*R1C1+SQRT(RC[-1])");
  }
  plain->Sheets(1).Cells(31, 2).SetValue("=SUM(R[-30]C:R[-1]C)");
  std::string error;
  ASSERT_TRUE(report->Save(Path("report.xlsx"), error)) << error;
  ASSERT_TRUE(plain->Save(Path("plain.xlsx"), error)) << error;

  // The helper returns an error text, and the empty text means that the run succeeded.
  ASSERT_EQ(RecalculateWithLibreOffice(soffice, dir.path(), dir.filePath("csv"),
                                       {QString::fromStdString(Path("report.xlsx")), QString::fromStdString(Path("plain.xlsx"))}),
            "");

  int compared = 0;
  for (auto* book : {report.get(), plain.get()}) {
    const QString stem = book == report.get() ? "report" : "plain";
    for (int i = 1; i <= book->SheetCount(); ++i) {
      Worksheet& sheet = book->Sheets(i);
      // One csv for each sheet, named after workbook and sheet, which is why the two workbooks
      // need different stems.
      const QString csv = dir.filePath("csv/" + stem + "-" + QString::fromStdString(sheet.Name()) + ".csv");
      ASSERT_TRUE(QFile::exists(csv)) << csv.toStdString();
      const std::vector<QStringList> rows = ReadCsv(csv);
      for (const auto& [r, info] : sheet.RowMap())
        for (const auto& [c, cell] : info.cells) {
          // Rows and columns count from 1 here and from 0 in the csv, so V4 is rows[3][21]. A row
          // or field the csv does not reach counts as empty, which is right for cells that carry
          // only a format.
          const QString lo = size_t(r - 1) < rows.size() && c - 1 < rows[size_t(r - 1)].size() ? rows[size_t(r - 1)][c - 1] : "";
          EXPECT_TRUE(SameValue(lo, sheet.Cells(r, c).GetValue(), cell.formula))
              << stem.toStdString() << " " << sheet.Name() << "!" << CellName(r, c) << ": LibreOffice " << lo.toStdString()
              << ", ours " << ValueText(sheet.Cells(r, c).GetValue()) << " of " << cell.formula;
          // Constants are compared too but not counted.
          if (!cell.formula.empty()) ++compared;
        }
    }
  }
  // Keeps the test from passing on workbooks whose formulas were lost: the two hold 101 formula
  // cells, 31 in the plain one and 26, 17 and 27 on the report's formula, summary and copied
  // sheets.
  EXPECT_GT(compared, 60);
}

TEST_F(Interop, TheLayerReadsWorkbooksOtherProgramsWrote) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  QProcess p;
  p.start("/usr/bin/python3", {QString(QUENDRA_FIXTURES) + "/openpyxl_write.py", QString::fromStdString(Path("op.xlsx")),
                               QString::fromStdString(Path("hand.xlsx"))});
  // False also when the interpreter could not be started or ran past a minute, so the exit code is
  // read only after a finished run.
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

  std::string error;
  auto op = Workbook::Open(Path("op.xlsx"), error);
  ASSERT_TRUE(op) << error;
  Worksheet& first = op->Sheets(1);
  EXPECT_EQ(first.Name(), "入力データ");
  EXPECT_EQ(first.Cells(1, 3).GetValue().text, "辺１");
  EXPECT_EQ(first.Cells(2, 3).GetValue().number, 3000);
  EXPECT_TRUE(first.Cells(2, 2).GetValue().IsEmpty());
  EXPECT_EQ(first.Cells(3, 3).GetValue().number, 2.5);
  EXPECT_TRUE(first.Cells(4, 1).GetValue().IsEmpty());
  EXPECT_EQ(first.Cells(5, 1).GetValue().text, "note");
  // Twice the 3000 read from the cell to its left, so the evaluator must run on a loaded workbook.
  EXPECT_EQ(first.Cells(2, 4).GetValue().number, 6000) << "a formula without a cached value is computed";
  EXPECT_EQ(op->Sheets("二枚目").Cells(2, 2).GetValue().text, "second");

  auto hand = Workbook::Open(Path("hand.xlsx"), error);
  ASSERT_TRUE(hand) << error;
  Worksheet& h = hand->Sheets(1);
  EXPECT_EQ(h.Cells(1, 1).GetValue().text, "測点");
  // Text split into runs is read as one joined string.
  EXPECT_EQ(h.Cells(1, 2).GetValue().text, "rich text");
  EXPECT_EQ(h.Cells(4, 2).Formula(), "=A4*2") << "a shared formula moves to its cell";
  EXPECT_EQ(h.Cells(3, 2).GetValue().number, 10);
  EXPECT_TRUE(h.Cells(4, 3).GetValue().IsBool());
  EXPECT_EQ(ValueText(h.Cells(4, 4).GetValue()), "#N/A");
  // Written back by the layer, the hand-made package gains what it lacked.
  h.Cells(5, 1).SetValue("added");
  ASSERT_TRUE(hand->Save(Path("hand2.xlsx"), error)) << error;
  auto again = Workbook::Open(Path("hand2.xlsx"), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->Sheets(1).Cells(5, 1).GetValue().text, "added");
  // The joined text must survive saving as well, although only A5 was changed.
  EXPECT_EQ(again->Sheets(1).Cells(1, 2).GetValue().text, "rich text");
}
