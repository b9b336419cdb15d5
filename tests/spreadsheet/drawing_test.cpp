// Shapes of a sheet: pasted metafile pictures, their anchors in points,
// names, z-order, outlines and deletion; anchors following inserted rows;
// drawings that point at nothing refused at save; printing handed to the
// spreadsheet program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/process.h"
#include "spreadsheet/application.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/drawing_xml.h"
#include "spreadsheet/workbook.h"
#include "test_pictures.h"

using namespace spreadsheet;

namespace {

// Works on shapes through the sheet's calls and checks the result on the live workbook, after a
// save and reopen, and in the package parts underneath. Lengths are in points, and most expected
// positions follow from default rows of 15 points. The printing tests swap in a process service
// that records calls, so the arguments and the handed-over file can be examined without an office
// program. That service, the program's path and the output folder are set through free functions
// rather than on the workbook, so they are set before PrintOut and reset at the end of the test.
class Drawings : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return dir.filePath(QString::fromStdString(name)).toStdString(); }
  std::unique_ptr<Workbook> SaveAndOpen(Workbook& book, const std::string& name) {
    // Failures are recorded with EXPECT because ASSERT needs a function returning void; the caller
    // still gets whatever Open returned.
    std::string error;
    EXPECT_TRUE(book.Save(Path(name), error)) << error;
    auto again = Workbook::Open(Path(name), error);
    EXPECT_TRUE(again) << error;
    return again;
  }
  QTemporaryDir dir;
};

std::string MediaOf(Workbook& book) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The first hit is enough for workbooks with one picture, and the empty string tells the
  // callers that no media is left.
  for (const auto& p : book.Parts().PartNames())
    if (p.rfind("xl/media/", 0) == 0) return p;
  return {};
}

}  // namespace

TEST_F(Drawings, APastedMetafileSitsAtTheSelectedCellAtItsNaturalSizeLastInZOrder) {
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(1);
  sheet.GetRange("B:B").SetColumnWidth(20);
  // Row 1 at 15 and row 2 at 30 points put the top of C3 at 45; the unequal sizes show that real
  // row heights are added up, not a default multiplied.
  sheet.GetRange("2:2").SetRowHeight(30);
  // Added before the picture so that the paste has something to land in front of: the picture
  // becomes shape 2 and its name carries a 2, though it is the first picture.
  sheet.AddChartObject(300, 10, 200, 100);
  sheet.GetRange("C3").Select();
  Shape pic = sheet.Paste(RedRectangleEmf(5080, 2540));  // 2 × 1 inches
  EXPECT_DOUBLE_EQ(pic.Left(), sheet.GetRange("C3").Left());
  EXPECT_DOUBLE_EQ(pic.Top(), 15 + 30);
  EXPECT_NEAR(pic.Width(), 144, 0.01);
  EXPECT_NEAR(pic.Height(), 72, 0.01);
  ASSERT_EQ(sheet.ShapeCount(), 2);
  EXPECT_EQ(sheet.Shapes(2).Name(), pic.Name()) << "pasted last, in front";
  EXPECT_EQ(pic.Name(), "ピクチャ 2");
  EXPECT_EQ(sheet.ChartObjectCount(), 1);
  EXPECT_FALSE(pic.IsChart());
  EXPECT_EQ(book->Parts().ContentType(MediaOf(*book)), "image/x-emf");
  // The metafile is stored byte for byte, not converted to another image format.
  EXPECT_EQ(book->Parts().Bytes(MediaOf(*book)), RedRectangleEmf(5080, 2540));

  pic.SetName("略図");
  pic.SetLineVisible(false);
  pic.SetLeft(10.5);
  pic.SetTop(100);
  pic.SetWidth(200);
  EXPECT_NEAR(pic.Height(), 72, 0.01) << "the height stays when the width is set";
  // Reading the file back shows that the name, the hidden outline and the new anchor were written,
  // not just held in memory.
  auto back = SaveAndOpen(*book, "pic.xlsx");
  Shape again = back->Sheets(1).Shapes("略図");
  EXPECT_NEAR(again.Left(), 10.5, 0.01);
  EXPECT_NEAR(again.Top(), 100, 0.01);
  EXPECT_NEAR(again.Width(), 200, 0.01);
  EXPECT_NEAR(again.Height(), 72, 0.01);
  EXPECT_FALSE(again.LineVisible());
  // Shapes count from 1 and there are two, so 3 is the first number out of range.
  EXPECT_THROW(back->Sheets(1).Shapes(3), Refused);
  EXPECT_THROW(back->Sheets(1).Shapes("none"), Refused);
  EXPECT_THROW(back->Sheets(1).ChartObjects("略図"), Refused) << "a picture is no chart object";

  // Deleted, the picture takes its media along; the chart stays.
  again.Delete();
  EXPECT_EQ(back->Sheets(1).ShapeCount(), 1);
  EXPECT_TRUE(MediaOf(*back).empty());
  EXPECT_TRUE(back->Sheets(1).Shapes(1).IsChart());
}

