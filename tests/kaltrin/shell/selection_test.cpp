// The selection window: adding a DXF drawing, opening, renaming with the
// names that are refused, and the help chooser's tutorial wait.
#include <QFile>

#include <cstring>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "common/path_util.h"
#include "dialog_driver.h"
#include "dxf_text.h"
#include "kaltrin/shell/frm_add_file.h"
#include "kaltrin/shell/frm_help.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/store/structure_name.h"
#include "kaltrin_test_fixture.h"
#include "platform/process.h"

namespace Kaltrin {
namespace {

// Drives the selection window by calling its button handlers directly, with kind 4 preselected in
// the settings. Most drawings enter through AddDxf, which writes a small DXF and queues it as the
// file dialog's answer; the result is a .dat file in the kind folder that the tests then open,
// damage or rename. What happened is read from the list, the files on disk, the Dialog settings
// and Module1::OpenFlag. The window reads the kind when it is built, so the setting has to be
// saved first. The base TearDown deletes the window.
class SelectionTest : public KaltrinTest {
 protected:
  void SetUp() override {
    KaltrinTest::SetUp();
    platform::SaveSetting("Dialog", "Kind", "4");
    window = new frmSelect;
  }
  // Adds a DXF picked in the open dialog (no drawing handed over).
  void AddDxf(const QString& name) {
    const QString dxf = env.file(name);
    pathutil::WriteFileAtomic(dxf.toStdString(), DxfWithEntities("0 LINE\n10 0\n20 0\n11 100\n21 50"));
    env.dialogs->Answer(dxf);
    window->cmdAdd_Click();
  }
  frmSelect* window = nullptr;
};

TEST_F(SelectionTest, AKindBeyondAnyNumberOpensTheFirstKind) {
  // Twenty digits exceed even a 64-bit integer, so the conversion fails and the first kind is
  // taken.
  platform::SaveSetting("Dialog", "Kind", "99999999999999999999");
  frmSelect second;
  EXPECT_TRUE(second.optKind[0]->isChecked());
}

TEST_F(SelectionTest, AddedDrawingIsListedSelectedAndOpened) {
  EXPECT_TRUE(window->optKind[4]->isChecked());
  EXPECT_EQ(window->File1->count(), 0);
  EXPECT_FALSE(window->cmdOpoen->isEnabled());
  AddDxf("ab.dxf");
  EXPECT_EQ(env.dialogs->requests.at(0).title, "DXF 形式のファイル読み込み");
  ASSERT_EQ(window->File1->count(), 1);
  EXPECT_EQ(window->File1->currentItem()->text(), "ab.dat");
  EXPECT_EQ(window->lblName->text(), "ab");
  EXPECT_TRUE(window->cmdOpoen->isEnabled());
  const auto fig = Kaltrin::ReadFigure((kind(4) + "/ab.dat").toStdString());
  ASSERT_TRUE(fig);
  EXPECT_EQ(fig->Records.size(), 1u);

  // A file whose sections do not hold is refused and the window stays.
  QFile bad(kind(4) + "/ab.dat");
  // Reads the intact file before it is overwritten, so that it can be put back for the opening
  // that succeeds.
  const QByteArray good = [&] { bad.open(QIODevice::ReadOnly); return bad.readAll(); }();
  bad.close();
  // The first 100 bytes alone, so the sections behind them are missing.
  env.writeFile("drawings/集水桝/ab.dat", good.left(100));
  // Module1::Main does not run in these tests, so the title expected on the box is set by hand.
  Module1::AppTitle = "構造物数量計算";
  env.boxes->Expect("このデータは読み込むことができません。", platform::mb::OK, "構造物数量計算");
  window->cmdOpoen_Click();
  EXPECT_EQ(Module1::OpenFlag, "");
  // The selection is still the active form after the refusal; only a successful opening clears the
  // name.
  EXPECT_EQ(Module1::ActiveFormName, "frmSelect");
  env.writeFile("drawings/集水桝/ab.dat", good);

  window->cmdOpoen_Click();
  EXPECT_EQ(Module1::OpenFlag, "OPEN");
  EXPECT_EQ(Module1::ActiveFormName, "");
  // The folder is stored with a backslash at its end, the form in which Save As finds it again.
  EXPECT_EQ(platform::GetSetting("Dialog", "PathName"), env.file("drawings/") + "集水桝\\");
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "ab");
  EXPECT_EQ(platform::GetSetting("Dialog", "Kind"), "4");
  // The row of the opened file in the list, counted from 0.
  EXPECT_EQ(platform::GetSetting("Dialog", "lstIdx"), "0");
}

TEST_F(SelectionTest, ADamagedFigureIsRefusedAndTheFileLeftAlone) {
  AddDxf("ab.dxf");
  QFile file(kind(4) + "/ab.dat");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  const float count = 5;  // one record on disk
  // FigureSectionPos counts from 1, hence the -1 for an offset into the array. The record count
  // lies 32 bytes further on as a 4-byte float, so it is overwritten as a float and not as an
  // integer.
  std::memcpy(bytes.data() + Kaltrin::FigureSectionPos - 1 + 32, &count, 4);
  // Cut from the bytes already changed, so this case has the count of 5 and also lacks its last
  // ten bytes.
  QByteArray cut = bytes.left(bytes.size() - 10);
  for (const QByteArray& damaged : {bytes, cut}) {
    env.writeFile("drawings/集水桝/ab.dat", damaged);
    Module1::AppTitle = "構造物数量計算";
    env.boxes->Expect("このデータは読み込むことができません。", platform::mb::OK, "構造物数量計算");
    window->cmdOpoen_Click();
    EXPECT_EQ(Module1::OpenFlag, "");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Opening must not repair or rewrite what it cannot read.
    EXPECT_EQ(file.readAll(), damaged);
    file.close();
  }
}

TEST_F(SelectionTest, NamesWithADecimalDotAreShownAndOpenedWhole) {
  AddDxf("W1.5.dxf");
  EXPECT_EQ(window->File1->currentItem()->text(), "W1.5.dat");
  EXPECT_EQ(window->lblName->text(), "W1.5");
  window->ReName_Click();
  // Typed without an ending: the dot between 0 and 3 must not be taken for the start of one.
  window->txtName->setText("側溝W0.3");
  window->txtName_Key(true);
  ASSERT_TRUE(QFile::exists(kind(4) + "/側溝W0.3.dat"));
  window->File1->setCurrentRow(0);
  EXPECT_EQ(window->lblName->text(), "側溝W0.3");
  window->cmdOpoen_Click();
  EXPECT_EQ(Module1::OpenFlag, "OPEN");
  EXPECT_EQ(platform::GetSetting("Dialog", "FileName"), "側溝W0.3");

  // A .dat ending goes first. After that a dot stays only between two digits, as in W1.5;
  // otherwise the name ends before it, so a.b gives a, 1. gives 1 and .5 gives nothing.
  const std::pair<const char*, const char*> names[] = {
      {"W1.5", "W1.5"}, {"H1.5.dat", "H1.5"}, {"cd.dat", "cd"}, {"a.b", "a"}, {"1.", "1"}, {".5", ""}, {"x", "x"}};
  for (const auto& [typed, name] : names) EXPECT_EQ(Kaltrin::StructureNameOf(typed), name) << typed;
}

TEST_F(SelectionTest, ARefusedDrawingLeavesNoFileBehind) {
  // The first text has no DXF structure at all; the second starts a LINE whose x coordinate is not
  // a number, so it fails only once an entity is being read.
  for (const char* dxf : {"not a drawing at all\n", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n20\n0\n"}) {
    env.writeFile("bad.dxf", dxf);
    env.dialogs->Answer(env.file("bad.dxf"));
    window->cmdAdd_Click();
    EXPECT_TRUE(QDir(kind(4)).entryList(QDir::Files).isEmpty()) << dxf;
    EXPECT_EQ(window->File1->count(), 0);
  }
}

TEST_F(SelectionTest, RenameRefusesNamesThatLeaveTheFolder) {
  AddDxf("ab.dxf");
  for (const char* bad : {"x/y", "x\\y", "x:y", " x", "x|y"}) {
    env.boxes->Expect("このファイル名は使用できません。", platform::mb::OK, "ファイル名の変更");
    // A refused name ends the attempt, so renaming is started afresh for the next one.
    window->ReName_Click();
    window->txtName->setText(bad);
    window->txtName_Key(true);
  }
  // ".." is cut at its first dot: nothing is left to rename to.
  window->ReName_Click();
  window->txtName->setText("..\\..\\x");
  window->txtName_Key(true);
  EXPECT_TRUE(QFile::exists(kind(4) + "/ab.dat"));
  EXPECT_EQ(QDir(kind(4)).entryList(QDir::Files).size(), 1);

  env.boxes->Expect("このファイル名を既に存在します", platform::mb::OK, "ファイル名の変更");
  window->ReName_Click();
  // The file's own name counts as taken too, because ab.dat exists.
  window->txtName->setText("ab");
  window->txtName_Key(true);

  window->ReName_Click();
  // The typed ending is not doubled: the file becomes cd.dat, not cd.dat.dat.
  window->txtName->setText("cd.dat");
  window->txtName_Key(true);
  EXPECT_TRUE(QFile::exists(kind(4) + "/cd.dat"));
  EXPECT_TRUE(window->txtName->isHidden());
}

TEST_F(SelectionTest, HandedOverDrawingIsAddedUnderATypedNameOnlyWhenItIsAFileName) {
  // A drawing at this place in the program folder makes the add button show frmAddFile instead of
  // the file dialog.
  pathutil::WriteFileAtomic((env.appPath() + "Dxf/AddData.dxf").toStdString(),
                            DxfWithEntities("0 CIRCLE\n10 5\n20 5\n40 2"));
  auto answer = [this](const QString& name) {
    // Registered before the click, because the dialog is answered while cmdAdd_Click is still
    // running.
    dialogs_test::WhenShown(*env.clock, "frmAddFile", [name](QWidget* w) {
      auto* d = static_cast<frmAddFile*>(w);
      EXPECT_TRUE(d->optAdd->isChecked());
      EXPECT_EQ(d->txtName->text(), "構造物名称を入力");
      d->txtName->setText(name);
      d->OKButton_Click();
    });
    window->cmdAdd_Click();
  };
  env.boxes->Expect("この構造物名称は使用できません。", platform::mb::OK, "構造物の追加");
  answer("..\\..\\x");
  // The typed path would climb out of the kind folder, so the folder above is searched as well.
  EXPECT_TRUE(QDir(env.file("drawings")).entryList({"*.dat"}, QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(kind(4)).entryList(QDir::Files).isEmpty());
  answer("U型側溝");
  EXPECT_TRUE(QFile::exists(kind(4) + "/U型側溝.dat"));
  EXPECT_EQ(window->File1->currentItem()->text(), "U型側溝.dat");
}

TEST_F(SelectionTest, DialogsOpenCentredAndEnterPressesTheirButton) {
  window->show();
  const QPoint middle = window->screen()->availableGeometry().center();
  // Two pixels of play allow for halves lost in centring odd sizes.
  EXPECT_LE((window->frameGeometry().center() - middle).manhattanLength(), 2);
  // The dialog deletes itself when closed: one for each key.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* add = new frmAddFile(window);
    add->show();
    EXPECT_LE((add->frameGeometry().center() - middle).manhattanLength(), 2);
    // Cleared on each pass, so that the value left by the first key cannot satisfy the check for
    // the second.
    window->Tag.clear();
    // On OK itself, or elsewhere in the dialog for its default button.
    QTest::keyClick(key == Qt::Key_Return ? static_cast<QWidget*>(add->OKButton) : add->optDxf, key);
    EXPECT_EQ(window->Tag, "DXF_AddData");
  }
  // Deletion on closing is only posted as an event; it is carried out here, while the parent
  // window still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SelectionTest, TutorialPlayerWaitsWithTheSelectionHidden) {
  // A program folder whose path holds a blank: the path stays one argument.
  const QString folder = env.file("Program Files/");
  QDir().mkpath(folder + "Guidance");
  QFile player(folder + "Guidance/GU_koz01");
  ASSERT_TRUE(player.open(QIODevice::WriteOnly));
  player.close();
  // The player is an empty file that merely has to exist and be executable; the recording service
  // notes the start without running anything.
  player.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  AppPath = folder.toStdString();
  auto processes = std::make_shared<platform::RecordingProcesses>();
  bool hiddenWhileRunning = false;
  // Looks at the window during the wait itself, as it is shown again by the time cmdScm_Click
  // returns.
  processes->onWait = [&](const platform::RecordingProcesses::Started&) { hiddenWhileRunning = window->isHidden(); };
  platform::SetProcessService(processes);
  window->show();
  Module1::HelpContextId = 12;
  frmHelp help;
  help.cmdScm_Click();
  // The callback refers to local variables, so the service is taken out before they go.
  platform::SetProcessService(nullptr);
  ASSERT_EQ(processes->waited.size(), 1u);
  EXPECT_EQ(processes->waited[0].program, folder + "Guidance/GU_koz01");
  EXPECT_EQ(processes->waited[0].arguments, QStringList{"/s/C"});
  EXPECT_TRUE(hiddenWhileRunning);
  EXPECT_TRUE(window->isVisible());

  // A topic without an installed player does nothing.
  Module1::HelpContextId = 37;
  frmHelp other;
  other.cmdScm_Click();
  EXPECT_EQ(processes->waited.size(), 1u);
}

}  // namespace
}  // namespace Kaltrin
