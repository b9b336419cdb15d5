// The development workbook: the row rules of its formula sheet, the export
// read back by openpyxl and recalculated by LibreOffice, the import of its
// input sheet into the lists and the refusals that leave them alone, the
// drawing from a workbook and the write-back into a copy.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include "development_fixture.h"
#include "editor_fixture.h"
#include "hand_made_workbook.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "spreadsheet/workbook.h"
#include "tessaly/development/development_workbook.h"
#include "tessaly/development/workbook_import.h"
#include "tessaly/store/cad_store.h"
#include "workbook_readers.h"

namespace Tessaly {
using namespace Helon;
using namespace workbook_readers;

namespace {

// A chain in millimetres: a Heron triangle on the known points (6 m²), a
// trapezoid without side 2 (8 m²), a right triangle without side 2
// (1.5 m²) and a row of the list that holds no figure.
FigureGrids Chain() {
  // Row texts run from the connected figure, its side and the move to the four sides, so figure 2
  // is 5000, empty, 3000, 2000: (5+3)/2×2 = 8 m². Figure 3 is 2×1.5/2 = 1.5 m², and the four
  // together make the 15.5 that later totals expect.
  FigureGrids g = GridsOf({Anchored("3000", "4000", "5000"), {"1", "2", "0", "5000", "", "3000", "2000"},
                           {"2", "3", "0", "2000", "", "1500"}, {}});
  // Import gives "0" in cell 3 even for a row that held nothing, and the round trip compares cells
  // as text, so figure 1 has to start with "0" here as well.
  g.SetPlannedCell(1, 3, "0");
  return g;
}

// Measured: figure 2's side 1 and figure 3's side 3; the rest stand empty.
void Measure(FigureGrids& g) {
  // Figure k takes its measured sides from list row 2k-1, so row 3 is figure 2. Side 1 at 5.1 m
  // gives (5.1+3)/2×2 = 8.1 m².
  g.SetMeasuredCell(3, 1, "5100");
  // Row 5 is figure 3; its side 3 at 1.6 m gives 2×1.6/2 = 1.6 m² against 1.5 planned.
  g.SetMeasuredCell(5, 3, "1600");
}

// Runs each test in its own environment with recorders in place of message boxes and process
// starts. A test therefore reads what would have been opened from processes->opened.
class WorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    processes = std::make_shared<platform::RecordingProcesses>();
    platform::SetProcessService(processes);
  }
  void TearDown() override {
    // The service is global, so the recorder is withdrawn here and does not carry over into the
    // next test.
    platform::SetProcessService(nullptr);
    // What the box recorder gathered in failures only becomes a failure of the test through this
    // loop, after the body has run.
    for (const QString& f : env.boxes->failures) ADD_FAILURE() << f.toStdString();
  }
  // Exports and returns the workbook's path. The checks are EXPECTs because an ASSERT cannot stand
  // in a function that returns a value; after a failure the caller carries on with whatever path
  // came back.
  std::string Export(const FigureGrids& g, WorkbookKind kind, const UnitAndDecimals& u) {
    std::string error;
    const std::string path = ExportToExcel(g, kind, u, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(path.empty());
    return path;
  }
  std::string Temp(const char* name) { return env.file(QString("Temp/") + name).toStdString(); }
  TestEnv env;
  std::shared_ptr<platform::RecordingProcesses> processes;
  // Sides count in millimetres, lengths show no decimals and areas two. The first number is the
  // millimetres in one unit, so metres are written as 1000.0.
  const UnitAndDecimals mm{1.0, 0, 2};
};

// The sheet index counts from 0 here, while Sheets() of the spreadsheet library counts from 1.
QJsonObject Cells(const QJsonObject& doc, int sheet) {
  return doc["sheets"].toArray()[sheet].toObject()["cells"].toObject();
}
// A cell the reader did not list gives an empty object, whose value then reads as null, 0 or an
// empty string. A check for null therefore holds for an unlisted cell too.
QJsonObject At(const QJsonObject& cells, const char* name) { return cells[name].toObject(); }

}  // namespace