TEST_F(Drawings, WhatIsNoMetafileIsNotPasted) {
  auto book = Workbook::New();
  // Text and empty bytes are both refused before a shape is added, so the count below stays 0.
  EXPECT_THROW(book->Sheets(1).Paste("not a picture"), Refused);
  EXPECT_THROW(book->Sheets(1).Paste(""), Refused);
  EXPECT_EQ(book->Sheets(1).ShapeCount(), 0);
}

TEST_F(Drawings, ShapesBelowInsertedRowsMoveDownAndThoseSpanningThemGrow) {
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(1);
  sheet.GetRange("A1").Select();
  // 2540 × 1270 gives 72 × 36 points, so this picture ends at 36, well above row 5, which starts
  // at 60.
  Shape above = sheet.Paste(RedRectangleEmf(2540, 1270));
  sheet.GetRange("A20").Select();
  // Row 20 starts at 19 × 15 = 285; two rows inserted above it make that 21 × 15 = 315.
  Shape below = sheet.Paste(RedRectangleEmf(2540, 1270));
  Shape chart = sheet.AddChartObject(0, 15 * 3, 100, 15 * 6);  // rows 4 to 9
  // Row 5 lies inside the chart's rows 4 to 9, so its top stays at 45 while its height grows from
  // six rows to eight, 90 to 120 points.
  sheet.InsertRows(5, 2);
  EXPECT_DOUBLE_EQ(above.Top(), 0);
  EXPECT_NEAR(below.Top(), 21 * 15, 0.01);
  EXPECT_NEAR(below.Height(), 36, 0.01) << "a picture keeps its size";
  EXPECT_NEAR(chart.Top(), 45, 0.01);
  EXPECT_NEAR(chart.Height(), 15 * 8, 0.01) << "a chart sizes with its cells";
}

TEST_F(Drawings, ADrawingOrChartPointingAtNothingIsRefusedAtSave) {
  {
    auto book = Workbook::New();
    book->Sheets(1).Paste(RedRectangleEmf(2540, 2540));
    // Takes away the image while the drawing still refers to it. The save must then name the
    // drawing in its error and leave no file behind.
    book->Parts().Remove(MediaOf(*book));
    std::string error;
    EXPECT_FALSE(book->Save(Path("broken.xlsx"), error));
    EXPECT_NE(error.find("xl/drawings/drawing1.xml"), std::string::npos) << error;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("broken.xlsx"))));
  }
  {
    auto book = Workbook::New();
    Worksheet& sheet = book->Sheets(1);
    sheet.Cells(1, 1).SetValue(1);
    Chart chart = sheet.AddChartObject(0, 0, 200, 100).GetChart();
    ChartWizardArgs args;
    args.source = sheet.GetRange("A1:A3");
    chart.ChartWizard(args);
    // A series formula naming a sheet the workbook lacks.
    auto f = book->Parts().Xml(chart.PartName())->select_node("//*[local-name()='val']//*[local-name()='f']").node();
    f.text() = "Nowhere!$A$1:$A$3";
    std::string error;
    EXPECT_FALSE(book->Save(Path("broken2.xlsx"), error));
    EXPECT_NE(error.find("Nowhere"), std::string::npos) << error;
    // Pointed at a sheet that exists again, it saves.
    f.text() = "Sheet2!$A$1:$A$3";
    // The same workbook saves after having been refused, so a refusal leaves it usable. The cells
    // of Sheet2 are empty; the sheet merely has to exist.
    EXPECT_TRUE(book->Save(Path("fine.xlsx"), error)) << error;
  }
}

