// The list file: its exact bytes, the reading of anchored rows, counts it
// cannot hold, and a write that fails.
#include <gtest/gtest.h>

#include <QFile>

#include "common/app_path.h"
#include "common/cp932.h"
#include "development_fixture.h"
#include "platform/settings.h"
#include "tessaly/development/list_file.h"
#include "test_env.h"

namespace Tessaly {
using namespace Helon;

// Saves and reads figure lists inside a temporary folder, which SetUp makes the application path
// because the list file is written below it. The file is a count line followed by sixteen lines
// per figure: twelve planned cells, then four measured ones. Reading fills a grid that has already
// been sized and never grows it. Encoding and decoding also work on plain strings, so odd inputs
// are tested without a file.
class ListFileTest : public ::testing::Test {
 protected:
  void SetUp() override { AppPath = env.appPath().toStdString(); }
  TestEnv env;
};

TEST_F(ListFileTest, RoundTripKeepsEveryByte) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "-1.5", "2", "2", "2"}});
  g.SetMeasuredCell(1, 2, "4.01");
  ASSERT_TRUE(SaveFigureList(g));
  QFile f(env.file("Temp/helon.tmp"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const std::string bytes = f.readAll().toStdString();
  const std::string knownPoint = cp932::FromUtf8(KnownPointLabel);
  // Lines end in CR LF, empty cells still take a line, and the label is stored in code page 932,
  // not UTF-8.
  const std::string expected = " 2 \r\n" + knownPoint + "\r\n" + knownPoint + "\r\n\r\n3\r\n4\r\n5\r\n\r\n\r\n0\r\n0\r\n20000\r\n0\r\n"
                               "\r\n4.01\r\n\r\n\r\n"
                               "1\r\n2\r\n-1.5\r\n2\r\n2\r\n2\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(platform::GetSetting("Helon", "maxRow"), "2");

  FigureGrids back;
  back.SetUp(2);
  LoadFigureList(back);
  EXPECT_EQ(back.PlannedRows(), g.PlannedRows());
  EXPECT_EQ(back.MeasuredRows(), g.MeasuredRows());
  EXPECT_TRUE(back.MeasuredRed(1, 2));
  // The count line is taken from MaxNoText, not from the number of rows, so it is set before
  // encoding again.
  back.MaxNoText = "2";
  EXPECT_EQ(EncodeFigureList(back), bytes);
}

TEST_F(ListFileTest, ZeroConnectionsReadAsKnownPoints) {
  FigureGrids g;
  g.SetUp(2);
  std::string file = " 2 \r\n0\r\n3\r\n\r\n10\r\n";
  // Four cells are given above, so twelve blank lines complete figure 1's sixteen.
  for (int i = 0; i < 12; ++i) file += "\r\n";
  file += "0\r\n\r\n\r\n7\r\n";  // figure 2: "0" then an empty side cell
  DecodeFigureList(file, g);
  EXPECT_EQ(g.PlannedCell(1, 1), KnownPointLabel);
  // The file had 3 here: a 0 connection turns a filled side cell into the label too, while figure
  // 2's empty one stays empty.
  EXPECT_EQ(g.PlannedCell(1, 2), KnownPointLabel);
  EXPECT_EQ(g.PlannedCell(1, 4), "10");
  EXPECT_EQ(g.PlannedCell(2, 1), KnownPointLabel);
  EXPECT_EQ(g.PlannedCell(2, 2), "");
  EXPECT_EQ(g.PlannedCell(2, 4), "7");
}

TEST_F(ListFileTest, CountsBeyondTheGridsAndShortFilesAreSafe) {
  FigureGrids g;
  g.SetUp(1);
  DecodeFigureList(" 30000 \r\n1\r\n1\r\n", g);  // more figures than rows, values missing
  EXPECT_EQ(g.PlannedCell(1, 1), "1");
  EXPECT_EQ(g.FigureCount(), 1);
  // An empty file and a negative count leave the grid untouched.
  DecodeFigureList("", g);
  DecodeFigureList(" -5 \r\n", g);
  EXPECT_EQ(g.PlannedCell(1, 1), "1");

  FigureGrids none;
  none.MaxNoText = "";
  EXPECT_EQ(EncodeFigureList(none), " 0 \r\n");
}

TEST_F(ListFileTest, AFailedWriteIsToldAndTheCallerGoesOn) {
  QFile::remove(env.file("Temp"));
  QDir(env.file("Temp")).removeRecursively();
  // A plain file now has the folder's name, so the list file cannot be created below it. The old
  // folder has to go first.
  env.writeFile("Temp", "not a folder");
  FigureGrids g = GridsOf({Anchored("3", "4", "5")});
  // This call reports failure by its return value alone; the message box comes only from
  // SaveFigureListOrReport.
  EXPECT_FALSE(SaveFigureList(g));
  env.boxes->Expect(QString::fromUtf8(ListFileWriteError));
  SaveFigureListOrReport(g);
  EXPECT_TRUE(env.boxes->failures.empty());
}
}  // namespace Tessaly