// FormOf picks the form from the planned row and RuleOf turns form, sides and unit into text, area
// and formula. The formula stands in column G, so RC[-5], RC[-4] and RC[-3] are B, C and D. A
// trapezoid's three lengths close up over the side left empty or 0, while a right triangle's side
// 3 stays in D with C blank.
TEST(WorkbookRows, FormTextAreaAndFormulaByCase) {
  struct Case {
    const char* name;
    std::array<std::string, 4> sides;
    // Millimetres in one unit of the sides: 1250 at 1.0 is shown as 1.25, and 3 at 1000.0 stays 3.
    double unit;
    const char* text;
    // In square metres whatever the unit of the sides.
    double area;
    // The cells keep the sides in their own unit, so millimetres need the division: 3000×4000/2 =
    // 6000000, divided by 1000000 gives 6. Metres need none.
    const char* formula;
  } cases[] = {
      {"right, millimetres", {"3000", "", "4000", ""}, 1.0, "3×4×1/2", 6, "=(RC[-5]*RC[-3]*1/2)/1000000"},
      {"right, metres", {"3", "", "4", ""}, 1000.0, "3×4×1/2", 6, "=(RC[-5]*RC[-3]*1/2)"},
      {"empty row", {"", "", "", ""}, 1.0, "0×0×1/2", 0, "=(RC[-5]*RC[-4]*1/2)/1000000"},
      {"trapezoid, side 2 empty", {"5", "", "3", "2"}, 1000.0, "(5＋3)×1/2×2", 8, "=((RC[-5]+RC[-4])*1/2*RC[-3])"},
      {"trapezoid, side 3 empty", {"2", "4", "", "6"}, 1000.0, "(4＋6)×1/2×2", 10, "=((RC[-4]+RC[-3])*1/2*RC[-5])"},
      {"trapezoid, side 4 written 0", {"4", "2", "6", "0"}, 1000.0, "(4＋6)×1/2×2", 10, "=((RC[-5]+RC[-3])*1/2*RC[-4])"},
      {"decimal metres from millimetres", {"1250", "", "800", ""}, 1.0, "1.25×0.8×1/2", 0.5, "=(RC[-5]*RC[-3]*1/2)/1000000"},
  };
  for (const Case& c : cases) {
    std::array<std::string, 14> planned{};
    // Cells 5 to 8 of a planned row are sides 1 to 4. The other cells stay empty, so the form
    // follows from the sides alone.
    for (int i = 0; i < 4; ++i) planned[5 + i] = c.sides[i];
    const FigureForm form = FormOf(planned);
    const RowRule r = RuleOf(form, c.sides, c.unit);
    EXPECT_EQ(r.Text, c.text) << c.name;
    EXPECT_NEAR(r.Area, c.area, 1e-12) << c.name;
    EXPECT_EQ(r.Formula, c.formula) << c.name;
  }
  // Heron: a triangle that cannot close still stores the root of the absolute value.
  std::array<std::string, 14> heron{};
  // Half the perimeter is 3.5, and 3.5-5 = -1.5 makes the product under the root negative. The
  // expected area below uses +1.5 and comes to about 5.73.
  heron[5] = "1", heron[6] = "1", heron[7] = "5";
  ASSERT_EQ(FormOf(heron), FigureForm::Heron);
  const RowRule open = RuleOf(FigureForm::Heron, {"1", "1", "5", ""}, 1000.0);
  EXPECT_EQ(open.Text, "ヘロン");
  EXPECT_NEAR(open.Area, std::sqrt(3.5 * 2.5 * 2.5 * 1.5), 1e-12);
  // Without decimals the format has no point either.
  EXPECT_EQ(DecimalFormat(0), "0");
  EXPECT_EQ(DecimalFormat(3), "0.000");
}

