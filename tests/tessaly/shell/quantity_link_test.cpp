// The editor's start of Kaltrin: the drawing handed over as DXF, the start
// gate, the fixed wait and the automatic link of lblDDE.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "drawing_canvas_fixture.h"
#include "platform/link.h"
#include "platform/process.h"
#include "store_entities.h"
#include "tessaly/shell/quantity_link.h"

namespace {

class QuantityLinkTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();
    platform::SetProcessService(processes);
  }
  void TearDown() override {
    CloseQuantityLink();
    platform::SetProcessService(nullptr);
    DrawingCanvasTest::TearDown();
  }
  void InstallKaltrin() {
    QFile exe(env.file("kaltrin"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  std::shared_ptr<platform::RecordingProcesses> processes = std::make_shared<platform::RecordingProcesses>();
};

TEST_F(QuantityLinkTest, StartHandsTheDrawingOverWaitsAndLinks) {
  InstallKaltrin();
  AddTestEntity(1, 10, 10, 60, 40);
  auto kaltrin = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(kaltrin);
  kaltrin->SetItem("txtDDE", "txtDDE");
  MainForm->lblDDE->setText("before");
  const qint64 t0 = env.clock->NowMs();

  MainForm->mnuToolKozou->trigger();
  EXPECT_EQ(env.clock->NowMs() - t0, 2000);
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "Kaltrin");
  ASSERT_EQ(processes->started.size(), 1u);
  EXPECT_EQ(processes->started[0].program, env.file("kaltrin"));
  EXPECT_TRUE(processes->started[0].arguments.isEmpty());
  QFile dxf(env.file("Dxf/AddData.dxf"));
  ASSERT_TRUE(dxf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(dxf.readAll().contains("LINE"));

  // Each value the link brings is taken and the label emptied again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainForm->lblDDE->text().isEmpty(); }, 3000));
  MainForm->lblDDE->setText("before");
  kaltrin->SetItem("txtDDE", "NO Link");
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainForm->lblDDE->text().isEmpty(); }, 3000));
}

TEST_F(QuantityLinkTest, WithoutKaltrinNothingHappensAndAFailedLinkIsIgnored) {
  env.writeFile("Dxf/AddData.dxf", "old");
  MainForm->mnuToolKozou->trigger();
  EXPECT_TRUE(processes->started.empty());
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "");
  EXPECT_TRUE(QFile::exists(env.file("Dxf/AddData.dxf")));

  // Installed but not answering: started all the same, no message.
  InstallKaltrin();
  MainForm->mnuToolKozou->trigger();
  EXPECT_EQ(processes->started.size(), 1u);
}

class QuantityLinkNoDrawingTest : public EditorTest {};

TEST_F(QuantityLinkNoDrawingTest, WithoutADrawingTheOldFileIsOnlyDeleted) {
  auto processes = std::make_shared<platform::RecordingProcesses>();
  platform::SetProcessService(processes);
  QFile exe(env.file("kaltrin"));
  ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
  exe.close();
  exe.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  env.writeFile("Dxf/AddData.dxf", "old");
  mnuToolKozou_Click();
  platform::SetProcessService(nullptr);
  CloseQuantityLink();
  EXPECT_FALSE(QFile::exists(env.file("Dxf/AddData.dxf")));
  EXPECT_EQ(processes->started.size(), 1u);
}

}  // namespace
