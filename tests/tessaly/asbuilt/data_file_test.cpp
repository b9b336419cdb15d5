// The as-built data file: its lines for a default form-01 chart, reading it
// back, the version line, and files that are refused whole.
#include <gtest/gtest.h>

#include <QFile>

#include "common/app_path.h"
#include "common/cp932.h"
#include "platform/settings.h"
#include "tessaly/asbuilt/data_file.h"
#include "tessaly/asbuilt/line_text.h"
#include "test_env.h"

namespace Tessaly {
using namespace Dekigata;

namespace {

// Sheets count from 0, rows and columns from 1. Station columns 2 to 4 hold the first spec's
// design, measured and difference, and column 5 starts the second spec, which has no name here.
// SpecData(7, 5, 4) fills the last unit cell of an 8-sheet, 5-row chart, so a reader that stops
// short or slips by a line shows up.
ChartData SampleData() {
  ChartData d;
  d.SpecData(0, 1, 1) = "幅 W";
  d.SpecData(0, 1, 2) = "10";
  d.SpecData(0, 1, 3) = "-5";
  d.SpecData(0, 1, 4) = "mm";
  d.StationData(0, 1, 1) = "No.1";
  d.StationData(0, 1, 2) = "12.5";
  d.StationData(0, 1, 3) = "12.25";
  d.StationData(0, 1, 4) = "0.25";
  // Values under a spec without a name are not kept.
  d.StationData(0, 1, 5) = "7";
  d.SketchMode[2] = 2;
  d.SketchFile[2] = "/tmp/略図.kzc";
  d.SpecData(7, 5, 4) = "m";
  return d;
}

ChartHeader SampleHeader() {
  ChartHeader h;
  h.Heading = "出来形管理図表";
  // Every label and value differs by its index, so swapped or shifted titles are noticed. The
  // comma in each value checks that it is not taken as a separator.
  for (int n = 0; n < TitleRows; ++n) {
    h.TitleLabels[n] = "項目" + std::to_string(n);
    h.TitleValues[n] = "値," + std::to_string(n);
  }
  h.MeasuredMinusDesign = true;
  h.DigitFormat = "0.00";
  return h;
}

std::vector<std::string> LinesOf(const ChartHeader& h, const ChartData& d, const ChartCounts& c) {
  return SplitLines(EncodeDataFile(h, d, c));
}

}  // namespace

class DataFileTest : public ::testing::Test {
 protected:
  // AppPath must point into the test environment before any save, because SaveDataFile also writes
  // Temp/Dekigata.dat beneath it.
  void SetUp() override { AppPath = env.appPath().toStdString(); }
  // Tests script their message boxes beforehand. A box that was expected but not shown fails here,
  // after the test body has passed.
  void TearDown() override { EXPECT_TRUE(env.boxes->AllSeen()); EXPECT_TRUE(env.boxes->failures.empty()); }
  std::string Fixture(const std::vector<std::string>& lines) {
    const std::string path = env.file("Temp/test.dat").toStdString();
    // The same file is replaced on each call, so the returned path holds only the latest lines.
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(WriteFileReplacing(path, JoinLines(lines)));
    return path;
  }
  TestEnv env;
};

TEST_F(DataFileTest, DefaultFormOneChartHasItsLines) {
  const std::string bytes = EncodeDataFile(ChartHeader{}, ChartData{}, ChartCounts{8, 5, 14});
  const std::vector<std::string> lines = SplitLines(bytes);
  // 22 header lines, then per sheet: name, sketch mode and file, R, 5 x 4, M, 14 x 16.
  ASSERT_EQ(lines.size(), 22u + 8 * (3 + 1 + 20 + 1 + 14 * 16));
  const std::vector<std::string> head = {"出来形管理図", "Vesion", "3.0", "書式", " 0 ", "", ""};
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  EXPECT_EQ(lines[19], " 0 ");  // design minus measured
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], " 8 ");
  EXPECT_EQ(lines[22], "Sheet1");
  EXPECT_EQ(lines[23], " 0 ");
  EXPECT_EQ(lines[25], " 5 ");
  EXPECT_EQ(lines[46], " 14 ");
  // One block takes 3 + 1 + 20 + 1 + 224 = 249 lines, so the second begins at index 271.
  EXPECT_EQ(lines[22 + 249], "Sheet2");
  // CP932 bytes, every line ended by CR LF.
  EXPECT_EQ(bytes.substr(0, 14), cp932::FromUtf8("出来形管理図") + "\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(DataFileTest, SavedChartReadsBackIntoTheArrays) {
  const ChartData d = SampleData();
  const ChartHeader h = SampleHeader();
  const std::string user = env.file("mine.dat").toStdString();
  ASSERT_TRUE(SaveDataFile(user, h, d, ChartCounts{8, 5, 20}));
  QFile autosave(env.file("Temp/Dekigata.dat"));
  ASSERT_TRUE(autosave.open(QIODevice::ReadOnly));
  QFile copy(QString::fromStdString(user));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  // One save writes both the autosave and the user's file, and they must match byte for byte.
  EXPECT_EQ(autosave.readAll(), copy.readAll());

  ChartData back;
  // The file holds sheets 0 to 7, so index 8 is the first sheet that loading must leave alone.
  back.StationData(8, 1, 1) = "kept";
  DecodedChart read;
  ASSERT_EQ(LoadDataFile(user, back, read), ReadResult::Read);
  EXPECT_EQ(read.Header.FormIndex, 0);
  EXPECT_TRUE(read.Header.MeasuredMinusDesign);
  EXPECT_EQ(read.Header.DigitFormat, "0.00");
  EXPECT_EQ(read.Counts.SheetCount, 8);
  EXPECT_EQ(read.Counts.SpecRows, 5);
  EXPECT_EQ(read.Counts.StationRows, 20);
  EXPECT_EQ(back.SketchMode, d.SketchMode);
  EXPECT_EQ(back.SketchFile, d.SketchFile);
  EXPECT_EQ(back.Specs, d.Specs);
  EXPECT_EQ(back.StationData(0, 1, 4), "0.25");
  // The "7" entered under the unnamed second spec comes back empty.
  EXPECT_EQ(back.StationData(0, 1, 5), "");
  EXPECT_EQ(back.StationData(8, 1, 1), "kept");  // a sheet without a block keeps its values
  EXPECT_EQ(platform::GetSetting("Dekigata", "HTitle").toStdString(), "出来形管理図表");
  // Setting keys count from 1 where the arrays count from 0: Title1_3 is label 2 and Title2_6 is
  // value 5.
  EXPECT_EQ(platform::GetSetting("Dekigata", "Title1_3").toStdString(), "項目2");
  EXPECT_EQ(platform::GetSetting("Dekigata", "Title2_6").toStdString(), "値,5");
}