TEST_F(WorkbookTest, PlannedExportAsOpenpyxlReadsIt) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // Two figures in metres: a Heron triangle and a trapezoid on its side 1.
  const FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "1", "0", "5", "", "3", "2"}});
  // Metres with one decimal for lengths and two for areas, which the formats "0.0" and "0.00"
  // below reflect.
  const std::string path = Export(g, WorkbookKind::Planned, {1000.0, 1, 2});
  EXPECT_EQ(path, Temp("Book1.xlsx"));
  ASSERT_EQ(processes->opened.size(), 1u) << "the workbook is opened for the user";
  EXPECT_EQ(processes->opened[0].toStdString(), path);

  const QJsonObject doc = ReadWithOpenpyxl(path);
  QStringList names;
  for (const auto& s : doc["sheets"].toArray()) names << s.toObject()["name"].toString();
  // The order matters as well as the names, since the import reads the first worksheet and that
  // has to be the input sheet.
  EXPECT_EQ(names, (QStringList{"入力データ", "算式表", "求積表"}));

  const QJsonObject input = Cells(doc, 0);
  EXPECT_EQ(At(input, "I1")["value"].toString(), "既知点:X1");
  EXPECT_EQ(At(input, "L1")["value"].toString(), "既知点:Y2");
  EXPECT_FALSE(input.contains("M1")) << "no measured side: the sheet ends at L";
  // The reader gives the palette index stored in the file, which runs 7 above Excel's colour
  // index: red is 3 in Excel and 10 here.
  EXPECT_EQ(At(input, "A1")["fill"].toInt(), 34 + 7);
  EXPECT_EQ(At(input, "I1")["fill"].toInt(), 35 + 7);
  EXPECT_EQ(At(input, "L1")["bottom"].toString(), "thin");
  EXPECT_EQ(At(input, "L1")["align"].toString(), "center");
  EXPECT_TRUE(At(input, "B2")["value"].isNull()) << "anchored: no connection";
  EXPECT_EQ(At(input, "K2")["value"].toInt(), 20000);
  EXPECT_EQ(At(input, "B3")["value"].toInt(), 1);
  EXPECT_TRUE(At(input, "I3")["value"].isNull()) << "connected: no known points";

  const QJsonObject f = Cells(doc, 1);
  // An empty or zero side makes the product 0, so E2 becomes empty text and the root in G2 fails
  // into "" instead of showing an error. With 3, 4, 5 it is s = 6 and √(6×3×2×1) = 6.
  EXPECT_EQ(At(f, "E2")["value"].toString(), "=IF(B2*C2*D2,(B2+C2+D2)/2,\"\")");
  EXPECT_EQ(At(f, "G2")["value"].toString(),
            "=IF(ISERROR(SQRT(E2*(E2-B2)*(E2-C2)*(E2-D2))),\"\",  SQRT(E2*(E2-B2)*(E2-C2)*(E2-D2)))");
  EXPECT_EQ(At(f, "F2")["value"].toString(), "ヘロン");
  // Sides 5, 3 and 2 stand in B, C and D because the trapezoid's missing side 2 leaves no gap.
  EXPECT_EQ(At(f, "G3")["value"].toString(), "=((B3+C3)*1/2*D3)");
  EXPECT_EQ(At(f, "F3")["value"].toString(), "(5＋3)×1/2×2");
  EXPECT_EQ(At(f, "C3")["value"].toInt(), 3) << "the zero side is skipped";
  EXPECT_EQ(At(f, "G4")["value"].toString(), "=SUM(G2:G3)");
  // 6 + 8, stored beside the formula, so a program that does not recalculate still shows the
  // total.
  EXPECT_DOUBLE_EQ(At(f, "G4")["cached"].toDouble(), 14);
  EXPECT_EQ(At(f, "A4")["value"].toString(), "計");
  EXPECT_EQ(At(f, "B2")["format"].toString(), "0.0");
  EXPECT_EQ(At(f, "G3")["format"].toString(), "0.00");
  EXPECT_EQ(At(f, "H4")["value"].toString(), "ヘロン=√s(s-A)(s-B)(s-C)");
  EXPECT_EQ(At(f, "H4")["bottom"].toString(), "thin") << "every edge of A1:H4";

  const QJsonObject a = Cells(doc, 2);
  EXPECT_EQ(At(a, "B1")["value"].toString(), "算　　式");
  EXPECT_DOUBLE_EQ(At(a, "C2")["value"].toDouble(), 6) << "the area the formula sheet computed, as a number";
  EXPECT_EQ(At(a, "B3")["align"].toString(), "center");
  EXPECT_EQ(At(a, "C4")["value"].toString(), "=SUM(C2:C3)");
  EXPECT_EQ(At(a, "C4")["format"].toString(), "0.00");
}

