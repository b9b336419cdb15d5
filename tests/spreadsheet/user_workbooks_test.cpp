// Users' workbooks as they come: small hand-made workbooks with what other
// programs put there (long chains, cycles, chart sheets, array formulas,
// non-finite and date cells, indexes past their tables, phonetic runs,
// numbers stored as text), each read, edited, saved, read back by openpyxl
// and recalculated by LibreOffice; and hostile files, refused or read
// without a crash.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "hand_made_workbook.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"
#include "workbook_readers.h"

using namespace spreadsheet;
using namespace workbook_readers;

namespace {

using hand_made::Row;
using hand_made::SheetData;

// Runs the workbook layer over a table of hand-made workbooks, each entry carrying its package, an
// edit and what two outside readers should find. ReadEditSave writes an entry's file, opens it,
// applies the edit and saves a copy under the test's temporary folder. One test gives the copies
// to openpyxl, another to LibreOffice, so the expectations for both describe the state after the
// edit, not the file as made. The remaining tests build their own files: an array formula moved by
// inserted rows, extreme nesting, and packages that inflate to a great size.
struct Case {
  std::string name;
  hand_made::Book book;
  // Checks what the layer read, then edits it as a caller would.
  std::function<void(Workbook&)> readAndEdit;
  // What openpyxl finds in the copy the layer saved.
  std::function<void(const QJsonObject&)> openpyxl;
  // Sheet, cell and LibreOffice's text of it once recalculated.
  std::vector<std::tuple<std::string, std::string, std::string>> libreOffice;
};

// A sheet or cell the probe did not report gives an empty object, not a failure, and then reads as
// 0 or as an empty string. Expected values should therefore be something other than those two.
QJsonObject CellOf(const QJsonObject& probe, const char* sheet, const char* cell) {
  return probe["cells"].toObject()[sheet].toObject()[cell].toObject();
}

// An entry lists its values in the order of Case's members. The name becomes part of the workbook
// and CSV file names, so it must be unique: the LibreOffice test saves all copies before it
// converts them, and a second entry of the same name would overwrite the first.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  {
    // Every row refers to the row below: far longer than any call stack nests.
    std::string rows;
    // A1 holds A2+1 and so on down to A5000, which holds A5001+1. No formula carries a cached
    // result, so A1 has to be computed through all 5000 steps: 1 + 5000 = 5001.
    for (int r = 1; r <= 5000; ++r) rows += Row(r, "<c r=\"A" + std::to_string(r) + "\"><f>A" + std::to_string(r + 1) + "+1</f></c>");
    rows += Row(5001, R"(<c r="A5001"><v>1</v></c>)");
    cases.push_back({"chain", hand_made::Of({{"Data", SheetData(rows)}}), [](Workbook& b) {
                       EXPECT_EQ(b.Sheets(1).Cells(1, 1).GetValue(), Value::Num(5001));
                       // The edit is made at the far end, so the whole chain must follow it: A1
                       // becomes 2 + 5000 = 5002, and A4000, which is 1001 steps above the end,
                       // becomes 2 + 1001 = 1003.
                       b.Sheets(1).Cells(5001, 1).SetValue(2);
                       EXPECT_EQ(b.Sheets(1).Cells(1, 1).GetValue(), Value::Num(5002));
                     },
                     [](const QJsonObject& p) { EXPECT_EQ(CellOf(p, "Data", "A1")["cached"].toDouble(), 5002); },
                     {{"Data", "A1", "5002"}, {"Data", "A4000", "1003"}}});
  }
  // A1 needs B1 and B1 needs A1, so neither has a value and the cached 7 and 8 must not be passed
  // off as one. D1 shares their row but not the cycle, and has to keep calculating. LibreOffice
  // shows a cycle under its own code, Err:522, where the layer gives #VALUE!.
  cases.push_back(
      {"circular",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1"><f>B1+1</f><v>7</v></c><c r="B1"><f>A1+1</f><v>8</v></c>)"
                                                R"(<c r="C1"><v>5</v></c><c r="D1"><f>C1*2</f></c>)"))}}),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(1, 1).GetValue(), Value::Err(ErrorValue::Value)) << "not the file's 7";
         EXPECT_EQ(s.Cells(1, 2).GetValue(), Value::Err(ErrorValue::Value));
         s.Cells(1, 3).SetValue(6);
         EXPECT_EQ(s.Cells(1, 4).GetValue(), Value::Num(12));
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "A1")["value"].toString(), "=B1+1");
         EXPECT_EQ(CellOf(p, "Data", "A1")["cached"].toString(), "#VALUE!") << "no cached number";
         EXPECT_EQ(CellOf(p, "Data", "B1")["cached"].toString(), "#VALUE!");
       },
       {{"Data", "A1", "Err:522"}, {"Data", "D1", "12"}}});
  // The data sheet stands between two chart sheets, so it is position 2 for Sheets but 1 for
  // Worksheets. The localSheetId of the defined name counts from 0 over all sheets, chart sheets
  // included, so 1 means Data.
  cases.push_back(
      {"chartsheets",
       hand_made::Of({{"Chart1", R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)", true},
                      {"Data", SheetData(Row(1, R"(<c r="A1"><v>1</v></c><c r="B1"><f>A1*2</f><v>2</v></c>)"))},
                      {"Chart2", R"(<sheetViews><sheetView workbookViewId="0"/></sheetViews>)", true}},
                     "", R"(<definedNames><definedName name="Local" localSheetId="1">Data!$A$1</definedName></definedNames>)"),
       [](Workbook& b) {
         EXPECT_EQ(b.SheetCount(), 3) << "sheet positions count the chart sheets";
         EXPECT_EQ(b.WorksheetCount(), 1);
         EXPECT_EQ(b.Worksheets(1).Name(), "Data");
         EXPECT_EQ(b.Sheets(2).Name(), "Data");
         EXPECT_FALSE(b.Sheets(1).IsWorksheet());
         // Two different refusals: the first position exists but has no cells, while the second
         // asks for another worksheet where there is only one.
         EXPECT_THROW(b.Sheets(1).Cells(1, 1), Refused);
         EXPECT_THROW(b.Worksheets(2), Refused);
         b.Worksheets(1).Cells(1, 1).SetValue(5);
         // The copy lands behind Chart2, so the data sheet keeps its index and the defined name
         // still belongs to it after saving.
         EXPECT_FALSE(b.Sheets(3).Copy().IsWorksheet()) << "a copied chart sheet stays one";
         b.Sheets(2).Activate();
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(p["sheetnames"].toArray(), (QJsonArray{"Chart1", "Data", "Chart2", "Chart2 (2)"}));
         EXPECT_EQ(p["chartsheets"].toArray(), (QJsonArray{"Chart1", "Chart2", "Chart2 (2)"}));
         EXPECT_EQ(CellOf(p, "Data", "B1")["cached"].toDouble(), 10);
         ASSERT_EQ(p["defined"].toArray().size(), 1);
         EXPECT_EQ(p["defined"].toArray()[0].toObject()["sheet"].toInt(), 1) << "still the data sheet's position";
       },
       {{"Data", "B1", "10"}}});
  // C1:C3 holds the products 1*4, 2*5 and 3*6, that is 4, 10 and 18, and D1 adds them up inside
  // one cell to 32. Only the first cell of an area carries the formula; C2, C3 and E2 come as
  // plain results. F1 reads two of those inner cells: 10*10 + 18 = 118.
  cases.push_back(
      {"array",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1"><v>1</v></c><c r="B1"><v>4</v></c>)"
                                                R"(<c r="C1"><f t="array" ref="C1:C3" aca="false">A1:A3*B1:B3</f><v>4</v></c>)"
                                                R"(<c r="D1"><f t="array" ref="D1" aca="false">SUM(A1:A3*B1:B3)</f><v>32</v></c>)"
                                                R"(<c r="E1"><f t="array" ref="E1:E2">FANCY(A1:A2)</f><v>7</v></c>)"
                                                R"(<c r="F1"><f>C2*10+C3</f><v>118</v></c>)") +
                                            Row(2, R"(<c r="A2"><v>2</v></c><c r="B2"><v>5</v></c><c r="C2"><v>10</v></c><c r="E2"><v>9</v></c>)") +
                                            Row(3, R"(<c r="A3"><v>3</v></c><c r="B3"><v>6</v></c><c r="C3"><v>18</v></c>)"))}}),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(2, 3).GetValue(), Value::Num(10));
         EXPECT_EQ(s.Cells(1, 4).GetValue(), Value::Num(32)) << "not one product of the implicit intersection";
         EXPECT_EQ(s.Cells(1, 4).Formula(), "=SUM(A1:A3*B1:B3)");
         // Only the first product changes, to 2*4 = 8. C3 stays at 18, and the sum becomes 8 + 10
         // + 18 = 36.
         s.Cells(1, 1).SetValue(2);
         EXPECT_EQ(s.Cells(1, 3).GetValue(), Value::Num(8)) << "computed over the array's area";
         EXPECT_EQ(s.Cells(3, 3).GetValue(), Value::Num(18));
         EXPECT_EQ(s.Cells(1, 4).GetValue(), Value::Num(36));
         // C2 becomes 3*5 = 15 although it has no formula of its own, so F1 gives 168 and D1 gives
         // 8 + 15 + 18 = 41, the numbers looked for in the saved copy. Both edits also touch the
         // argument of FANCY, yet its stored 7 and 9 have nothing to replace them.
         s.Cells(2, 1).SetValue(3);
         EXPECT_EQ(s.Cells(1, 6).GetValue(), Value::Num(15 * 10 + 18)) << "results inside the area follow their array";
         EXPECT_EQ(s.Cells(2, 5).GetValue(), Value::Num(9)) << "a function we do not know keeps the file's results";
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "C1")["array"].toString(), "C1:C3");
         EXPECT_EQ(CellOf(p, "Data", "C1")["value"].toString(), "=A1:A3*B1:B3");
         EXPECT_EQ(CellOf(p, "Data", "C1")["cached"].toDouble(), 8);
         EXPECT_EQ(CellOf(p, "Data", "D1")["array"].toString(), "D1");
         EXPECT_EQ(CellOf(p, "Data", "D1")["cached"].toDouble(), 41);
         EXPECT_EQ(CellOf(p, "Data", "F1")["cached"].toDouble(), 168);
         EXPECT_EQ(CellOf(p, "Data", "C3")["cached"].toDouble(), 18);
       },
       {{"Data", "C1", "8"}, {"Data", "C2", "15"}, {"Data", "D1", "41"}, {"Data", "F1", "168"}}});
  // INF, NAN and 1e999 stand where a number belongs, but none is a finite double, so they are kept
  // as text. C1 can be computed, so its stored NAN gives way to what A1 holds.
  cases.push_back(
      {"nonfinite",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1"><v>INF</v></c><c r="B1"><f>FANCY(1)</f><v>1e999</v></c>)"
                                                R"(<c r="C1"><f>A1</f><v>NAN</v></c>)"))}}),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(1, 1).GetValue(), Value::Str("INF"));
         EXPECT_EQ(s.Cells(1, 2).GetValue(), Value::Str("1e999")) << "a function we do not know keeps the file's result";
         EXPECT_EQ(s.Cells(1, 3).GetValue(), Value::Str("INF"));
         s.Cells(1, 4).SetValue("1e400");
         EXPECT_EQ(s.Cells(1, 4).GetValue(), Value::Str("1e400")) << "typed, what no double holds stays text";
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "A1")["value"].toString(), "INF");
         EXPECT_EQ(CellOf(p, "Data", "A1")["type"].toString(), "s");
         EXPECT_EQ(CellOf(p, "Data", "B1")["cached"].toString(), "1e999");
         EXPECT_EQ(CellOf(p, "Data", "D1")["value"].toString(), "1e400");
       },
       {{"Data", "A1", "INF"}, {"Data", "D1", "1e400"}}});
  // A date cell is read as a serial day number: 15 January 2024 is day 45306 and noon adds a half,
  // so B1 gives 45307.5.
  cases.push_back(
      {"isodate",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1" t="d"><v>2024-01-15T12:00:00</v></c><c r="B1"><f>A1+1</f></c>)"))}}),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(1, 1).GetValue(), Value::Num(45306.5));
         EXPECT_EQ(s.Cells(1, 2).GetValue(), Value::Num(45307.5));
         // The edit leaves A1 alone; the cell must then be saved as a date again, not as the
         // number it was read as.
         s.Cells(1, 3).SetValue(1);
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "A1")["type"].toString(), "d");
         EXPECT_EQ(CellOf(p, "Data", "A1")["value"].toString(), "2024-01-15 12:00:00") << "written back as it was";
         EXPECT_EQ(CellOf(p, "Data", "B1")["cached"].toDouble(), 45307.5);
       },
       {{"Data", "B1", "45307.5"}}});
  // The file points past its tables several times: cell style 99, row style 40, and string 7 where
  // the only entry is 0. The row height 1e999 is beyond a double. Each falls back to something
  // usable, such as style 0, an empty cell or the default height, and the rest of the sheet still
  // reads.
  cases.push_back(
      {"indexes",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1" s="99"><v>1</v></c>)") + Row(2, R"(<c r="A2" t="s"><v>7</v></c>)") +
                            Row(3, R"(<c r="A3" t="s"><v>0</v></c>)") +
                            R"(<row r="4" s="40" customFormat="1" ht="1e999" customHeight="1"><c r="A4"><v>4</v></c></row>)") +
                      R"(<mergeCells count="2"><mergeCell ref="A5:B6"/><mergeCell ref="B6:C7"/></mergeCells>)"}},
                     R"(<si><t>only</t></si>)"),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(1, 1).GetValue(), Value::Num(1));
         EXPECT_TRUE(s.Cells(2, 1).GetValue().IsEmpty()) << "no string at that index";
         EXPECT_EQ(s.Cells(3, 1).GetValue(), Value::Str("only"));
         EXPECT_EQ(s.FindCell(1, 1)->style, 0);
         // A5:B6 and B6:C7 both claim B6. Merged areas may not overlap, so the first one stands
         // and the later one is dropped.
         EXPECT_EQ(s.Merges().size(), 1u);
         EXPECT_EQ(s.RowHeightPoints(4), s.DefaultRowHeight());
         s.Cells(8, 1).SetValue("x");
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(p["merged"].toObject()["Data"].toArray(), (QJsonArray{"A5:B6"}));
         EXPECT_EQ(CellOf(p, "Data", "A3")["value"].toString(), "only");
         EXPECT_EQ(CellOf(p, "Data", "A8")["value"].toString(), "x");
       },
       {{"Data", "A1", "1"}, {"Data", "A4", "4"}}});
  // The reading of the kanji sits in the same string entry as the text, in a text element of its
  // own. It must not be joined to the cell's value, and the entry must come back with its phonetic
  // parts whole even though the edit brings in another string.
  cases.push_back(
      {"phonetic",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1" t="s"><v>0</v></c>)"))}},
                     R"(<si><t>漢字</t><rPh sb="0" eb="2"><t>カンジ</t></rPh><phoneticPr fontId="0" type="noConversion"/></si>)"),
       [](Workbook& b) {
         EXPECT_EQ(b.Sheets(1).Cells(1, 1).GetValue(), Value::Str("漢字"));
         b.Sheets(1).Cells(1, 2).SetValue("new");
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "A1")["value"].toString(), "漢字");
         EXPECT_TRUE(p["sst"].toString().contains("<rPh sb=\"0\" eb=\"2\"><t>カンジ</t></rPh>")) << p["sst"].toString().toStdString();
         EXPECT_TRUE(p["sst"].toString().contains("phoneticPr"));
       },
       {{"Data", "A1", "漢字"}}});
  // A1 is the text 2, while A2 and A3 are the numbers 2 and 3. An equality criterion matches A1
  // and A2, so B1 counts 2 and B2 adds 10 + 20 = 30. The criterion >1 passes over the text and
  // counts A2 and A3; taking A1 as well would give 3.
  cases.push_back(
      {"textnumber",
       hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1" t="s"><v>0</v></c><c r="B1"><f>COUNTIF(A1:A3,2)</f></c><c r="C1"><v>10</v></c>)") +
                            Row(2, R"(<c r="A2"><v>2</v></c><c r="B2"><f>SUMIF(A1:A3,"2",C1:C3)</f></c><c r="C2"><v>20</v></c>)") +
                            Row(3, R"(<c r="A3"><v>3</v></c><c r="B3"><f>COUNTIF(A1:A3,"&gt;1")</f></c><c r="C3"><v>30</v></c>)"))}},
                     R"(<si><t>2</t></si>)"),
       [](Workbook& b) {
         Worksheet& s = b.Sheets(1);
         EXPECT_EQ(s.Cells(1, 2).GetValue(), Value::Num(2)) << "the text 2 counts as 2";
         EXPECT_EQ(s.Cells(2, 2).GetValue(), Value::Num(30));
         EXPECT_EQ(s.Cells(3, 2).GetValue(), Value::Num(2)) << "a comparison takes numbers only";
         s.Cells(4, 1).SetValue("end");
       },
       [](const QJsonObject& p) {
         EXPECT_EQ(CellOf(p, "Data", "B1")["cached"].toDouble(), 2);
         EXPECT_EQ(CellOf(p, "Data", "B2")["cached"].toDouble(), 30);
       },
       // LibreOffice takes the text "2" under the text criterion only; the
       // program these files are meant for under the number 2 as well.
       {{"Data", "B2", "30"}, {"Data", "B3", "2"}}});
  return cases;
}

