// The sheet's output buttons pressed in the real window: the hand-back's two
// exchange files with what the sheet shows and "DDE Link" on the item; the
// workbook with its figure picture, handed to the spreadsheet program.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "kaltrin/shell/metafile_window.h"
#include "kaltrin/store/sheet_workbook.h"
#include "platform/com_registry.h"
#include "platform/process.h"
#include "recorded_spreadsheet.h"
#include "spreadsheet/workbook.h"
#include "platform/twips.h"
#include "spreadsheet/print_out.h"
#include "sheet_fixture.h"

namespace Kaltrin {
namespace {

// The texts of a figure exchange file as the editor reads them: by the counts.
struct Exchange {
  int entities = -1;
  std::vector<std::string> texts;  // the Text fields up to their marker, UTF-8
  std::vector<std::string> aligns;
};

Exchange ReadExchange(const QString& path) {
  Exchange ex;
  const auto bytes = pathutil::ReadWholeFile(path.toStdString());
  if (!bytes) return ex;
  binio::Reader r(*bytes);
  ex.entities = r.I16();
  r.Skip(36 + 48 * std::size_t(std::max(ex.entities, 0)));
  const int texts = r.I16();
  for (int i = 0; i < texts && r.Has(199); ++i) {
    const std::string record = r.Bytes(199);
    ex.aligns.push_back(record.substr(69, 2));
    const std::string text = cp932::ToUtf8(record.substr(71, 128));
    ex.texts.push_back(text.substr(0, text.find("null")));
  }
  return ex;
}

class SheetOutputTest : public SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    ASSERT_FALSE(platform::com::RegisterServer(QUENDRA_LUMARET)) << "registration";
    for (const char* name : {"数量計算書.kzc", "数量計算書.xltx"}) {
      const auto bytes = pathutil::ReadWholeFile(std::string(QUENDRA_DIST) + "/Templates/" + name);
      ASSERT_TRUE(bytes) << name;
      env.writeFile(QString("Templates/") + name, QByteArray::fromStdString(*bytes));
    }
    platform::SaveSetting("Font", "FontName", "ＭＳ 明朝");
    platform::SaveSetting("Dialog", "Digit", "2");
    sheet.Names[0].Name = "体積";
    sheet.Names[0].Formula = "a1*a2";
    sheet.Names[0].Unit = "m2";
    sheet.Names[1].Shown = 0;
    for (int n : {1, 2}) {
      sheet.Boxes[n - 1].Used = -1;
      sheet.Boxes[n - 1].Left = static_cast<float>(1500 * n);
      sheet.Boxes[n - 1].Top = 2000;
    }
    Kaltrin::FigureText label{200, 300, 0, 0, 0, 20, cp932::FromUtf8("ＭＳ ゴシック/null"), cp932::FromUtf8("側壁null")};
    WriteFile({label});
    w = Open();
    ASSERT_TRUE(w);
    // Typed and entered: the sheet is changed and unsaved.
    for (int n : {1, 2}) {
      w->txtBtn[n]->setText(n == 1 ? "1500" : "2000");
      w->txtBtn_LostFocus(n);
      w->txtBtn_KeyDown(n, 13);
    }
  }
  void TearDown() override {
    delete WmfForm;
    SheetTest::TearDown();
  }
  frmCalculate* w = nullptr;
};