TEST_F(Drawings, PrintOutHandsTheSheetAloneToTheSpreadsheetProgramOrSaysThereIsNone) {
  SetOutputFolder(dir.filePath("Temp").toStdString());
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(2);
  sheet.Cells(1, 1).SetValue("数量計算書");

  // An empty path stands for no program installed: PrintOut reports that and starts nothing.
  SetSpreadsheetProgram("");
  Outcome none = sheet.PrintOut();
  EXPECT_FALSE(none);
  EXPECT_EQ(none.error, kNoSpreadsheetProgram);
  EXPECT_TRUE(processes->started.empty());

  SetSpreadsheetProgram("/opt/office/soffice");
  // The three targets select three forms of the command: a PDF path gives --convert-to, a printer
  // name gives --pt, and neither gives -p.
  ASSERT_TRUE(sheet.PrintOut({"", Path("out/数量.pdf")}));
  ASSERT_TRUE(sheet.PrintOut({"Printer A", ""}));
  ASSERT_TRUE(sheet.PrintOut());
  SetSpreadsheetProgram(std::nullopt);
  ASSERT_EQ(processes->started.size(), 3u);
  const QStringList pdf = processes->started[0].arguments;
  EXPECT_EQ(processes->started[0].program, "/opt/office/soffice");
  EXPECT_TRUE(pdf.contains("--headless"));
  // LibreOffice started on a profile already in use passes its work to the running instance; a
  // separate profile keeps the print independent of an open office window.
  EXPECT_TRUE(pdf.front().startsWith("-env:UserInstallation=file://")) << "a profile of its own";
  EXPECT_EQ(pdf.mid(pdf.indexOf("--convert-to"), 4), (QStringList{"--convert-to", "pdf", "--outdir", dir.filePath("out")}));
  // LibreOffice names its output after the input file and takes only a folder, so the handed-over
  // copy must be called 数量.xlsx to produce 数量.pdf.
  EXPECT_TRUE(pdf.back().endsWith("/数量.xlsx")) << "the PDF takes the workbook's name";
  const QStringList printer = processes->started[1].arguments;
  EXPECT_EQ(printer.mid(printer.indexOf("--pt"), 2), (QStringList{"--pt", "Printer A"}));
  EXPECT_TRUE(processes->started[2].arguments.contains("-p"));
  // Two prints of the same sheet use two files, so the later one cannot overwrite what the earlier
  // one handed over.
  EXPECT_NE(processes->started[1].arguments.back(), processes->started[2].arguments.back());

  // The file handed over shows the one sheet; the workbook keeps its own.
  std::string error;
  auto printed = Package::Open(pdf.back().toStdString(), error);
  ASSERT_TRUE(printed) << error;
  std::vector<std::string> states;
  // A visible sheet has no state attribute and reads as an empty string, so sheet 2 of three gives
  // hidden, empty, hidden.
  for (auto s : printed->Xml("xl/workbook.xml")->child("workbook").child("sheets").children("sheet"))
    states.push_back(s.attribute("state").value());
  EXPECT_EQ(states, (std::vector<std::string>{"hidden", "", "hidden"}));
  EXPECT_EQ(&book->ActiveSheet(), &book->Sheets(1));
  // Saved after the prints, to show that the hiding was done on the handed-over copies and did not
  // reach this workbook.
  auto back = SaveAndOpen(*book, "after.xlsx");
  for (auto s : back->Parts().Xml("xl/workbook.xml")->child("workbook").child("sheets").children("sheet"))
    EXPECT_FALSE(s.attribute("state")) << "no sheet stays hidden";
  platform::SetProcessService(nullptr);
  SetOutputFolder({});
}

// A spreadsheet program that runs to its end: its exit code, the PDF it
// writes or not, and the printers installed.
struct PrintingProcesses : platform::RecordingProcesses {
  int exitCode = 0;
  bool writesPdf = true;
  QStringList printers{"Printer A"};
  // Plays the program's part: records the call and, if told to, writes a stub PDF into the folder
  // after --outdir, named after the last argument, so sheet.xlsx gives sheet.pdf. The exit code is
  // passed on independently, so a run can succeed and still leave no PDF.
  RunOutcome RunToEnd(const QString& program, const QStringList& arguments, const QString& workingDir) override {
    waited.push_back({program, arguments, workingDir});
    // The index is -1 when the print goes to a printer, and then no PDF is written.
    const int at = int(arguments.indexOf("--outdir"));
    if (writesPdf && at >= 0) {
      const QDir outdir(arguments[at + 1]);
      QFile pdf(outdir.filePath(QFileInfo(arguments.back()).completeBaseName() + ".pdf"));
      if (pdf.open(QIODevice::WriteOnly)) pdf.write("%PDF-1.4\n");
    }
    return {true, true, exitCode};
  }
  // An empty name asks whether there is a printer at all.
  bool PrinterInstalled(const QString& name) override { return name.isEmpty() ? !printers.isEmpty() : printers.contains(name); }
};

