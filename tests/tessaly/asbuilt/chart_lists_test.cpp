// The form types' counts, the clearing of rows and the list files.
#include <gtest/gtest.h>

#include <QFile>

#include "common/app_path.h"
#include "tessaly/asbuilt/chart_data.h"
#include "tessaly/asbuilt/clearing.h"
#include "tessaly/asbuilt/list_files.h"
#include "platform/settings.h"
#include "test_env.h"

namespace Tessaly {
using namespace Dekigata;

// Checks the limits of the form types, the clearing of chart rows, and the list files written to
// disk and read back. The clearing tests work on a ChartData in memory, with the user's answer
// passed as a string. The list tests each create a TestEnv and point AppPath at its folder before
// the first read or write, since the list files are found under that path.
TEST(AsBuiltForms, CountsOfEachFormType) {
  struct Case {
    int index;
    const char* item;
    int sheets, specRows;
    double box;
    int setupRows, typed, kept;
  };
  // Index 4 comes twice because its setup rows follow the box: 0 gives 1 row and 120 gives 120.
  // The typed entries try both ends of the clamp: 25 drops to 20 on index 0, 0 rises to 9 on index
  // 1, and 120 on index 4 stays.
  for (const Case& c : {Case{0, "ﾌｫｰﾑ01", 8, 5, 30, 14, 25, 20}, Case{1, "ﾌｫｰﾑ02", 8, 5, 3, 9, 0, 9},
                        Case{2, "ﾌｫｰﾑ03", 8, 5, 3, 9, 21, 20}, Case{3, "ﾌｫｰﾑ04", 1, 4, 60, 50, 51, 50},
                        Case{4, "ﾌｫｰﾑ05", 1, 5, 0, 1, 301, 300}, Case{4, "ﾌｫｰﾑ05", 1, 5, 120, 120, 120, 120}}) {
    SCOPED_TRACE(c.item);
    const FormType& f = FormOf(c.index);
    EXPECT_STREQ(f.Item, c.item);
    EXPECT_EQ(f.Sheets, c.sheets);
    EXPECT_EQ(f.SpecRows, c.specRows);
    EXPECT_EQ(SetupStationRows(c.index, c.box), c.setupRows);
    EXPECT_EQ(ClampMaxRowEntry(c.index, c.typed), c.kept);
  }
  EXPECT_FALSE(FormOf(2).RowControls);
  EXPECT_FALSE(FormOf(3).AllTitleRows);
}

TEST(AsBuiltForms, ClearingRowsLeavesColumnZeroAndEarlierRows) {
  ChartData d;
  // Rows 10 and 11 lie on either side of the cut made below, and row 300 shows that clearing runs
  // on to the far end.
  for (int r : {1, 10, 11, 300}) d.StationData(3, r, 1) = d.StationData(3, r, 16) = d.StationData(3, r, 0) = "x";
  d.SpecData(3, 2, 4) = d.SpecData(3, 3, 1) = "s";
  d.ClearStationRows(3, 11);
  d.ClearSpecRows(3, 3);
  EXPECT_EQ(d.StationData(3, 10, 16), "x");
  EXPECT_EQ(d.StationData(3, 11, 1), "");
  EXPECT_EQ(d.StationData(3, 300, 16), "");
  EXPECT_EQ(d.StationData(3, 300, 0), "x");
  EXPECT_EQ(d.SpecData(3, 2, 4), "s");
  EXPECT_EQ(d.SpecData(3, 3, 1), "");
}

TEST(AsBuiltLists, ItemsComeBackWholeLineByLine) {
  TestEnv env;
  AppPath = env.appPath().toStdString();
  // Has to come before the first write: a list file that does not exist reads as an empty list.
  EXPECT_TRUE(ReadListFile(UnitListFile).empty());
  // Outer spaces, a comma, quotes and an empty item would each be changed by a reader that trims,
  // splits or skips blank lines.
  const std::vector<std::string> items = {"mm", " 幅, \"高さ\" ", "", "m"};
  // The Temp\Dekigata folder is made when it is missing.
  ASSERT_TRUE(WriteListFile(UnitListFile, items));
  EXPECT_EQ(ReadListFile(UnitListFile), items);
  ASSERT_TRUE(WriteListFile(TitleLabelListFile(6), {"工事名"}));
  EXPECT_TRUE(QFile::exists(env.file("Temp/Dekigata/Title6.txt")));
  // List paths are kept with backslashes, while the file itself is looked up with forward slashes.
  EXPECT_EQ(TitleValueListFile(2), "Temp\\Dekigata\\Tname2.txt");
  // An empty list must come back with no items, not with one blank item.
  ASSERT_TRUE(WriteListFile(SymbolListFile, {}));
  EXPECT_TRUE(ReadListFile(SymbolListFile).empty());
}

TEST(AsBuiltForms, DeleteAnswersClearTheirRowsAndPage) {
  // Gives a fresh copy each time, so a page can be compared whole with its untouched state; d
  // itself carries its clearings from step to step.
  auto filled = [] {
    ChartData d;
    for (int s = 0; s < UsedSheets; ++s) {
      d.SpecData(s, 2, 1) = d.SpecData(s, 3, 4) = "spec";
      d.StationData(s, 2, 1) = d.StationData(s, 2, 13) = d.StationData(s, 2, 16) = d.StationData(s, 300, 5) = "st";
    }
    return d;
  };
  ChartData d = filled();
  EXPECT_FALSE(ApplyClearAnswer(d, ClearPage::Specs, "NO", 1, 2, 5));
  EXPECT_EQ(d.Specs, filled().Specs);

  EXPECT_TRUE(ApplyClearAnswer(d, ClearPage::Specs, "SINGLE", 1, 2, 5));
  EXPECT_EQ(d.SpecData(1, 2, 1), "");
  EXPECT_EQ(d.SpecData(1, 3, 4), "spec");
  // Row 0 changes nothing, yet the answer still counts as carried out and returns true.
  EXPECT_TRUE(ApplyClearAnswer(d, ClearPage::Stations, "SINGLE", 1, 0, 5));  // no current row
  EXPECT_EQ(d.Stations, filled().Stations);

  // A form-04 row keeps the columns beyond its four specs.
  ApplyClearAnswer(d, ClearPage::Stations, "SINGLE", 3, 2, 4);
  EXPECT_EQ(d.StationData(3, 2, 13), "");
  EXPECT_EQ(d.StationData(3, 2, 16), "st");

  // ALL disregards the current row, 1 here, and empties the whole page of sheet 4 only.
  ApplyClearAnswer(d, ClearPage::Stations, "ALL", 4, 1, 5);
  EXPECT_EQ(d.StationData(4, 300, 5), "");
  EXPECT_EQ(d.StationData(5, 300, 5), "st");

  ApplyClearAnswer(d, ClearPage::Specs, "ALLSHEET", 0, 1, 5);
  for (int s = 0; s < UsedSheets; ++s) {
    EXPECT_EQ(d.SpecData(s, 3, 4), "");
    // Sheets 3 and 4 lost this row to the SINGLE and ALL answers above.
    EXPECT_EQ(d.StationData(s, 2, 1), s == 3 || s == 4 ? "" : "st");  // stations stay
  }
}

TEST(AsBuiltLists, NameListsOpenOnTheirItemsAndReportAFailedWrite) {
  TestEnv env;
  AppPath = env.appPath().toStdString();
  NameLists lists;
  lists.Symbols = {"w", "B", "a"};
  lists.SpecNames = {"幅"};
  lists.Units = {"mm", "m", "cm"};
  ASSERT_TRUE(SaveNameLists(lists));
  platform::SaveSetting("Dekigata", "lstUnit", "2");
  NameLists back = LoadNameLists();
  // Sorted without regard to case; plain byte order would put "B" before "a".
  EXPECT_EQ(back.Symbols, (std::vector<std::string>{"a", "B", "w"}));
  EXPECT_EQ(back.SymbolIndex, 0);
  EXPECT_EQ(back.SpecNameIndex, 0);
  // The saved index counts from 0, so 2 is the last of the three units and 3 is already out of
  // range.
  EXPECT_EQ(back.UnitIndex, 2);
  platform::SaveSetting("Dekigata", "lstUnit", "3");  // beyond the list: none chosen
  EXPECT_EQ(LoadNameLists().UnitIndex, -1);

  // A folder in the way of the design-value names file.
  QFile::remove(env.file("Temp/Specname.txt"));
  QDir(env.root()).mkpath("Temp/Specname.txt");
  // The box is scripted before the save that raises it, and AllSeen then proves it was shown.
  env.boxes->Expect("ﾌｧｲﾙ[" + env.appPath() + "temp\\Specname.txt]を保存できませんでした。");
  EXPECT_FALSE(SaveNameLists(lists));
  EXPECT_TRUE(env.boxes->AllSeen());
}
}  // namespace Tessaly