TEST_F(SheetOutputTest, CadHandsTheShownSheetBackThenSaysDdeLinkAndCloses) {
  // An earlier, longer exchange file keeps its tail: the editor reads by the counts.
  env.writeFile("Temp/構造物図形.kzc", QByteArray(4000, 'x'));
  // A text being moved is still the sheet's, handed back where it stood.
  ASSERT_EQ(w->FigureTexts[1].State, TextSlotState::Shown);
  w->Sheet.FigureTexts[1].State = TextSlotState::Changing;
  w->cmdCad->click();
  Settle();

  const Exchange ex = ReadExchange(env.file("Temp/構造物図形.kzc"));
  EXPECT_EQ(ex.entities, 2);
  EXPECT_EQ(ex.texts, (std::vector<std::string>{"側壁", "1500", "2000"}));
  EXPECT_EQ(ex.aligns, (std::vector<std::string>{"30", "10", "10"}));
  QFile list(env.file("Temp/一覧表.txt"));
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  const QStringList lines =
      QString::fromStdString(cp932::ToUtf8(list.readAll().toStdString())).split("\r\n");
  ASSERT_GE(lines.size(), 12);
  EXPECT_EQ(lines.mid(0, 7), QStringList({"ab", " L = 0.00", "体積", "", "3.00", "m2", " 1.5×2"}));
  EXPECT_EQ(lines.mid(7, 5), QStringList({"", "", "", "", ""})) << "a hidden row";
  // The typed box values reached the file through the save that follows.
  EXPECT_EQ(Reread().Boxes[0].Value, 1500);
  EXPECT_TRUE(QFile::exists(env.file("Temp/Temp.dat")));
  EXPECT_EQ(MainForm->txtDDE->text(), "DDE Link");
  EXPECT_FALSE(MainForm->isVisible());
  EXPECT_EQ(WmfForm, nullptr) << "the recording is over";
}

TEST_F(SheetOutputTest, CadWithoutTheFrameDrawingWritesNothingAndStillCloses) {
  QFile::remove(env.file("Templates/数量計算書.kzc"));
  env.boxes->Expect(QString::fromUtf8(Kaltrin::TemplateMissingText) + "\r\n" + env.appPath() +
                        "Templates\\数量計算書.kzc",
                    platform::mb::OK, "ｴｸｾﾙ出力");
  // The typed values are unsaved: the close asks, and the user drops them.
  env.boxes->Expect("データの変更を保存しますか.", platform::mb::No, "データの保存");
  w->cmdCad->click();
  Settle();
  EXPECT_FALSE(QFile::exists(env.file("Temp/構造物図形.kzc")));
  EXPECT_FALSE(QFile::exists(env.file("Temp/一覧表.txt")));
  EXPECT_FALSE(QFile::exists(env.file("Temp/Temp.dat")));
  EXPECT_NE(MainForm->txtDDE->text(), "DDE Link");
}

// The drawing-edit tab shows the values where the boxes sit, scaled from
// the first picture to its own.
TEST_F(SheetOutputTest, TheTextTabWritesTheBoxValuesAtTheBoxes) {
  // Through the name tab, which leaves the box texts as they are.
  auto drawn = [this] {
    w->SSTab1->setCurrentIndex(1);
    w->SSTab1->setCurrentIndex(3);
    return w->Picture4->surface().Image().copy();
  };
  const QImage with = drawn();
  for (int n : {1, 2}) w->txtBtn[n]->clear();
  const QImage without = drawn();
  ASSERT_EQ(with.size(), without.size());
  QRect changed;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  ASSERT_FALSE(changed.isEmpty());
  const double k = double(w->Picture4->height()) / w->Picture1->height();
  const double left = platform::PxToTwips(w->Picture1->x()), top = platform::PxToTwips(w->Picture1->y());
  const int x1 = platform::TwipsToPx(k * (1500 - left)), x2 = platform::TwipsToPx(k * (3000 - left));
  const int y = platform::TwipsToPx(k * (2000 - top));
  EXPECT_NEAR(changed.left(), x1, 3);
  EXPECT_GT(changed.right(), x2);
  EXPECT_GE(changed.top(), y);
  EXPECT_LT(changed.bottom(), y + 30);
}