TEST_F(WorkbookTest, EverySheetOfTheExportPrintsOnePageWide) {
  if (!HasOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const QJsonObject doc = ReadWithOpenpyxl(Export(Chain(), WorkbookKind::Planned, mm));
  ASSERT_EQ(doc["sheets"].toArray().size(), 3);
  for (const auto& s : doc["sheets"].toArray()) {
    const QJsonObject sheet = s.toObject();
    // The page counts below take effect only while the sheet's fit flag is set, so both are
    // checked.
    EXPECT_TRUE(sheet["fit"].toBool()) << sheet["name"].toString().toStdString();
    EXPECT_EQ(sheet["wide"].toInt(), 1);
    EXPECT_EQ(sheet["tall"].toInt(), 0) << "as many pages down as it takes";
  }
}

// The stored formulas are read with openpyxl where it is installed; then LibreOffice recalculates
// a planned and a measured export, and its CSV files are compared with areas worked out by hand.
// Without openpyxl the first part is passed over, without LibreOffice the test ends as skipped.
TEST_F(WorkbookTest, MeasuredExportRecalculatesInLibreOfficeToTheToolsAreas) {
  FigureGrids g = Chain();
  Measure(g);
  // Each export writes Temp/Book1.xlsx anew; this one is kept aside.
  const std::string measured = Temp("measured.xlsx");
  ASSERT_TRUE(QFile::rename(QString::fromStdString(Export(g, WorkbookKind::Measured, mm)), QString::fromStdString(measured)));
  if (HasOpenpyxl()) {
    const QJsonObject doc = ReadWithOpenpyxl(measured);
    const QJsonObject input = Cells(doc, 0);
    EXPECT_EQ(At(input, "M1")["value"].toString(), "実測(辺１)");
    EXPECT_EQ(At(input, "M1")["fill"].toInt(), 22 + 7);
    EXPECT_EQ(At(input, "P5")["font"].toInt(), 3 + 7) << "every data row of M to P is red";
    const QJsonObject f = Cells(doc, 1);
    // Figure k has its measured row at sheet row 2k and its planned row below it, so figure 2
    // fills rows 4 and 5.
    EXPECT_EQ(At(f, "B4")["value"].toInt(), 5100);
    EXPECT_EQ(At(f, "B4")["font"].toInt(), 3 + 7);
    // Column C holds side 3, as the empty side 2 of the trapezoid is closed up.
    EXPECT_EQ(At(f, "C4")["value"].toInt(), 3000) << "an empty measured side shows the planned one";
    EXPECT_TRUE(At(f, "F2")["value"].isNull()) << "a Heron pair names its rule on the planned row";
    EXPECT_EQ(At(f, "F3")["value"].toString(), "ヘロン");
    // Only planned rows carry a figure number in column A, so SUMIF picks the planned areas and
    // the measured total is the rest: 31.2 - 15.5 = 15.7.
    EXPECT_EQ(At(f, "G10")["value"].toString(), "=SUM(G2:G9)-SUMIF(A2:A9,\">0\",G2:G9)");
    EXPECT_EQ(At(f, "G11")["value"].toString(), "=SUMIF(A2:A9,\">0\",G2:G9)");
    EXPECT_EQ(At(f, "A11")["value"].toString(), "計");
    EXPECT_EQ(At(f, "G3")["bottom"].toString(), "thin");
    EXPECT_TRUE(At(f, "G2")["bottom"].isNull()) << "no line between the rows of a pair";
    const QJsonObject a = Cells(doc, 2);
    EXPECT_DOUBLE_EQ(At(a, "C4")["value"].toDouble(), 8.1);
    EXPECT_EQ(At(a, "C10")["value"].toString(), "=SUM(C2:C9)-SUMIF(A2:A9,\">0\",C2:C9)");
    EXPECT_EQ(At(a, "C10")["font"].toInt(), 3 + 7);
  }

  const QString soffice = Soffice();
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (libreoffice-calc-nogui) is not installed";
  processes->opened.clear();
  // Written after the measured workbook was moved aside, so the two have different stems and their
  // CSV files do not overwrite each other.
  const std::string planned = Export(Chain(), WorkbookKind::Planned, mm);
  const QString out = env.file("csv");
  ASSERT_EQ(RecalculateWithLibreOffice(soffice, env.root(), out,
                                       {QString::fromStdString(planned), QString::fromStdString(measured)}),
            "");
  // Reads one column, counted from 0, of a sheet's CSV file, so 6 is G. A caption or a row too
  // short for the column gives 0, which keeps list index and sheet row in step.
  auto column = [&](const std::string& path, const char* sheet, int col) {
    const QString stem = QString::fromStdString(std::filesystem::path(path).stem().string());
    std::vector<double> values;
    for (const QStringList& row : ReadCsv(out + "/" + stem + "-" + sheet + ".csv"))
      values.push_back(col < row.size() ? row[col].toDouble() : 0);
    return values;
  };
  using V = std::vector<double>;
  const auto near = [](const V& got, const V& want) {
    if (got.size() < want.size()) return false;
    // Index 0 is the caption row and is not compared. Rows beyond the wanted ones are allowed, but
    // fewer rows fail above.
    for (size_t i = 1; i < want.size(); ++i)
      if (std::fabs(got[i] - want[i]) > 1e-9) return false;
    return true;
  };
  // Rows 2-5, then the total; the empty row is a right triangle of 0.
  EXPECT_PRED2(near, column(planned, "算式表", 6), (V{0, 6, 8, 1.5, 0, 15.5}));
  EXPECT_PRED2(near, column(planned, "求積表", 2), (V{0, 6, 8, 1.5, 0, 15.5}));
  // Measured above planned per figure, then the measured and the planned total.
  const V pairs{0, 6, 6, 8.1, 8, 1.6, 1.5, 0, 0, 15.7, 15.5};
  // Both sheets must give the same list: the formula sheet through its formulas, the area sheet
  // through stored numbers and its own total formulas.
  EXPECT_PRED2(near, column(measured, "算式表", 6), pairs);
  EXPECT_PRED2(near, column(measured, "求積表", 2), pairs);
}

TEST_F(WorkbookTest, ExportThenImportGivesTheListsBack) {
  FigureGrids g = Chain();
  Measure(g);
  const std::string path = Export(g, WorkbookKind::Measured, mm);
  FigureGrids back;
  // The lists start with a single row, so the import itself has to bring them to four.
  back.SetUp(1);
  ASSERT_TRUE(ImportWorkbook(path, back));
  ASSERT_EQ(back.FigureCount(), 4);
  EXPECT_EQ(back.MaxNoText, "4");
  for (int k = 1; k <= 3; ++k) {
    // Figure 4 is left out of the comparison because its empty row does not come back unchanged;
    // it is checked on its own below.
    for (int c = 0; c <= 12; ++c) EXPECT_EQ(back.PlannedCell(k, c), g.PlannedCell(k, c)) << k << "," << c;
    for (int c = 0; c <= 4; ++c) EXPECT_EQ(back.MeasuredCell(2 * k - 1, c), g.MeasuredCell(2 * k - 1, c)) << k << "," << c;
  }
  // The row without a figure comes back anchored on zero known points.
  EXPECT_EQ(back.PlannedCell(4, 1), KnownPointLabel);
  EXPECT_EQ(back.PlannedCell(4, 2), KnownPointLabel);
  EXPECT_EQ(back.PlannedCell(4, 3), "0");
  for (int c = 9; c <= 12; ++c) EXPECT_EQ(back.PlannedCell(4, c), "0");
  EXPECT_EQ(back.PlannedCell(4, 4), "");
}

TEST_F(WorkbookTest, RefusedWorkbooksLeaveTheListsAsTheyWere) {
  UseProgramTemp();
  // Builds a workbook whose first sheet is filled by the caller, saves it under Temp and returns
  // its path.
  auto saved = [&](const char* name, const std::function<void(spreadsheet::Worksheet&)>& fill) {
    auto book = spreadsheet::Workbook::New();
    fill(book->Sheets(1));
    std::string error;
    EXPECT_TRUE(book->Save(Temp(name), error)) << error;
    return Temp(name);
  };
  // A number in column A is enough for a row to count as a figure, and figure n stands in row n+1
  // below the captions.
  auto figures = [](spreadsheet::Worksheet& s, int n) {
    for (int r = 2; r <= n + 1; ++r) s.Cells(r, 1).SetValue(double(r - 1));
  };
  const std::string bad = saved("bad.xlsx", [&](spreadsheet::Worksheet& s) {
    figures(s, 3);
    // Row 3, column E is side 1 of figure 2. Its error value is what makes the message name number
    // 2.
    s.Cells(3, 5).SetValue("=1/0");
  });
  const std::string tooLong = saved("long.xlsx", [&](spreadsheet::Worksheet& s) { figures(s, MaxFigures + 1); });
  env.writeFile("Temp/text.xlsx", "not a workbook");
  struct Case {
    std::string path;
    const char* text;
    const char* title;
  } cases[] = {
      {bad, " 2番のデータに誤りがあり、実行できません。", DataErrorTitle},
      {tooLong, WorkbookTooLongText, WorkbookFileErrorTitle},
      {Temp("text.xlsx"), WorkbookFileErrorText, WorkbookFileErrorTitle},
      {Temp("missing.xlsx"), WorkbookFileErrorText, WorkbookFileErrorTitle},
      {"", WorkbookFileErrorText, WorkbookFileErrorTitle},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh lists and keeps a copy, so a change made before the refusal
    // would show in the row comparisons.
    FigureGrids g = Chain();
    const FigureGrids before = g;
    // Announced before the call because the message comes up while the import is running.
    env.boxes->Expect(QString::fromUtf8(c.text), platform::mb::OK, QString::fromUtf8(c.title));
    EXPECT_FALSE(ImportWorkbook(c.path, g)) << c.path;
    EXPECT_TRUE(env.boxes->AllSeen()) << c.path;
    EXPECT_EQ(g.PlannedRows(), before.PlannedRows()) << c.path;
    EXPECT_EQ(g.MeasuredRows(), before.MeasuredRows()) << c.path;
  }
  // Exactly at the limit the list is taken.
  const std::string full = saved("full.xlsx", [&](spreadsheet::Worksheet& s) { figures(s, MaxFigures); });
  FigureGrids g;
  ASSERT_TRUE(ImportWorkbook(full, g));
  EXPECT_EQ(g.FigureCount(), MaxFigures);
}

TEST_F(WorkbookTest, AUsersWorkbookImportsFromItsFirstWorksheetOrIsRefusedWithTheToolsMessage) {
  UseProgramTemp();
  using hand_made::Row;
  using hand_made::SheetData;
  // A chart sheet before the figures: the first worksheet is read.
  const std::string figures = SheetData(Row(1, R"(<c r="A1" t="inlineStr"><is><t>番号</t></is></c>)") +
                                        Row(2, R"(<c r="A2"><v>1</v></c><c r="E2"><v>3</v></c><c r="F2"><v>4</v></c><c r="G2"><v>5</v></c>)") +
                                        Row(3, R"(<c r="A3"><v>2</v></c><c r="B3"><v>1</v></c><c r="C3"><v>1</v></c>)"
                                               R"(<c r="E3"><v>5</v></c><c r="F3"><v>4</v></c><c r="G3"><v>3</v></c>)"));
  std::string error;
  ASSERT_TRUE(hand_made::Of({{"グラフ", "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>", true}, {"入力データ", figures}})
                  .Save(Temp("charts.xlsx"), error))
      << error;
  FigureGrids g;
  ASSERT_TRUE(ImportWorkbook(Temp("charts.xlsx"), g));
  EXPECT_EQ(g.FigureCount(), 2);
  EXPECT_EQ(g.PlannedCell(2, 1), "1");

  // Elements nested far past any program's: the tool's own message, the lists as they were.
  std::string deep;
  // Every element is closed again, so the XML is well formed and depth alone is the reason for the
  // refusal. The import has to return with its message rather than run out of stack.
  for (int i = 0; i < 200000; ++i) deep += "<x>";
  for (int i = 0; i < 200000; ++i) deep += "</x>";
  ASSERT_TRUE(hand_made::Of({{"入力データ", figures + "<extLst>" + deep + "</extLst>"}}).Save(Temp("deep.xlsx"), error)) << error;
  // The lists now hold the two figures just imported, and the refused file must leave those in
  // place.
  const FigureGrids before = g;
  env.boxes->Expect(QString::fromUtf8(WorkbookFileErrorText), platform::mb::OK, QString::fromUtf8("Excelﾌｧｲﾙｴﾗｰ"));
  EXPECT_FALSE(ImportWorkbook(Temp("deep.xlsx"), g));
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(g.PlannedRows(), before.PlannedRows());
}

TEST_F(WorkbookTest, WriteBackGoesIntoACopyWithTheSheetsAfterTheLast) {
  UseProgramTemp();
  // The user's workbook: the input sheet and a note sheet, kept elsewhere.
  auto book = spreadsheet::Workbook::New();
  while (book->SheetCount() > 2) book->Sheets(3).Delete();
  book->Sheets(1).SetName("入力データ");
  book->Sheets(2).SetName("メモ");
  book->Sheets(2).Cells(1, 1).SetValue(std::string("控え"));
  const std::string user = env.file("現場.xlsx").toStdString();
  std::string error;
  ASSERT_TRUE(book->Save(user, error)) << error;
  QFile f(QString::fromStdString(user));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The bytes are kept from before the write-back, so even a save with the same contents but
  // another layout would show.
  const QByteArray original = f.readAll();
  f.close();

  WorkbookTables t = TablesFromGrids(Chain());
  const std::string copy = WriteBackWorkbook(user, t, PlannedWorkbook, mm, error);
  EXPECT_EQ(error, "");
  // The copy keeps the user's file name and only the folder changes to Temp.
  EXPECT_EQ(copy, Temp("現場.xlsx"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original) << "the user's file is not written";
  f.close();
  auto written = spreadsheet::Workbook::Open(copy, error);
  ASSERT_TRUE(written) << error;
  ASSERT_EQ(written->SheetCount(), 4);
  EXPECT_EQ(written->Sheets(1).Name(), "入力データ") << "the input sheet stays first";
  EXPECT_EQ(written->Sheets(2).Name(), "メモ");
  EXPECT_EQ(written->Sheets(3).Name(), "算式表");
  EXPECT_EQ(written->Sheets(4).Name(), "求積表");
  // Rows 2 to 5 hold the four figures, so G6 is the total: 6 + 8 + 1.5 + 0.
  EXPECT_DOUBLE_EQ(written->Sheets(3).Cells(6, 7).GetValue().number, 15.5);

  // Written back again from the copy itself: the sheets are found and
  // rewritten, and the copy of the copy takes another name.
  WorkbookTables again = TablesFromGrids(Chain());
  // The source now lies in Temp under the name a copy would take, so the new one gets " (2)".
  const std::string second = WriteBackWorkbook(copy, again, PlannedWorkbook, mm, error);
  EXPECT_EQ(second, Temp("現場 (2).xlsx"));
  written = spreadsheet::Workbook::Open(second, error);
  ASSERT_TRUE(written) << error;
  // Still four: the two result sheets were replaced, where appending would have made six.
  EXPECT_EQ(written->SheetCount(), 4);
  EXPECT_EQ(processes->opened.size(), 2u);
}

// Draws into an open editor and so builds on EditorTest. The process recorder of WorkbookTest is
// not part of it, and each test here sets its own and withdraws it at the end.
class WorkbookDrawTest : public EditorTest {};

TEST_F(WorkbookDrawTest, RefusedRunsAreToldAndNothingIsWrittenBack) {
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  struct Case {
    const char* name;
    double connection;  // of figure 1
    const char* text;
    // A stop in the engine returns the number of the figure it stopped at; a refusal by the check
    // returns -1.
    int result;
  } cases[] = {
      // The sides cannot close: the engine stops at figure 1, named without a sign place.
      {"engine", 0, "1番のデータに誤りがあり、実行できません。", 1},
      // Figure 1 stands on itself: the check refuses before anything is drawn.
      {"check", 1, " 1番の接続番号に誤りがあり、実行できません。", -1},
  };
  for (const Case& c : cases) {
    auto book = spreadsheet::Workbook::New();
    spreadsheet::Worksheet& sheet = book->Sheets(1);
    // Columns A to G: number, connected figure, its side, move and sides 1 to 3. As 1000 + 1000 is
    // less than 5000, the triangle cannot close.
    const double row[] = {1, c.connection, 0, 0, 1000, 1000, 5000};
    // Zeros stay empty cells, so a connection of 0 leaves figure 1 anchored; only the move in
    // column D is written as 0.
    for (int col = 1; col <= 7; ++col)
      if (row[col - 1] != 0 || col == 4) sheet.Cells(2, col).SetValue(row[col - 1]);
    sheet.Cells(2, 11).SetValue(10000.0);
    const std::string path = env.file(QString("%1.xlsx").arg(c.name)).toStdString();
    std::string error;
    ASSERT_TRUE(book->Save(path, error)) << error;

    DevelopmentSession session;
    session.LoadSettings();
    // The session's lists differ from the workbook's single figure, so the comparison at the end
    // would show if the run had put the workbook's rows into them.
    session.Grids = Chain();
    const FigureGrids before = session.Grids;
    const int entities = Cad::EntityCount;
    env.boxes->Expect(QString::fromUtf8(c.text), platform::mb::OK, DataErrorTitle);
    EXPECT_EQ(DrawFromWorkbook(session, path), c.result) << c.name;
    EXPECT_TRUE(env.boxes->AllSeen()) << c.name;
    EXPECT_EQ(session.Message, WorkbookDoneText) << c.name << ": the notice the window keeps";
    EXPECT_EQ(Cad::EntityCount, entities) << c.name;
    EXPECT_TRUE(processes->opened.empty()) << c.name << ": no write-back after a refused run";
    EXPECT_EQ(session.Grids.PlannedRows(), before.PlannedRows()) << c.name;
  }
  platform::SetProcessService(nullptr);
}

TEST_F(WorkbookDrawTest, ANumberBeyondTheStoresRangeReadsAsAWord) {
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  auto book = spreadsheet::Workbook::New();
  spreadsheet::Worksheet& sheet = book->Sheets(1);
  // The move and all three sides are finite doubles but far beyond what the store can hold, while
  // the number and the empty connection are ordinary.
  const double row[] = {1, 0, 0, 1e300, 1e300, 1e300, 1e300};
  for (int col = 1; col <= 7; ++col) sheet.Cells(2, col).SetValue(row[col - 1]);
  sheet.Cells(2, 11).SetValue(10000.0);
  const std::string path = env.file("beyond.xlsx").toStdString();
  std::string error;
  ASSERT_TRUE(book->Save(path, error)) << error;

  // Drawn from the workbook: side 1 reads 0 and the figure is refused, nothing stored.
  DevelopmentSession session;
  session.LoadSettings();
  const int entities = Cad::EntityCount;
  env.boxes->Expect(QString::fromUtf8("1番のデータに誤りがあり、実行できません。"), platform::mb::OK, DataErrorTitle);
  // The result is the figure's number, as with sides that cannot close.
  EXPECT_EQ(DrawFromWorkbook(session, path), 1);
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(Cad::EntityCount, entities);
  // Imported into the lists: the move reads 0 as a word would.
  FigureGrids g;
  // The same workbook that drawing refuses is accepted here: the import takes the row into the
  // lists without testing whether its figure can be drawn.
  ASSERT_TRUE(ImportWorkbook(path, g));
  EXPECT_EQ(g.PlannedCell(1, 3), "0");
  platform::SetProcessService(nullptr);
}
}  // namespace Tessaly
