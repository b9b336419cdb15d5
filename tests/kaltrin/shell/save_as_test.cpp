// Save As: only into a kind folder, an existing file replaced on Yes only,
// the settings naming the copy, then the sheet writes into it.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "kaltrin/shell/save_as.h"
#include "kaltrin_test_fixture.h"

namespace Kaltrin {
namespace {

// Runs Save As against a main window that has a bare widget as its active sheet and settings that
// name old.dat in the first kind folder as the open file. Answers to the file dialog and the
// message boxes are queued before the command runs, in the order they will be asked for. The tests
// then compare the files on disk, the Dialog settings and the buttons pressed on the sheet. A
// successful save ends with cmdSaveAs being pressed; a refused or failed one must leave the
// settings and the sheet alone.
class SaveAsTest : public KaltrinTest {
 protected:
  void SetUp() override {
    KaltrinTest::SetUp();
    MainForm = new frmMain;
    MainForm->mdiArea->setActiveSubWindow(MainForm->mdiArea->addSubWindow(new QWidget));
    Module1::ActiveFormName = "frmCalculate";
    // The hook is static and captures this test object, so TearDown has to clear it before the
    // object goes.
    frmMain::PressSheetButton = [this](const QString& b) { pressed << b; };
    platform::SaveSetting("Dialog", "PathName", kind(0) + "\\");
    platform::SaveSetting("Dialog", "FileName", "old");
    env.writeFile("drawings/側溝/old.dat", "sheet");
  }
  void TearDown() override {
    frmMain::PressSheetButton = nullptr;
    KaltrinTest::TearDown();
  }
  QStringList pressed;
};

TEST_F(SaveAsTest, OutsideTheKindFoldersIsRefusedAndTheDialogReopens) {
  env.dialogs->Answer(env.file("elsewhere/x.dat"));
  env.boxes->Expect(env.file("elsewhere/") + " このﾌｫﾙﾀﾞには、保存できません。", platform::mb::OK, "名前を付けて保存");
  // An empty answer cancels the second dialog, which ends the loop of asking again.
  env.dialogs->Answer(QString());
  // Qt ignores trigger() on a disabled action, and then no dialog would appear.
  MainForm->mnuFileSaveAs->setEnabled(true);
  MainForm->mnuFileSaveAs->trigger();
  ASSERT_EQ(env.dialogs->requests.size(), 2u);
  EXPECT_EQ(env.dialogs->requests[1].fileName, kind(0) + "\\old.dat");
  EXPECT_TRUE(pressed.isEmpty());
}

TEST_F(SaveAsTest, IntoAKindFolderCopiesAndLetsTheSheetWrite) {
  const QString target = kind(4) + "/a.b.dat";
  env.writeFile("drawings/集水桝/a.b.dat", "other");
  env.dialogs->Answer(target);
  // No leads back to the file dialog, not out of the command, which is why the same target is
  // answered twice.
  env.boxes->Expect(target + " は既に存在します。\n置き換えますか？", platform::mb::No, "名前を付けて保存");
  env.dialogs->Answer(target);
  env.boxes->Expect(target + " は既に存在します。\n置き換えますか？", platform::mb::Yes, "名前を付けて保存");
  mnuFileSaveAs_Click();
  QFile copy(target);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "sheet");
  EXPECT_EQ(platform::GetSetting("Dialog", "Kind"), "4");
  // Only the .dat ending is taken off; the dot inside a.b belongs to the name.
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "a.b");
  EXPECT_EQ(platform::GetSetting("Dialog", "PathName"), kind(4) + "/");
  EXPECT_EQ(pressed, QStringList{"cmdSaveAs"});
}

TEST_F(SaveAsTest, ATypedNameGetsDatAndOntoItselfNothingIsCopied) {
  // "W1.5" names a structure, not a file of kind "5".
  env.dialogs->Answer(kind(2) + "/W1.5");
  mnuFileSaveAs_Click();
  QFile copy(kind(2) + "/W1.5.dat");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), "sheet");
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "W1.5");

  // Keeping the proposed name: the file stays, the sheet saves in place.
  platform::SaveSetting("Dialog", "PathName", kind(0) + "\\");
  platform::SaveSetting("Dialog", "FileName", "old");
  const QString own = kind(0) + "/old.dat";
  env.dialogs->Answer(own);
  env.boxes->Expect(own + " は既に存在します。\n置き換えますか？", platform::mb::Yes, "名前を付けて保存");
  mnuFileSaveAs_Click();
  QFile kept(own);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // Source and target are the same file here, so the contents must survive; the sheet is still
  // told to write, which makes the second cmdSaveAs.
  EXPECT_EQ(kept.readAll(), "sheet");
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "old");
  EXPECT_EQ(pressed, (QStringList{"cmdSaveAs", "cmdSaveAs"}));
}

TEST_F(SaveAsTest, ACopyThatCannotBeMadeLeavesTheTargetAndTheSheet) {
  env.writeFile("drawings/擁壁/t.dat", "target");
  // With the source missing the copy fails only after Yes has been given, the moment at which the
  // old target could be lost.
  QFile::remove(kind(0) + "/old.dat");  // the open file is gone
  const QString target = kind(1) + "/t.dat";
  env.dialogs->Answer(target);
  env.boxes->Expect(target + " は既に存在します。\n置き換えますか？", platform::mb::Yes, "名前を付けて保存");
  env.boxes->Expect("ﾌｧｲﾙ[" + target + "]を保存できませんでした。", platform::mb::OK, "名前を付けて保存");
  mnuFileSaveAs_Click();
  QFile kept(target);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "target");
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "old");
  EXPECT_TRUE(pressed.isEmpty());
  EXPECT_EQ(QDir(kind(1)).entryList(QDir::Files), QStringList{"t.dat"}) << "no copy left beside it";
}

TEST_F(SaveAsTest, KindIsTheLastMatchingFolder) {
  const QString root = env.file("drawings/");
  EXPECT_EQ(KindOfPath(root + "その他/x.dat", root), 5);
  // Upper and lower case of the root do not matter, and a backslash may end the folder name.
  EXPECT_EQ(KindOfPath(root.toUpper() + "側溝\\x.dat", root), 0);
  // The whole folder name has to match, not just its beginning.
  EXPECT_EQ(KindOfPath(root + "側溝x/x.dat", root), -1);
  // Both /d/側溝/ (kind 0) and /d/集水桝/ (kind 4) occur in this path. The higher kind number wins,
  // although 側溝 stands later in the path.
  EXPECT_EQ(KindOfPath("/d/集水桝/d/側溝/x.dat", "/d/"), 4);
}

}  // namespace
}  // namespace Kaltrin