TEST_F(Drawings, PrintOutLeavesTheOtherPrintAreasOutAndSaysWhenNothingPrinted) {
  SetOutputFolder(dir.filePath("Temp").toStdString());
  auto processes = std::make_shared<PrintingProcesses>();
  platform::SetProcessService(processes);
  SetSpreadsheetProgram("/opt/office/soffice");
  auto book = Workbook::New();
  for (int s = 1; s <= 2; ++s) {
    book->Sheets(s).Cells(1, 1).SetValue(s);
    PageSetup setup;
    // Both sheets get a print area, and different ones, so the copy shows which was dropped and
    // which was kept.
    setup.printArea = s == 1 ? "A1:B2" : "A1:C3";
    book->Sheets(s).SetPageSetup(setup);
  }
  ASSERT_TRUE(book->Sheets(2).PrintOut());
  std::string error;
  // The last argument is the file handed to the program; opening it shows what would be printed.
  auto copy = Workbook::Open(processes->waited.back().arguments.back().toStdString(), error);
  ASSERT_TRUE(copy) << error;
  EXPECT_EQ(copy->Sheets(1).GetPageSetup().printArea, "") << "the other sheet's print area would print it";
  EXPECT_EQ(copy->Sheets(2).GetPageSetup().printArea, "A1:C3");
  EXPECT_EQ(book->Sheets(1).GetPageSetup().printArea, "A1:B2") << "the workbook keeps its own";

  struct Run {
    const char* what;
    int exitCode;
    bool writesPdf;
    QStringList printers;
    PrintTarget target;
    const char* error;  // nullptr: printed
  };
  const std::string pdf = Path("out/sheet.pdf");
  QDir().mkpath(dir.filePath("out"));
  // The order of the last two cases matters: the one before leaves out/sheet.pdf behind, so the
  // last also shows that an old PDF is not taken for a new one, even with exit code 0.
  for (const Run& run : {Run{"to the named printer", 0, true, {"Printer A"}, {"Printer A", ""}, nullptr},
                         Run{"no printer of that name", 0, true, {"Printer A"}, {"Printer B", ""}, kNoPrinter},
                         Run{"no printer at all", 0, true, {}, {}, kNoPrinter},
                         Run{"the program failed", 1, true, {"Printer A"}, {}, kPrintFailed},
                         Run{"into a PDF file", 0, true, {}, {"", pdf}, nullptr},
                         Run{"no PDF written", 0, false, {}, {"", pdf}, kPrintFailed}}) {
    SCOPED_TRACE(run.what);
    processes->exitCode = run.exitCode;
    processes->writesPdf = run.writesPdf;
    processes->printers = run.printers;
    // The list of runs grows over all cases, so each case compares with the count before it.
    const size_t before = processes->waited.size();
    const Outcome printed = book->Sheets(2).PrintOut(run.target);
    EXPECT_EQ(bool(printed), run.error == nullptr) << printed.error;
    if (run.error) {
      EXPECT_EQ(printed.error, run.error);
    }
    // A missing printer is noticed before the program is run, so no call is added; a run that
    // fails still adds one.
    EXPECT_EQ(processes->waited.size(), before + (run.error == kNoPrinter ? 0 : 1));
  }
  SetSpreadsheetProgram(std::nullopt);
  platform::SetProcessService(nullptr);
  SetOutputFolder({});
}