TEST_F(DataFileTest, VersionLineAndFirstLineDecideWhetherAFileIsRead) {
  std::vector<std::string> lines = LinesOf(SampleHeader(), SampleData(), ChartCounts{1, 4, 3});
  lines[1] = "anything";  // line 2 and line 6 are not interpreted
  lines[5] = "text";
  struct Case {
    const char* version;
    ReadResult result;
  };
  // The version is compared as a number, so "3.00" and " 3 " both equal 3.0, while a newer 3.1 is
  // refused just like 2.0.
  for (const Case& c : {Case{"3.00", ReadResult::Read}, Case{" 3 ", ReadResult::Read}, Case{"2.0", ReadResult::WrongVersion},
                        Case{"3.1", ReadResult::WrongVersion}}) {
    SCOPED_TRACE(c.version);
    lines[2] = c.version;
    if (c.result != ReadResult::Read)
      env.boxes->Expect(QString::fromUtf8("このデータはバージョンが違います、読み込むことができません。"), platform::mb::OK, QString::fromUtf8("出来形管理"));
    ChartData d;
    DecodedChart read;
    EXPECT_EQ(LoadDataFile(Fixture(lines), d, read), c.result);
    EXPECT_EQ(d.SpecData(0, 1, 1), c.result == ReadResult::Read ? "幅 W" : "");
  }
  // This is only the beginning of the real first line, so a prefix match is not enough. lines[2]
  // still holds "3.1" from the last case, so getting NotAChart also shows that the first line is
  // judged before the version.
  lines[0] = "出来形";
  env.boxes->Expect(QString::fromUtf8("このデータは読み込むことができません。"), platform::mb::OK, QString::fromUtf8("出来形管理"));
  ChartData d;
  DecodedChart read;
  EXPECT_EQ(LoadDataFile(Fixture(lines), d, read), ReadResult::NotAChart);
  // No box is scripted for a missing file; the caller learns of it from the result alone.
  EXPECT_EQ(LoadDataFile(env.file("Temp/none.dat").toStdString(), d, read), ReadResult::Missing);
}

