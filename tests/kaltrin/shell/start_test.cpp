// Kaltrin's start gate, its main window and the item the editor links to,
// and the hand-back that sets it.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "common/path_util.h"
#include "kaltrin/shell/frm_help.h"
#include "kaltrin/shell/hand_back.h"
#include "kaltrin/shell/kaltrin_start.h"
#include "kaltrin_test_fixture.h"
#include "platform/help.h"
#include "platform/link.h"
#include "spreadsheet/application.h"
#include "platform/toolbar_control.h"

namespace Kaltrin {
namespace {

// Starts Kaltrin the way the editor does and listens on the link the editor would hold.
// StartAndLink sets the AppRun setting, runs Main, cancels the selection and waits for the first
// value of txtDDE, so later tests can count on one value already being in heard. Closing the main
// window or handing a sheet back then changes that item, and the order of the values in heard
// shows what the editor learns. Tests that need only the window build frmMain themselves and skip
// the start gate.
class StartTest : public KaltrinTest {
 protected:
  // Started by the editor, the selection cancelled, the editor's link made.
  void StartAndLink() {
    platform::SaveSetting("Settings", "AppRun", "Kaltrin");
    ASSERT_TRUE(Module1::Main());
    SelectForm->cmdCancel->click();
    link = platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE", [this](const QString& v) { heard << v; });
    ASSERT_TRUE(link);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 3000));
  }
  QStringList heard;
  // Declared after heard and so destroyed before it, since its callback appends to that list.
  std::unique_ptr<platform::LinkClient> link;
};

TEST_F(StartTest, GateEndsSilentlyUnlessTheEditorAnnouncedTheStart) {
  // The comparison is exact: kaltrin with a small k is refused like an empty value or another
  // program's name.
  for (const char* run : {"", "kaltrin", "Tessaly"}) {
    platform::SaveSetting("Settings", "AppRun", run);
    EXPECT_FALSE(Module1::Main()) << run;
    // The announcement is used up even when the start is refused, so it cannot serve for a later
    // one.
    EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "");
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(Module1::AppTitle, "構造物数量計算");
  }
}

TEST_F(StartTest, StartShowsTheMainWindowThenTheSelection) {
  platform::SaveSetting("Settings", "AppRun", "Kaltrin");
  ASSERT_TRUE(Module1::Main());
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "");
  ASSERT_TRUE(MainForm);
  EXPECT_EQ(MainForm->windowTitle(), "構造物数量計算");
  EXPECT_EQ(platform::GetSetting("Dialog", "AppCaption"), "構造物数量計算");
  EXPECT_EQ(Module1::HelpFile, env.appPath() + "Kaltrin.hlp");
  EXPECT_EQ(MainForm->cmbZoom->count(), 9);
  EXPECT_EQ(MainForm->cmbZoom->currentText(), "100%");
  // The entry 100% stands for a factor of 0.9, not 1, which leaves a margin round the drawing.
  EXPECT_DOUBLE_EQ(Module1::ZoomFactor, 0.9);
  EXPECT_TRUE(MainForm->mnuFileOpen->isEnabled());
  EXPECT_FALSE(MainForm->mnuFileSave->isEnabled());
  EXPECT_EQ(MainForm->tbToolBar->Count(), 16);
  EXPECT_FALSE(MainForm->tbToolBar->Action(10)->isVisible());
  EXPECT_FALSE(MainForm->tbToolBar->ButtonEnabled(14));
  ASSERT_TRUE(SelectForm);
  EXPECT_EQ(Module1::ActiveFormName, "frmSelect");
  SelectForm->cmdCancel->click();
  // Lets the closing of the selection finish before its results are read.
  QApplication::processEvents();
  EXPECT_EQ(Module1::ActiveFormName, "");
  EXPECT_EQ(Module1::OpenFlag, "CANCEL");
}

TEST_F(StartTest, WorkbooksGoUnderTheProgramFoldersTempAndBoxesHaveItsTitle) {
  platform::SaveSetting("Settings", "AppRun", "Kaltrin");
  ASSERT_TRUE(Module1::Main());
  SelectForm->cmdCancel->click();
  EXPECT_EQ(spreadsheet::OutputFolder(), env.appPath().toStdString() + "Temp");
  EXPECT_EQ(platform::DefaultMessageTitle(), "構造物数量計算");
  // The folder is set for the whole process; emptied so that later tests do not inherit it.
  spreadsheet::SetOutputFolder("");
}

TEST_F(StartTest, TheToolbarShowsThePicturesItsImageKeysName) {
  QDir(env.root()).mkpath("Support/Toolbar");
  QImage picture(24, 24, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  // The toolbar loads its pictures when the window is built, so the file has to be there before
  // frmMain is created.
  ASSERT_TRUE(picture.save(env.file("Support/Toolbar/Align Left.png")));
  MainForm = new frmMain;
  EXPECT_FALSE(MainForm->tbToolBar->Action(14)->icon().isNull());
  EXPECT_TRUE(MainForm->tbToolBar->Action(1)->icon().isNull()) << "no Open.png installed";
}

TEST_F(StartTest, TopicSearchOpensTheHelpIndexAndContentsItsContents) {
  auto help = std::make_shared<platform::RecordingHelp>();
  platform::SetHelpService(help);
  // Main sets this on a normal start; here it does not run.
  Module1::HelpFile = env.appPath() + "Kaltrin.hlp";
  MainForm = new frmMain;
  MainForm->mnuHelpSearchForHelpOn->trigger();
  MainForm->mnuHelpContents->trigger();
  // Takes the recorder out of the process-wide setting; the local pointer keeps its lists for the
  // checks.
  platform::SetHelpService(nullptr);
  EXPECT_EQ(help->indexes, std::vector<QString>{env.appPath() + "Kaltrin.hlp"});
  EXPECT_EQ(help->contents, std::vector<QString>{env.appPath() + "Kaltrin.hlp"});
}

TEST_F(StartTest, EditorSeesTheItemOnLinkingAndNoLinkOnClosing) {
  StartAndLink();
  MainForm->txtDDE->setText("DDE Link");
  MainForm->close();
  // The second value is the hand-back itself. Closing must not replace it with NO Link, or the
  // editor would miss the sheet.
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 3000));
  EXPECT_EQ(heard, (QStringList{"txtDDE", "DDE Link"})) << "a hand-back keeps its value on closing";
  EXPECT_EQ(platform::GetSetting("Dialog", "AppCaption"), "");
}