TEST_F(Drawings, HiddenColumnsAndRowsTakeNoRoomInPositionsOrAnchors) {
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(1);
  const double a = sheet.GetRange("A1").Width();
  // Gives column B a span of its own first, so that hiding it cannot hide neighbours sharing the
  // span.
  sheet.EnsureColumnSpans(2, 2);
  for (auto& span : sheet.ColumnSpans())
    if (span.min == 2) span.hidden = true;
  sheet.RowMap()[2].hidden = true;
  // Only column A lies visibly left of C3 and only row 1 above it, hence one column width and 15
  // points.
  EXPECT_DOUBLE_EQ(sheet.GetRange("C3").Left(), a);
  EXPECT_DOUBLE_EQ(sheet.GetRange("C3").Top(), 15);
  EXPECT_DOUBLE_EQ(sheet.GetRange("A1:C3").Width(), 2 * a);
  EXPECT_DOUBLE_EQ(sheet.GetRange("A1:C3").Height(), 30);
  // The chart starts ten points into column C and five into row 3. Reading back the same numbers
  // shows that writing and reading an anchor both skip the hidden column and row.
  Shape chart = sheet.AddChartObject(a + 10, 20, 50, 40);
  EXPECT_NEAR(chart.Left(), a + 10, 0.01);
  EXPECT_NEAR(chart.Top(), 20, 0.01);
  EXPECT_NEAR(chart.Width(), 50, 0.01);
}

TEST_F(Drawings, ATemplatesPlaceholdersAreReadWhateverTheirAnchorAndPrefixes) {
  auto book = Workbook::New();
  Worksheet& sheet = book->Sheets(1);
  Package& p = book->Parts();
  // Shapes as another program wrote them: its own prefixes, a placeholder
  // anchored to two cells and a picture frame at an absolute place.
  p.SetBytes("xl/drawings/drawing1.xml", ct::Drawing,
             "<d:wsDr xmlns:d=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
             "xmlns:g=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
             "<d:twoCellAnchor><d:from><d:col>1</d:col><d:colOff>127000</d:colOff><d:row>2</d:row><d:rowOff>0</d:rowOff></d:from>"
             "<d:to><d:col>3</d:col><d:colOff>0</d:colOff><d:row>6</d:row><d:rowOff>63500</d:rowOff></d:to>"
             "<d:sp><d:nvSpPr><d:cNvPr id=\"2\" name=\"略図\"/><d:cNvSpPr/></d:nvSpPr>"
             "<d:spPr><g:prstGeom prst=\"rect\"/></d:spPr></d:sp><d:clientData/></d:twoCellAnchor>"
             "<d:absoluteAnchor><d:pos x=\"254000\" y=\"508000\"/><d:ext cx=\"1270000\" cy=\"635000\"/>"
             "<d:sp><d:nvSpPr><d:cNvPr id=\"3\" name=\"枠\"/><d:cNvSpPr/></d:nvSpPr><d:spPr/></d:sp>"
             "<d:clientData/></d:absoluteAnchor></d:wsDr>");
  // The sheet reaches its drawing through this relationship; the part alone would belong to no
  // sheet.
  p.AddRel(sheet.PartName(), rel::Drawing, "xl/drawings/drawing1.xml");
  const double col = sheet.GetRange("A1").Width();
  ASSERT_EQ(sheet.ShapeCount(), 2);
  Shape placeholder = sheet.Shapes(1);
  EXPECT_EQ(placeholder.Name(), "略図");
  EXPECT_NEAR(placeholder.Left(), col + 10, 1e-9);
  EXPECT_NEAR(placeholder.Top(), 30, 1e-9);
  EXPECT_NEAR(placeholder.Width(), 2 * col - 10, 1e-9);
  EXPECT_NEAR(placeholder.Height(), 4 * 15 + 5, 1e-9);
  EXPECT_TRUE(placeholder.LineVisible()) << "a placeholder shows its style's outline";
  // The XML has no outline element of its own, so hiding the line has to add one to a shape that
  // had none.
  placeholder.SetLineVisible(false);
  EXPECT_FALSE(placeholder.LineVisible());
  Shape frame = sheet.Shapes("枠");
  EXPECT_DOUBLE_EQ(frame.Left(), 20);
  EXPECT_DOUBLE_EQ(frame.Top(), 40);
  // An absolute anchor has no end cell, so the new width has to go into its own extent.
  frame.SetWidth(50);
  EXPECT_DOUBLE_EQ(frame.Width(), 50);
  EXPECT_EQ(sheet.ChartObjectCount(), 0);
  placeholder.Delete();
  // The remaining shape moves up to number 1; numbers are positions, not lasting identities.
  EXPECT_EQ(sheet.Shapes(1).Name(), "枠");
  auto back = SaveAndOpen(*book, "template.xlsx");
  EXPECT_EQ(back->Sheets(1).ShapeCount(), 1);
  EXPECT_DOUBLE_EQ(back->Sheets(1).Shapes(1).Width(), 50);
}