TEST_F(DataFileTest, DamagedFileIsRefusedWholeWithNothingTaken) {
  const std::vector<std::string> good = LinesOf(SampleHeader(), SampleData(), ChartCounts{8, 5, 2});
  struct Case {
    const char* what;
    std::size_t line;  // replaced line, or the cut when text is null
    const char* text;
  };
  // With two station rows a block is 4 + 20 + 1 + 32 = 57 lines, so the second sheet starts at
  // index 79 and its station row count is at 79 + 24 = 103.
  const std::size_t sheet2 = 22 + (4 + 20 + 1 + 2 * 16);
  // The 301 case fails only after the first sheet's block has been passed, so values must not
  // reach the chart until the whole file has been checked.
  for (const Case& c : {Case{"ends in the last block", good.size() - 1, nullptr},
                        Case{"ends after the header", 22, nullptr},
                        Case{"ten sheet blocks", 21, "10"},
                        Case{"no sheet block", 21, "0"},
                        Case{"six spec rows", 25, "6"},
                        Case{"negative spec rows", 25, "-1"},
                        Case{"301 station rows in sheet 2", sheet2 + 4 + 20, "301"},
                        Case{"form index 5", 4, "5"}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = good;
    if (c.text) lines[c.line] = c.text;
    else lines.resize(c.line);
    env.boxes->Expect(QString::fromUtf8("このデータは読み込むことができません。"), platform::mb::OK, QString::fromUtf8("出来形管理"));
    ChartData d;
    d.SpecData(0, 1, 1) = "before";
    DecodedChart read;
    EXPECT_EQ(LoadDataFile(Fixture(lines), d, read), ReadResult::Damaged);
    // The file has "幅 W" in this cell, so a partial load would overwrite "before".
    EXPECT_EQ(d.SpecData(0, 1, 1), "before");
    // The header must not reach the settings either when the file is refused.
    EXPECT_EQ(platform::GetSetting("Dekigata", "HTitle"), "");
  }
}

TEST_F(DataFileTest, ValuesBeyondANumberAndEmptyFilesAreRefusedAsNoChart) {
  const std::vector<std::string> good = LinesOf(SampleHeader(), SampleData(), ChartCounts{1, 5, 2});
  // Sheet 1: its line, sketch mode, file, R, four lines per spec row, M, then the stations.
  struct Case {
    const char* what;
    std::size_t line;
    const char* text;
  };
  // A double ends near 1.8e308, so these texts overflow. In the offsets, 22 + 4 + 20 is the
  // station row count, + 1 the station name, + 2 its design value and + 3 the measured one.
  for (const Case& c : {Case{"a design value", 22 + 4 + 20 + 2, "3e400"},
                        Case{"a negative measured value", 22 + 4 + 20 + 3, "-1.5E+999"},
                        Case{"an upper limit", 22 + 4 + 1, "3e400"},
                        Case{"the sketch mode", 23, "9e9999"},
                        Case{"the digit format's sign line", 19, "1e309"},
                        Case{"an empty file", 0, nullptr}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = good;
    if (c.text) lines[c.line] = c.text;
    else lines.clear();
    env.boxes->Expect(QString::fromUtf8("このデータは読み込むことができません。"), platform::mb::OK, QString::fromUtf8("出来形管理"));
    ChartData d;
    d.SpecData(0, 1, 1) = "before";
    DecodedChart read;
    // Any refusal will do here; the test does not fix which result each case gives.
    EXPECT_NE(LoadDataFile(Fixture(lines), d, read), ReadResult::Read);
    EXPECT_EQ(d.SpecData(0, 1, 1), "before");
    EXPECT_EQ(platform::GetSetting("Dekigata", "HTitle"), "");
  }
  // Values too small to show read as they stand; the arrays keep the text.
  std::vector<std::string> lines = good;
  // 3e-400 lies below the smallest double. Underflow is accepted where overflow is not, and the
  // text is not rewritten as 0.
  lines[22 + 4 + 20 + 2] = "3e-400";
  ChartData d;
  DecodedChart read;
  EXPECT_EQ(LoadDataFile(Fixture(lines), d, read), ReadResult::Read);
  EXPECT_EQ(d.StationData(0, 1, 2), "3e-400");
}

TEST_F(DataFileTest, FailedSaveIsTold) {
  // A folder where the copy should go cannot be replaced by a file.
  QDir(env.root()).mkpath("busy.dat");
  const std::string target = env.file("busy.dat").toStdString();
  env.boxes->Expect("ﾌｧｲﾙ[" + QString::fromStdString(target) + "]を保存できませんでした。", platform::mb::OK,
                    QString::fromUtf8("出来形管理"));
  // The result is false although the autosave was written: it reports on the user's copy, and a
  // failed copy does not cost the autosave.
  EXPECT_FALSE(SaveDataFile(target, ChartHeader{}, ChartData{}, ChartCounts{}));
  EXPECT_TRUE(QFile::exists(env.file("Temp/Dekigata.dat")));
}
}  // namespace Tessaly
