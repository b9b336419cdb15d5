// The launcher on a private program folder with the generated pictures:
// the still copy it builds, which player each control starts, the window
// hidden while a real stub player runs, the installer, and the single copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QProcess>
#include <QTimer>

#include "common/app_path.h"
#include "common/cp932.h"
#include "platform/process.h"
#include "platform/single_instance.h"
#include "test_env.h"
#include "vazara/edition_ladder.h"
#include "vazara/frm_main.h"
#include "vazara/tutorial_players.h"

namespace Vazara {
namespace {

// AppPath and the process service are global, so a test's folder and recorder must be taken out
// again before the next test runs.
class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    AppPath = env.appPath().toStdString();
    env.copyGeneratedSupport();
  }
  void TearDown() override {
    // Without this a recorder installed by Recording would stay in place, and the test with the
    // real stub player would start nothing.
    platform::SetProcessService(nullptr);
    EXPECT_TRUE(env.boxes->failures.empty()) << env.boxes->failures.front().toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    AppPath.clear();
  }
  // An executable in the Guidance folder running the script.
  void Player(const QString& name, const QString& script = "exit 0\n") {
    // The file has no .exe ending although PlayerFileName answers with one; the launcher is
    // expected to start it under the bare name.
    env.writeFile("Guidance/" + name, ("#!/bin/sh\n" + script).toUtf8());
    // The script can be started as a program only with the execute permission set.
    QFile(env.file("Guidance/" + name)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  std::shared_ptr<platform::RecordingProcesses> Recording() {
    // While this service is set no process is started; each request is noted in waited. The test
    // shares ownership so that it can read the notes.
    auto processes = std::make_shared<platform::RecordingProcesses>();
    platform::SetProcessService(processes);
    return processes;
  }

  TestEnv env;
};

TEST_F(Launcher, StillCopyOfTheEditorsWindow) {
  // Saved before Form_Load, which turns 3 into A3 and 5 into 1/100.
  platform::SaveSetting("Scale", "PaperSize", "3");
  platform::SaveSetting("Scale", "Scale", "5");
  env.writeFile("Templates/Layer.txt", QByteArray::fromStdString(cp932::FromUtf8("外形線\r\n寸法線\r\n")));
  Player("GU_T001");
  frmMain w;
  w.Form_Load();

  EXPECT_EQ(w.windowTitle(), "Tessaly");
  EXPECT_EQ(EditionName, "Tessaly");
  EXPECT_EQ(w.cmbPaperSize->currentText(), "A3");
  EXPECT_EQ(w.cmbScale->currentText(), "1/100");
  ASSERT_EQ(w.cmbLayer->count(), 2);
  EXPECT_EQ(w.cmbLayer->currentText(), "外形線");
  EXPECT_EQ(w.ImgCmbColor->ItemCount(), 15);
  EXPECT_EQ(w.ImgCmbColor->Text(), "白/黒");
  EXPECT_EQ(w.ImgCmbLtype->ItemCount(), 5);
  EXPECT_EQ(w.ImgCmbLwith->ItemText(3), "③");
  EXPECT_FALSE(w.ImgCmbColor->itemIcon(0).isNull()) << "the colour pictures of Support";

  // Only the installed panel player's button is enabled; the mouse lesson always is.
  EXPECT_TRUE(w.cmdBtn[0]->isEnabled());
  EXPECT_TRUE(w.cmdBtn[1]->isEnabled());
  // Their players are not in the Guidance folder.
  for (int i = 2; i <= 6; ++i) EXPECT_FALSE(w.cmdBtn[i]->isEnabled()) << i;

  // The editor's captions and pictures.
  ASSERT_NE(w.MenuItem("mnuFileExit"), nullptr);
  EXPECT_EQ(w.MenuItem("mnuFileExit")->text(), "終了(&X)");
  // The opening bracket is full width and the closing one is not, and the comparison depends on
  // both.
  EXPECT_EQ(w.MenuItem("mnuDrawCircle")->text(), "円（&C)");
  EXPECT_FALSE(w.MenuItem("mnuInsFile")->isEnabled());
  EXPECT_EQ(w.tbToolBar->Key(1), "新規作成");
  QStringList shown;
  for (int pos = 1; pos <= w.tbToolBar->Count(); ++pos) {
    QAction* a = w.tbToolBar->Action(pos);
    // Separators and hidden buttons take up positions too, so pos counts them while the list keeps
    // only what can be seen.
    if (a->isSeparator() || !a->isVisible()) continue;
    shown << w.tbToolBar->Key(pos);
    EXPECT_FALSE(a->icon().isNull()) << w.tbToolBar->Key(pos).toStdString();
  }
  EXPECT_EQ(shown, QStringList({"新規作成", "開く", "上書き保存", "ｵﾌﾞｼﾞｪｸﾄを送る", "印刷", "ｺﾋﾟｰ", "ヘロン展開図",
                                "出来形管理図", "構造物数量計算", "画面移動", "範囲拡大", "拡大", "縮小", "中心点",
                                "図面全体表示", "図形全体表示", "前画面表示", "図形描画", "すべてのﾚｲﾔを表示",
                                "現在のﾚｲﾔ以外を非表示", "選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示",
                                "選択したﾃﾞｰﾀのﾚｲﾔを非表示", "操作説明", "ﾍﾙﾌﾟ"}));
  // Key and tooltip use different words for this button, so it has to be looked up by its key.
  EXPECT_EQ(w.tbToolBar->ToolTip(w.tbToolBar->IndexOfKey("選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示")),
            "選択したｵﾌﾞｼﾞｪｸﾄのﾚｲﾔ以外を非表示");
  EXPECT_EQ(w.ToolbarLeft->Count(), 11);
  EXPECT_EQ(w.ToolbarRight->Count(), 8);
  EXPECT_EQ(w.cmdCross->toolTip(), "直交モード ");
}

TEST_F(Launcher, EachControlStartsItsPlayerWithTheWindowHidden) {
  // The scripts do not run under the recorder, but the files must exist: a control whose player is
  // missing starts nothing, as the mnuFileNew case shows.
  for (const char* name : {"GU_F011", "GU_V009", "GU_D011", "GU_M002", "GU_TB02", "GU_TB05", "GU_TB10", "GU_T011",
                           "GU_MUS", "GU_H002"})
    Player(name);
  auto processes = Recording();
  frmMain w;
  // GU_F011 is installed, so the only thing lacking at this point is Form_Load.
  w.RunGuide("F", 11);
  EXPECT_TRUE(processes->waited.empty()) << "not ready before the load";
  w.Form_Load();
  // A window that was never shown counts as hidden, so without this the hidden check below would
  // prove nothing.
  w.showMaximized();
  std::vector<bool> hiddenMeanwhile;
  // Called during the wait for the player, the one moment at which the window has to be out of
  // sight.
  processes->onWait = [&](const platform::RecordingProcesses::Started&) { hiddenMeanwhile.push_back(w.isHidden()); };

  auto focus = [](QWidget* combo, Qt::FocusReason why) {
    QFocusEvent in(QEvent::FocusIn, why);
    QApplication::sendEvent(combo, &in);
    // Gives a start that was queued by the focus event the chance to run before the checks.
    QCoreApplication::processEvents();
  };
  // The window is activated again when a player ends. If focus given back for that reason counted,
  // a combo would start its lesson once more, so that case expects no player.
  const struct {
    const char* name;
    std::function<void()> trigger;
    const char* player;  // nullptr: nothing starts
  } cases[] = {
      {"終了 starts its lesson, not an end", [&] { w.MenuItem("mnuFileExit")->trigger(); }, "GU_F011"},
      {"top toolbar by key", [&] { w.tbToolBar->Click(w.tbToolBar->IndexOfKey("前画面表示")); }, "GU_V009"},
      {"left toolbar", [&] { w.ToolbarLeft->Click(11); }, "GU_D011"},
      {"right toolbar", [&] { w.ToolbarRight->Click(2); }, "GU_M002"},
      {"scale combo gets the focus", [&] { focus(w.cmbScale, Qt::TabFocusReason); }, "GU_TB02"},
      {"colour combo gets the focus", [&] { focus(w.ImgCmbColor, Qt::MouseFocusReason); }, "GU_TB05"},
      {"focus given back on activation", [&] { focus(w.cmbScale, Qt::ActiveWindowFocusReason); }, nullptr},
      {"ortho button", [&] { w.cmdCross->click(); }, "GU_TB10"},
      {"detailed development lesson", [&] { w.cmdBtn[2]->click(); }, "GU_T011"},
      {"mouse lesson", [&] { w.cmdBtn[0]->click(); }, "GU_MUS"},
      {"help menu's lesson", [&] { w.MenuItem("mnuHelpVazaraance")->trigger(); }, "GU_H002"},
      {"player not installed", [&] { w.MenuItem("mnuFileNew")->trigger(); }, nullptr},
      {"about does nothing", [&] { w.MenuItem("mnuHelpAbout")->trigger(); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Window and recorder serve all cases in turn, so the notes of the previous case are dropped
    // first.
    processes->waited.clear();
    hiddenMeanwhile.clear();
    c.trigger();
    if (!c.player) {
      EXPECT_TRUE(processes->waited.empty());
      continue;
    }
    ASSERT_EQ(processes->waited.size(), 1u);
    EXPECT_EQ(processes->waited[0].program, env.file(QString("Guidance/") + c.player));
    EXPECT_TRUE(processes->waited[0].arguments.isEmpty());
    EXPECT_EQ(processes->waited[0].show, platform::WindowShow::Maximized);
    // Exactly one entry: a single wait, with the window hidden during it.
    EXPECT_EQ(hiddenMeanwhile, std::vector<bool>{true});
    EXPECT_TRUE(w.isVisible()) << "back when the player has ended";
    EXPECT_EQ(w.focusWidget(), w.cmdExit) << "the focus does not return to the control";
  }
}

TEST_F(Launcher, WindowStaysHiddenUntilTheStubPlayerEnds) {
  // Three marker files make the handshake: the stub writes started, the test answers with release,
  // and the stub writes ended as its last act.
  const QString started = env.file("Temp/started"), release = env.file("Temp/release"), ended = env.file("Temp/ended");
  // The stub waits for the test's release, and gives up after ten seconds.
  Player("GU_T001", QString(": > '%1'\ni=0\nwhile [ ! -e '%2' ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done\n"
                            ": > '%3'\n")
                        .arg(started, release, ended));
  // No recorder is installed here, so the click below starts the script as a real process.
  frmMain w;
  w.Form_Load();
  w.showMaximized();
  bool sawStart = false, hiddenWhileRunning = false;
  QTimer watch;
  // This runs while the click below is still waiting, so the wait has to keep the event loop
  // turning. If it did not, release would not be written, the stub would run out its 500 rounds of
  // 0.02 seconds, and sawStart would stay false.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (sawStart || !QFile::exists(started)) return;
    sawStart = true;
    // Read before release is written, because the stub may end right after that and bring the
    // window back.
    hiddenWhileRunning = w.isHidden();
    env.writeFile("Temp/release", "");
  });
  watch.start(10);
  w.cmdBtn[1]->click();
  EXPECT_TRUE(sawStart);
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_TRUE(QFile::exists(ended)) << "the click returns only once the player has ended";
  EXPECT_TRUE(w.isVisible());
}

TEST_F(Launcher, InstallerRunsInANormalWindowOrIsReportedMissing) {
  auto processes = Recording();
  frmMain w;
  w.Form_Load();
  // No installer is in the Guidance folder yet, so the first click has to end in this box.
  env.boxes->Expect("セットアップに必要なファイルが見つかりません。", platform::mb::OK, "Tessaly");
  w.cmdInst->click();
  EXPECT_TRUE(processes->waited.empty());
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style, platform::mb::OKOnly | platform::mb::SetForeground);

  // The window is not loaded again, so the second click succeeds only if the file is looked up at
  // the time of the click.
  Player("flashplayer9r115_winax");
  w.cmdInst->click();
  ASSERT_EQ(processes->waited.size(), 1u);
  EXPECT_EQ(processes->waited[0].program, env.file("Guidance/flashplayer9r115_winax"));
  EXPECT_EQ(processes->waited[0].show, platform::WindowShow::Normal);
}

TEST(TutorialPlayers, FileNameByCodeAndNumber) {
  // Single letters pad the number to three digits and TB to two; 1234 is longer and stays whole.
  // MUS drops the number, and an unknown, lower-case or empty code gives an empty name.
  const struct {
    const char* code;
    int number;
    const char* file;
  } cases[] = {
      {"D", 4, "GU_D004.exe"},    {"F", 11, "GU_F011.exe"},  {"T", 33, "GU_T033.exe"},  {"H", 1234, "GU_H1234.exe"},
      {"TB", 5, "GU_TB05.exe"},   {"TB", 10, "GU_TB10.exe"}, {"MUS", 7, "GU_MUS.exe"},  {"I", 1, "GU_I001.exe"},
      {"X", 1, ""},               {"tb", 1, ""},             {"", 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Vazara::PlayerFileName(c.code, c.number), c.file) << c.code << c.number;
}

TEST(EditionLadder, TheLastTitlePicturePresentWins) {
  // The order within pictures does not matter: Title_Tessaly.jpg is listed first and still wins
  // over TitlePravik.jpg. With no picture at all the name is QuendraCAD.
  const struct {
    std::vector<const char*> pictures;
    const char* name;
    const char* icon;
  } cases[] = {
      {{}, "QuendraCAD", "Support\\Logo16.ico"},
      {{"TitleSorrin.jpg"}, "Sorrin", ""},
      {{"TitleSorrin.jpg", "Title.jpg"}, "QuendraCAD", "Support\\Logo16.ico"},
      {{"Title_Tessaly.jpg", "TitlePravik.jpg"}, "Tessaly", "Support\\Tessaly_16.ico"},
      {{"TITLEKZ.JPG"}, "ZU-VIZ", "Support\\KZcad32.ico"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that pictures of an earlier one cannot win.
    TestEnv env;
    // The content is no real picture, so the choice can rest only on the file being there.
    for (const char* p : c.pictures) env.writeFile(QString("Support/") + p, "jpeg");
    const Vazara::EditionChoice e = Vazara::ChooseEdition(env.appPath());
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.icon, c.icon);
  }
}

TEST(SingleCopy, ASecondStartEndsAtOnce) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The child processes then need no display.
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  auto start = [&](QProcess& p) {
    p.setProcessEnvironment(environment);
    p.start(QUENDRA_VAZARA, {});
    return p.waitForStarted();
  };
  // Without a running copy the program stays up.
  {
    QProcess first;
    ASSERT_TRUE(start(first));
    // False means the time ran out: after 800 ms the program is still running.
    EXPECT_FALSE(first.waitForFinished(800));
    first.kill();
    // Waits until the process is really gone, so that it no longer counts as a running copy when
    // the test asks below.
    first.waitForFinished();
  }
  // This test plays the running copy.
  ASSERT_FALSE(platform::AnotherInstanceRunning("Vazara"));
  QProcess second;
  ASSERT_TRUE(start(second));
  EXPECT_TRUE(second.waitForFinished(5000));
  // The second copy has to end by itself with code 0; a crash would also satisfy the wait above.
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  // Gives up the place of the running copy, which this test process has held since its question
  // above.
  platform::ReleaseInstanceLock("Vazara");
}

}  // namespace
}  // namespace Vazara