TEST_F(StartTest, ClosingWithoutHandBackSaysNoLink) {
  StartAndLink();
  EXPECT_EQ(heard.value(0), "txtDDE");
  // The item still holds its initial text, so the editor is told that nothing will come.
  MainForm->mnuFileExit->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 3000));
  EXPECT_EQ(heard.value(1), "NO Link");
}

TEST_F(StartTest, TheRunEndsWithTheMainWindowAndItsHelpWindowGoesWithIt) {
  StartAndLink();
  // A QPointer turns null when the window is deleted, so the check below accepts a window that is
  // either gone or merely hidden.
  QPointer<frmHelp> help = new frmHelp;
  help->show();
  QWidget page;  // the help page's window
  page.show();
  MainForm->txtDDE->setText("DDE Link");
  MainForm->close();
  // Carries out deletions that closing has only posted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!help || !help->isVisible());
  EXPECT_FALSE(page.isVisible());
  // Once the run is over the item no longer offers the sheet.
  MainForm->EndRun();
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }, 3000));
  // NO Link comes from EndRun and not from closing, so the hand-back stays readable until the run
  // is over.
  EXPECT_EQ(heard, (QStringList{"txtDDE", "DDE Link", "NO Link"}));
}

TEST_F(StartTest, SecondCopyBringsTheRunningWindowForward) {
  StartAndLink();
  QWidget other;
  other.setWindowTitle("other");
  other.show();
  // Takes the focus away from the main window; otherwise the final check would hold without
  // anything having been done.
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  platform::SaveSetting("Settings", "AppRun", "Kaltrin");
  // The start took this lock, so it is given up first or the lock below could not be had.
  platform::ReleaseInstanceLock("Kaltrin");
  // The running copy holds the lock from another process's point of view.
  QLockFile held(platform::InstanceLockPath("Kaltrin"));
  // Waiting time 0: the lock must be free at once. Main then finds it taken and acts as the second
  // copy.
  ASSERT_TRUE(held.tryLock(0));
  EXPECT_FALSE(Module1::Main());
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "");
  EXPECT_TRUE(QTest::qWaitFor([] { return MainForm->isActiveWindow(); }, 3000));
}

// A sheet of one name row and a figure of one line.
void SmallSheet(Kaltrin::FigureExchange& figure, Kaltrin::ListTable& table) {
  Kaltrin::FigureRecord line;
  line.Mode = Kaltrin::FigureMode::Line;
  line.Numbers = {0, 0, 10, 10};
  figure.Shape.Records = {line};
  table.StructureName = "側溝";
  table.Rows.assign(18, Kaltrin::NameRecord{});
}

TEST_F(StartTest, HandBackWritesBothFilesSavesThenSaysDdeLinkAndCloses) {
  StartAndLink();
  // Handing back needs this template in place before it writes anything.
  env.writeFile("Templates/数量計算書.kzc", "KZCAD");
  Kaltrin::FigureExchange figure;
  Kaltrin::ListTable table;
  SmallSheet(figure, table);
  int saved = 0;
  EXPECT_TRUE(SendSheetToEditor(figure, table, [&] {
    // The files are complete before the save and the value that follows.
    EXPECT_TRUE(pathutil::FileExists(env.file("Temp/構造物図形.kzc").toStdString()));
    EXPECT_TRUE(pathutil::FileExists(env.file("Temp/一覧表.txt").toStdString()));
    // Only the value from linking has arrived so far; DDE Link must not reach the editor before
    // the sheet is saved.
    EXPECT_EQ(heard.size(), 1);
    ++saved;
  }));
  EXPECT_EQ(saved, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 3000));
  EXPECT_EQ(heard.value(1), "DDE Link");
  EXPECT_FALSE(MainForm->isVisible());
}

TEST_F(StartTest, HandBackWithoutTheTemplateWritesNothingAndSaysNoLink) {
  StartAndLink();
  Kaltrin::FigureExchange figure;
  Kaltrin::ListTable table;
  SmallSheet(figure, table);
  // The message, a line break, then the full path that was looked for.
  env.boxes->Expect(QString::fromUtf8(Kaltrin::TemplateMissingText) + "\r\n" + env.appPath() + "Templates\\数量計算書.kzc",
                    platform::mb::OK, "ｴｸｾﾙ出力");
  int saved = 0;
  EXPECT_FALSE(SendSheetToEditor(figure, table, [&] { ++saved; }));
  // The save is skipped along with the files, so a failed hand-back leaves the stored sheet as it
  // was.
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 3000));
  EXPECT_EQ(heard.value(1), "NO Link");
  EXPECT_FALSE(pathutil::FileExists(env.file("Temp/構造物図形.kzc").toStdString()));
  EXPECT_FALSE(pathutil::FileExists(env.file("Temp/一覧表.txt").toStdString()));
}

}  // namespace
}  // namespace Kaltrin