class SheetWorkbookOutputTest : public SheetOutputTest, protected RecordedSpreadsheet {
 protected:
  // The filled sheet; the picture's metafile carries the box values.
  static void ExpectFilled(const QString& path) {
    std::string error;
    auto book = spreadsheet::Workbook::Open(path.toStdString(), error);
    ASSERT_TRUE(book) << error;
    spreadsheet::Worksheet& sheet = book->Sheets(1);
    EXPECT_EQ(sheet.Cells(3, 1).GetValue().text, "　ab");
    EXPECT_EQ(sheet.Cells(31, 1).GetValue().text, " 体積");
    EXPECT_DOUBLE_EQ(sheet.Cells(31, 4).GetValue().number, 3);
    EXPECT_EQ(sheet.Cells(31, 3).GetValue().text, " 1.5×2");
    ASSERT_EQ(sheet.ShapeCount(), 1);
    EXPECT_EQ(sheet.Shapes(1).Name(), Kaltrin::FigurePictureName);
    const char* script = R"py(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
emf = b''.join(z.read(n) for n in z.namelist() if n.startswith('xl/media/'))
print(all(t.encode('utf-16-le') in emf for t in ('1500', '2000', '側壁')))
)py";
    QProcess p;
    p.start("/usr/bin/python3", {"-c", script, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), "True") << p.readAllStandardError().toStdString();
  }
};

TEST_F(SheetWorkbookOutputTest, ExcelOpensAndPrintPrintsTheFilledSheet) {
  w->cmdExcel->click();
  ASSERT_EQ(processes->opened.size(), 1u);
  ExpectFilled(processes->opened[0]);
  EXPECT_TRUE(WmfForm) << "the host stays loaded after the workbook's picture";

  MainForm->PressSheetButton("cmdPrint");
  ASSERT_EQ(processes->started.size(), 1u);
  EXPECT_TRUE(processes->started[0].arguments.contains("-p"));
  ExpectFilled(processes->started[0].arguments.back());
  // Outputs work on the copy: the open file keeps its unsaved state.
  EXPECT_EQ(Reread().Boxes[0].Value, 0);
}

TEST_F(SheetWorkbookOutputTest, PrintingWithoutASpreadsheetProgramSaysSo) {
  spreadsheet::SetSpreadsheetProgram(std::string());
  env.boxes->Expect(QString::fromUtf8(spreadsheet::kNoSpreadsheetProgram), platform::mb::OK, "ｴｸｾﾙ出力");
  MainForm->PressSheetButton("cmdPrint");
  EXPECT_TRUE(processes->started.empty());
}

TEST_F(SheetWorkbookOutputTest, AMissingWorkbookTemplateIsReportedAndNothingIsMade) {
  QFile::remove(env.file("Templates/数量計算書.xltx"));
  const QString message =
      QString::fromUtf8(Kaltrin::TemplateMissingText) + "\r\n" + env.appPath() + "Templates\\数量計算書.xltx";
  env.boxes->Expect(message, platform::mb::OK, "ｴｸｾﾙ出力");
  w->cmdExcel->click();
  env.boxes->Expect(message, platform::mb::OK, "ｴｸｾﾙ出力");
  w->cmdPrint->click();
  EXPECT_TRUE(processes->opened.empty());
  EXPECT_TRUE(processes->started.empty());
  EXPECT_FALSE(QFile::exists(env.file("Temp/Temp.dat")));
}

// The working copy takes the sheet as it stands; a copy that cannot take
// it would hand on the file's own, so nothing is made.
TEST_F(SheetWorkbookOutputTest, AWorkingCopyThatCannotTakeTheSheetMakesNoWorkbook) {
  env.writeFile("drawings/側溝/ab.dat", "not a structure file");
  env.boxes->Expect("ﾌｧｲﾙを書き込むことができません。\r\n" + env.appPath() + "Temp\\Temp.dat", platform::mb::OK,
                    "ｴｸｾﾙ出力");
  w->cmdExcel->click();
  EXPECT_TRUE(processes->opened.empty());
  EXPECT_EQ(w->SheetModified, -1) << "the open sheet stays changed";
}

}  // namespace
}  // namespace Kaltrin
