// The pick lists in List\: the file form, name lists that vanish when
// emptied, material lists merged by name, and names that cannot be files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/app_path.h"
#include "kaltrin/store/pick_lists.h"
#include "test_env.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;
using Items = std::vector<std::string>;

// Gives each test its own TestEnv folder and points the global AppPath at it, so the list
// functions work there. The tests seed raw files through env, call the store, then compare decoded
// lists or the bytes on disk. Bytes answers "<missing>" for a file it cannot open, which keeps an
// absent file apart from an empty one.
class PickLists : public ::testing::Test {
 protected:
  void SetUp() override { AppPath = env.appPath().toStdString(); }
  QByteArray Bytes(const QString& relative) {
    QFile f(env.file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  TestEnv env;
};

TEST_F(PickLists, FilesAreCp932LinesEndedByCrLf) {
  ASSERT_TRUE(WritePickList(UnitListPath(), {"m3", "本", ""}));
  // 本 is 96 7B in CP932. The empty third item still gets its own CR LF, so three items read back
  // as three.
  EXPECT_EQ(Bytes("List/Unit.lst"), QByteArray("m3\r\n\x96\x7b\r\n\r\n"));
  EXPECT_EQ(LoadUnitList(), (Items{"m3", "本", ""}));

  env.writeFile("List/Name3.lst", "a\nb\r\nc");  // lone line feeds and a last line without an end
  env.writeFile("List/Name20.lst", "L\r\n");
  const NameLists names = LoadNameLists();
  // The index is the file's number less one: Name3.lst is names[2], Name20.lst is names[19].
  EXPECT_EQ(names[2], (Items{"a", "b", "c"}));
  EXPECT_EQ(names[19], (Items{"L"}));
  EXPECT_TRUE(names[0].empty());
  EXPECT_TRUE(ReadPickList(AppPath + "List\\Missing.lst").empty());
}

TEST_F(PickLists, AnEmptiedNameListLeavesNoFileAnEmptiedUnitListStays) {
  env.writeFile("List/Name1.lst", "old\r\n");
  env.writeFile("List/Name2.lst", "old\r\n");
  env.writeFile("List/Unit.lst", "m\r\n");
  NameLists lists;
  lists[1] = {"側壁", "底版"};
  // lists[0] is empty, so the old Name1.lst goes; lists[1] replaces what Name2.lst held.
  SaveNameLists(lists);
  SaveUnitList({});
  EXPECT_FALSE(QFile::exists(env.file("List/Name1.lst")));
  EXPECT_EQ(LoadNameLists()[1], (Items{"側壁", "底版"}));
  EXPECT_EQ(Bytes("List/Unit.lst"), QByteArray("m\r\n"));
}

TEST_F(PickLists, RowsOfOneNameShareOneMaterialFile) {
  env.writeFile("List/コンクリート.lst", "stale\r\n");
  env.writeFile("List/型枠.lst", "kept\r\n");
  const std::vector<MaterialRow> rows = {
      {true, "コンクリート", {"18-8-40", "21-8-25"}},
      {false, "型枠", {}},                         // hidden: its file stays
      {true, "コンクリート", {"21-8-25", "24-8-20", "24-8-20"}},
      {true, "鉄筋", {}},                           // first of its name: an empty file
      {true, "鉄筋", {"D13"}},
      {true, "Sand", {"fine"}},
      {true, "SAND", {"fine", "coarse"}},           // the same file on a folder without case
      {true, "", {"x"}},
  };
  SaveMaterialLists(rows);
  // 21-8-25 of the third row is dropped because the first row brought it, but 24-8-20 stays twice:
  // items are compared with those of earlier rows, not within their own row.
  EXPECT_EQ(LoadMaterialList("コンクリート"), (Items{"18-8-40", "21-8-25", "24-8-20", "24-8-20"}));
  EXPECT_EQ(Bytes("List/型枠.lst"), QByteArray("kept\r\n"));
  EXPECT_EQ(LoadMaterialList("鉄筋"), (Items{"D13"}));
  EXPECT_EQ(LoadMaterialList("Sand"), (Items{"fine", "coarse"}));
  // コンクリート, 型枠, 鉄筋 and Sand make four files; SAND joined Sand and the row without a name wrote
  // none.
  EXPECT_EQ(QDir(env.file("List")).entryList(QDir::Files).size(), 4);
}

TEST_F(PickLists, NamesThatCannotBeFilesInTheListFolderAreRefused) {
  env.writeFile("secret.lst", "outside\r\n");
  const char* refused[] = {"", ".", "..", "../secret", "..\\secret", "a/b", "a\\b", "a..b", "c:x",
                           "a*", "a?", "\"q\"", "<a>", "a|b", "tab\there", "/etc/passwd"};
  for (const char* name : refused) {
    EXPECT_FALSE(MaterialListPath(name)) << name;
    EXPECT_TRUE(LoadMaterialList(name).empty()) << name;
    SaveMaterialLists({{true, name, {"written"}}});
  }
  EXPECT_EQ(Bytes("secret.lst"), QByteArray("outside\r\n"));
  EXPECT_TRUE(QDir(env.file("List")).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(QDir(env.root()).entryList(QDir::Files), QStringList{"secret.lst"});
  // Full-width letters, a space and a single dot are allowed.
  EXPECT_TRUE(MaterialListPath("Ｖ型側溝 300.5"));
}

}  // namespace
}  // namespace Kaltrin