class UserWorkbooks : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  // Each case made, read, edited and saved as NAME-out.xlsx.
  void ReadEditSave(const Case& c) {
    std::string error;
    // A failed ASSERT leaves only this method, so the calling test goes on with its loop; the file
    // name or case name in the message tells which workbook failed.
    ASSERT_TRUE(c.book.Save(Path(c.name + ".xlsx"), error)) << error;
    auto book = Workbook::Open(Path(c.name + ".xlsx"), error);
    ASSERT_TRUE(book) << c.name << ": " << error;
    c.readAndEdit(*book);
    ASSERT_TRUE(book->Save(Path(c.name + "-out.xlsx"), error)) << c.name << ": " << error;
    // The copy is opened once more by the layer itself, so a package that it can write but not
    // read shows up here, even with neither outside reader installed.
    auto again = Workbook::Open(Path(c.name + "-out.xlsx"), error);
    ASSERT_TRUE(again) << c.name << " read back: " << error;
  }
  // Removed with its contents when the fixture ends. Each test gets a fixture of its own, so the
  // tests share no files even where the names are the same.
  QTemporaryDir dir;
};

// The script prints one JSON object to standard output, from which the cases take cells, sheet
// names, merges, defined names and the shared strings. Any other text printed there would break
// the parse and leave an empty object, so diagnostics belong on standard error, which is shown if
// the exit code is not 0.
QJsonObject Probe(const std::string& path) {
  QProcess p;
  p.start("/usr/bin/python3", {QString(QUENDRA_FIXTURES) + "/openpyxl_probe.py", QString::fromStdString(path)});
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A package of the given parts, the way the small zip bombs come.
void WriteZip(const std::string& path, const std::string& python) {
  QProcess p;
  // The path is passed as an argument of its own and read from sys.argv, so it needs no quoting
  // inside the Python text. The caller's statements see the open archive as z and must end up as
  // lines of their own between the opening and the close.
  p.start("/usr/bin/python3", {"-c", QString::fromStdString("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n" + python + "\nz.close()"),
                               QString::fromStdString(path)});
  ASSERT_TRUE(p.waitForFinished(120000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Takes the figure from the VmRSS line, which is in kB; stol skips the blanks before the number
// and stops at the unit. Without such a line the result is 0, which makes the growth computed from
// it too high rather than too low.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// Opens the file in a child process: whether it opened, and how far above
// this process's own resident memory the child's peak went, in megabytes.
std::pair<bool, long> OpenInChild(const std::string& path) {
  // Taken before the fork, because the child begins with this process's memory and its peak
  // includes that share.
  const long before = ResidentKilobytes();
  const pid_t child = fork();
  if (child == 0) {
    std::string error;
    // _exit ends the child without running exit handlers or flushing buffers inherited from the
    // test program, which would otherwise act twice. The exit status is the only thing that
    // carries the result back.
    _exit(Workbook::Open(path, error) ? 0 : 1);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, where getrusage would mix in children waited for
  // earlier. On Linux ru_maxrss is in kilobytes, the same unit as VmRSS, so the two can be
  // subtracted.
  wait4(child, &status, 0, &usage);
  // False stands for a refusal, status 1, as well as for a child ended by a signal. For the
  // growth, a peak of 92160 over a start of 40960 gives 51200 / 1024 = 50 MB.
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0, (usage.ru_maxrss - before) / 1024};
}

}  // namespace

TEST_F(UserWorkbooks, EachIsReadEditedSavedAndReadBackByOpenpyxl) {
  // Looked up once, and the skip comes only after the loop, so the layer's own reading, editing
  // and saving is still checked for every case when openpyxl is absent.
  const bool openpyxl = HasOpenpyxl();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    ReadEditSave(c);
    if (openpyxl) c.openpyxl(Probe(Path(c.name + "-out.xlsx")));
  }
  if (!openpyxl) GTEST_SKIP() << "python3-openpyxl is not installed";
}

TEST_F(UserWorkbooks, LibreOfficeRecalculatesWhatWasSaved) {
  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  // Kept in a variable because the table is walked twice, first to save the copies and then to
  // compare, with a single conversion of all files in between.
  const std::vector<Case> cases = Cases();
  QStringList files;
  for (const Case& c : cases) {
    ReadEditSave(c);
    files << QString::fromStdString(Path(c.name + "-out.xlsx"));
  }
  // The helper returns an error text, empty on success. Without the CSV files there is nothing to
  // compare, so the test stops here.
  ASSERT_EQ(RecalculateWithLibreOffice(soffice, dir.path(), dir.filePath("csv"), files), "");
  for (const Case& c : cases)
    for (const auto& [sheet, cell, expected] : c.libreOffice) {
      // There is one CSV for each sheet, named after the workbook and the sheet, such as
      // csv/chain-out-Data.csv.
      const auto rows = ReadCsv(dir.filePath(QString::fromStdString("csv/" + c.name + "-out-" + sheet + ".csv")));
      int r = 0, col = 0;
      auto area = ParseArea(cell);
      ASSERT_TRUE(area);
      r = area->row1, col = area->col1;
      // Areas count from 1 and the CSV rows from 0, so D1 is rows[0][3]. A cell beyond the end of
      // the CSV reads as empty text, which then fails the comparison instead of indexing out of
      // range.
      const QString got = size_t(r - 1) < rows.size() && col - 1 < rows[size_t(r - 1)].size() ? rows[size_t(r - 1)][col - 1] : "";
      EXPECT_EQ(got.toStdString(), expected) << c.name << " " << sheet << "!" << cell;
    }
}

TEST_F(UserWorkbooks, AnArrayFormulasAreaMovesWithInsertedRows) {
  const std::string rows = Row(1, R"(<c r="A1"><v>1</v></c><c r="C1"><f t="array" ref="C1:C2">A1:A2*2</f><v>2</v></c>)") +
                           Row(2, R"(<c r="A2"><v>3</v></c><c r="C2"><v>6</v></c>)");
  std::string error;
  ASSERT_TRUE(hand_made::Of({{"Data", SheetData(rows)}}).Save(Path("rows.xlsx"), error)) << error;
  auto book = Workbook::Open(Path("rows.xlsx"), error);
  ASSERT_TRUE(book) << error;
  // Two rows go in above row 1, so the data moves to rows 3 and 4. Both the area C1:C2 and the
  // references inside the formula have to move with it.
  book->Sheets(1).InsertRows(1, 2);
  ASSERT_TRUE(book->Save(Path("rows-out.xlsx"), error)) << error;
  auto back = Workbook::Open(Path("rows-out.xlsx"), error);
  ASSERT_TRUE(back) << error;
  Worksheet& s = back->Sheets(1);
  ASSERT_TRUE(s.FindCell(3, 3));
  EXPECT_EQ(s.FindCell(3, 3)->arrayRef, "C3:C4");
  EXPECT_EQ(s.Cells(3, 3).Formula(), "=A3:A4*2");
  // C4 is the second cell of the moved area and has no formula of its own. It can reach 5*2 = 10
  // only if the area read back from the file is the one computed.
  back->Sheets(1).Cells(4, 1).SetValue(5);
  EXPECT_EQ(s.Cells(4, 3).GetValue(), Value::Num(10));
}

TEST_F(UserWorkbooks, HostileFilesAreRefusedOrReadWithoutACrash) {
  std::string error;
  // 200,000 nested elements in a sheet part and in the shared strings.
  std::string deep;
  // Every element is closed again, so the XML is well formed and the refusal has to come from its
  // depth.
  for (int i = 0; i < 200000; ++i) deep += "<x>";
  for (int i = 0; i < 200000; ++i) deep += "</x>";
  hand_made::Book nested = hand_made::Of({{"Data", SheetData("") + "<extLst>" + deep + "</extLst>"}});
  ASSERT_TRUE(nested.Save(Path("nested.xlsx"), error)) << error;
  EXPECT_FALSE(Workbook::Open(Path("nested.xlsx"), error));
  hand_made::Book strings = hand_made::Of({{"Data", SheetData(Row(1, R"(<c r="A1" t="s"><v>0</v></c>)"))}}, "<si>" + deep + "</si>");
  ASSERT_TRUE(strings.Save(Path("strings.xlsx"), error)) << error;
  EXPECT_FALSE(Workbook::Open(Path("strings.xlsx"), error));

  // Formulas nested past the evaluator's limit, and one long flat sum.
  std::string parens(5000, '('), minus(5000, '-'), sum = "C1";
  // Evaluated, both formulas would be worth 1, since 5000 minus signs are an even number. The 3
  // and the #VALUE! expected below therefore show that the evaluator gave up on them.
  parens += "1" + std::string(5000, ')');
  minus += "1";
  // This makes 3001 terms of 2, or 6002. The sum is long but not nested, so the limit on depth
  // must not stop it.
  for (int i = 0; i < 3000; ++i) sum += "+C1";
  hand_made::Book formulas = hand_made::Of({{"Data", SheetData(Row(1, "<c r=\"A1\"><f>" + parens + "</f><v>3</v></c><c r=\"B1\"><f>" +
                                                                      minus + "</f></c><c r=\"C1\"><v>2</v></c><c r=\"D1\"><f>" + sum +
                                                                      "</f></c>"))}});
  ASSERT_TRUE(formulas.Save(Path("formulas.xlsx"), error)) << error;
  auto book = Workbook::Open(Path("formulas.xlsx"), error);
  ASSERT_TRUE(book) << error;
  Worksheet& s = book->Sheets(1);
  EXPECT_EQ(s.Cells(1, 1).GetValue(), Value::Num(3)) << "the file's result where ours cannot be had";
  // B1 came without a stored result, so there is nothing to fall back on as there was for A1.
  EXPECT_EQ(s.Cells(1, 2).GetValue(), Value::Err(ErrorValue::Value));
  EXPECT_EQ(s.Cells(1, 4).GetValue(), Value::Num(2 * 3001));
  EXPECT_THROW(s.Cells(2, 1).SetValue("=" + parens), Refused) << "typed, it is no formula";
  EXPECT_TRUE(book->Save(Path("formulas-out.xlsx"), error)) << error;
}

TEST_F(UserWorkbooks, ASmallZipBombIsRefusedWithLittleMemory) {
  const std::string parts =
      "z.writestr('[Content_Types].xml','<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>')\n";
  // One part inflating past the part limit, and parts each inside it whose sum is not.
  WriteZip(Path("one.xlsx"), parts + "z.writestr('xl/big.xml', b' ' * (200 << 20))");
  // Together these are 4 * 30 = 120 MB, against 200 MB in the single part of the other file.
  WriteZip(Path("many.xlsx"), parts + "for i in range(4): z.writestr('xl/p%d.xml' % i, b' ' * (30 << 20))");
  for (const char* name : {"one.xlsx", "many.xlsx"}) {
    std::string error;
    EXPECT_FALSE(Workbook::Open(Path(name), error)) << name;
    // Neither package has a workbook part, so opening would fail in any case; the text of the
    // error shows that size was the reason.
    EXPECT_NE(error.find("too large"), std::string::npos) << name << ": " << error;
    // Opened again in a child, because a process's peak memory never goes down and this one's
    // would include whatever ran earlier.
    const auto [opened, megabytes] = OpenInChild(Path(name));
    EXPECT_FALSE(opened);
    // The bound lies below both 120 and 200 MB, so holding either package fully inflated would
    // exceed it.
    EXPECT_LT(megabytes, 100) << name << " took " << megabytes << " MB";
  }
}
