// The editor's start of Kaltrin: the drawing handed over as DXF, the start
// gate, the fixed wait and the automatic link of lblDDE; and the placement
// of the sheet it hands back, from the output size to the merged drawing.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <functional>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "dialog_driver.h"
#include "drawing_canvas_fixture.h"
#include "tessaly/dialogs/frm_size.h"
#include "tessaly/store/drawing_file_format.h"
#include "platform/link.h"
#include "platform/process.h"
#include "store_entities.h"
#include "tessaly/shell/quantity_link.h"

namespace Tessaly {
namespace {

// Checks both directions of the exchange with Kaltrin, with a recorder in place of the process
// service and the test itself playing the link server, so no real program runs. The first fixtures
// trigger the start and look at the exported DXF, the recorded start, the time passed on the test
// clock and the label. The placement fixture lays out the files of a sheet and calls lblDDE_Change
// directly. That call returns only when placing is over, so the answers to the size dialog and the
// canvas pick are queued before it. Results are read from MainForm and the global Cad state.
class QuantityLinkTest : public DrawingCanvasTest {
 protected:
  void SetUp() override {
    DrawingCanvasTest::SetUp();
    platform::SetProcessService(processes);
  }
  void TearDown() override {
    // The link is closed before the base fixture takes down what it set up, and the service goes
    // back to null so that later tests do not reach this recorder.
    CloseQuantityLink();
    platform::SetProcessService(nullptr);
    DrawingCanvasTest::TearDown();
  }
  // An empty file with the owner's execute bit stands for the installed program; the recorder
  // keeps it from being run.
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
  // The server has to exist before the menu is triggered, otherwise the automatic link finds no
  // partner.
  auto kaltrin = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(kaltrin);
  kaltrin->SetItem("txtDDE", "txtDDE");
  // A marker: the label can only turn empty later if a value arrived through the link and was
  // handled.
  MainForm->lblDDE->setText("before");
  const qint64 t0 = env.clock->NowMs();

  MainForm->mnuToolKozou->trigger();
  // Measured on the test clock, so a start that skipped or stretched the fixed wait would fail
  // exactly here.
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
  // The marker goes back before the item changes; the emptiness left by the first round would
  // otherwise satisfy the next wait at once.
  MainForm->lblDDE->setText("before");
  kaltrin->SetItem("txtDDE", "NO Link");
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainForm->lblDDE->text().isEmpty(); }, 3000));
}

TEST_F(QuantityLinkTest, AHandBackLeftOnTheItemWhenLinkingPlacesNothing) {
  InstallKaltrin();
  auto kaltrin = platform::CreateLinkServer("Kaltrin", "MDIForm1");
  ASSERT_TRUE(kaltrin);
  kaltrin->SetItem("txtDDE", "DDE Link");  // a run that has handed back already
  MainForm->lblDDE->setText("before");
  bool asked = false;
  // Should the dialog open after all, the callback notes it and closes it, so the test fails on
  // the flag and does not hang in the dialog.
  dialogs_test::WhenShown(*env.clock, "frmSize", [&asked](QWidget* w) {
    asked = true;
    w->close();
  });
  MainForm->mnuToolKozou->trigger();
  // The label is awaited first: only once the value has been handled does an unasked dialog prove
  // anything.
  EXPECT_TRUE(QTest::qWaitFor([&] { return MainForm->lblDDE->text().isEmpty(); }, 3000));
  EXPECT_FALSE(asked) << "no output size is asked for";
}

TEST_F(QuantityLinkTest, WithoutKaltrinNothingHappensAndAFailedLinkIsIgnored) {
  env.writeFile("Dxf/AddData.dxf", "old");
  MainForm->mnuToolKozou->trigger();
  EXPECT_TRUE(processes->started.empty());
  EXPECT_EQ(platform::GetSetting("Settings", "AppRun"), "");
  // The gate comes before the old file is removed. Without Kaltrin the file stays, whereas a start
  // without a drawing deletes it.
  EXPECT_TRUE(QFile::exists(env.file("Dxf/AddData.dxf")));

  // Installed but not answering: started all the same, no message.
  InstallKaltrin();
  // No link server is created in this test, so linking finds nobody to answer.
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
  // This fixture has no teardown of its own for the service and the link, so both are undone here;
  // the local pointer keeps the recorded starts readable.
  platform::SetProcessService(nullptr);
  CloseQuantityLink();
  EXPECT_FALSE(QFile::exists(env.file("Dxf/AddData.dxf")));
  EXPECT_EQ(processes->started.size(), 1u);
}

// The sheet as Kaltrin leaves it: the installed frame drawing, a list table
// and a figure file of one line 1000 by 500.
class QuantitySheetPlacementTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    const auto frame = pathutil::ReadWholeFile(std::string(QUENDRA_DIST) + "/Templates/数量計算書.kzc");
    ASSERT_TRUE(frame);
    // The parsed frame is kept so that the tests can derive expected counts and coordinates from
    // it.
    templateFile = *kzc::Parse(*frame).file;
    env.writeFile("Templates/数量計算書.kzc", QByteArray::fromStdString(*frame));
    std::string list;
    // Seven lines in code page 932 with CR LF ends; each becomes one text, which is the 7 added to
    // the template's text count below.
    for (const char* line : {"U型側溝", " L = 5m", "側溝", "生コン", "0.45", "m3", " 1.5×0.3="})
      list += cp932::FromUtf8(line) + "\r\n";
    env.writeFile("Temp/一覧表.txt", QByteArray::fromStdString(list));
    // The order and width of these writes are the file layout: a value written in another width
    // would shift everything after it.
    binio::Writer w;
    w.I16(1);
    for (double v : {0.0, 0.0, 1000.0, 500.0}) w.F64(v);
    w.F32(1);
    w.Bytes(std::string(12, '\0'));
    for (i16 v : {i16(0), i16(1), i16(1), i16(0), i16(1), i16(0)}) w.I16(v);
    for (float v : {0.0f, 0.0f, 1000.0f, 500.0f, 0.0f, 0.0f}) w.F32(v);
    w.I16(0);
    env.writeFile("Temp/構造物図形.kzc", QByteArray::fromStdString(w.Take()));
  }
  // Runs act once the canvas waits for the placement point.
  void WhenPicking(std::function<void()> act) {
    dialogs_test::AtNextPump(*env.clock, [this, act] {
      // Not waiting yet, so the same step is queued for the next pump. The function is captured by
      // value because this call has returned by the time it runs.
      if (Cad::Cmd.SheetPlaceState == Cad::PlaceState::None) return WhenPicking(act);
      EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::QuantitySheetPlacement);
      EXPECT_EQ(MainForm->lblMsg->text(), "'数量計算表'  配置点を指示して下さい。");
      EXPECT_FALSE(MainForm->cmbPaperSize->isEnabled());
      act();
    });
  }
  void ClickWhenWaiting(float x, float y) {
    WhenPicking([x, y] {
      DrawForm->Form_MouseMove(0, 0, x, y);
      DrawForm->Form_MouseDown(1, 0, x, y);
      DrawForm->Form_MouseUp(1, 0, x, y);
    });
  }
  int FindText(const std::string& text) {
    // Slots run from 1, which leaves 0 free to mean not found; the first match wins.
    for (int i = 1; i <= Cad::TextCount; ++i)
      if (Cad::Texts[i].Text.trimmed() == text + "null") return i;
    return 0;
  }
  kzc::DrawingFile templateFile;
};

TEST_F(QuantitySheetPlacementTest, DdeLinkPlacesTheSheetInANewDrawingAtThePickedPoint) {
  ASSERT_TRUE(MainForm->mnuFileOpen->isEnabled());
  dialogs_test::WhenShown(*env.clock, "frmSize", [this](QWidget* w) {
    auto* size = static_cast<frmSize*>(w);
    EXPECT_EQ(size->txtZumen->text(), "100");
    size->txtZumen->setText("50");
    size->txtFont->setText("200");
    // Queued before OK is clicked, since the pick follows inside the same outer call and nothing
    // else would answer it.
    ClickWhenWaiting(1000, 2000);
    size->OKButton->click();
  });
  MainForm->lblDDE->setText("DDE Link");
  lblDDE_Change("DDE Link");

  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(platform::GetSetting("Param", "KtRatio"), "50");
  EXPECT_EQ(platform::GetSetting("Param", "FontRatio"), "200");
  // The frame first, scaled by half about the point.
  const int frameEntities = int(templateFile.Entities.size());
  ASSERT_EQ(Cad::EntityCount, frameEntities + 1);
  const EntityGeometry& first = templateFile.Geometry[0];
  // EntityGeom counts from 1, the parsed Geometry from 0. At ratio 50 a frame X of 300 would land
  // at 1000 + 150 = 1150.
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X1, 1000 + 0.5f * first.X1);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X2, 1000 + 0.5f * first.X2);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y2, 2000 + 0.5f * first.Y2);
  // The list texts in their table, at twice their size.
  const int name = FindText("U型側溝");
  ASSERT_GT(name, 0);
  EXPECT_FLOAT_EQ(Cad::Texts[name].X, 1000 + 250);
  EXPECT_FLOAT_EQ(Cad::Texts[name].Y, 2000 + 10900);
  EXPECT_EQ(Cad::Texts[name].Height, 600);
  EXPECT_GT(FindText(" 1.5×0.3="), 0);
  EXPECT_EQ(Cad::TextCount, int(templateFile.Texts.size()) + 7);
  // The figure's centre in the figure box's centre.
  const EntityGeometry& fig = Cad::EntityGeom[frameEntities + 1];
  // The expected centre is 1000 + 4250 = 5250 across and 2000 + 8625 = 10625 up.
  EXPECT_NEAR((fig.X1 + fig.X2) / 2, 1000 + 0.5f * 8500, 0.01);
  EXPECT_NEAR((fig.Y1 + fig.Y2) / 2, 2000 + 0.5f * 17250, 0.01);
  // The command is over, the prompt and the label empty.
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(Cad::Cmd.SheetPlaceState, Cad::PlaceState::None);
  EXPECT_EQ(MainForm->lblMsg->text(), "");
  EXPECT_EQ(MainForm->lblDDE->text(), "");
  EXPECT_EQ(Cad::Modified, -1);
}

TEST_F(QuantitySheetPlacementTest, TheCloseBoxCancelsEvenAfterAnEarlierOk) {
  // A leftover answer: unless closing the box overwrites it, the old OK would pass for consent.
  MainForm->Tag = "OK";
  dialogs_test::WhenShown(*env.clock, "frmSize", [](QWidget* w) { w->close(); });
  lblDDE_Change("DDE Link");
  EXPECT_EQ(MainForm->Tag, "Cancel");
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  // Any other value only empties the label.
  MainForm->lblDDE->setText("NO Link");
  lblDDE_Change("NO Link");
  EXPECT_EQ(MainForm->lblDDE->text(), "");
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(QuantitySheetPlacementTest, EscDuringThePickPlacesNothing) {
  dialogs_test::WhenShown(*env.clock, "frmSize", [this](QWidget* w) {
    // Key code 27 is Escape, sent once the canvas waits for its point.
    WhenPicking([] { DrawForm->Form_KeyDown(27); });
    static_cast<frmSize*>(w)->OKButton->click();
  });
  lblDDE_Change("DDE Link");
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
  EXPECT_EQ(MainForm->lblMsg->text(), "");
  // WhenPicking found the paper list disabled, so this shows that cancelling gives it back.
  EXPECT_TRUE(MainForm->cmbPaperSize->isEnabled());
  EXPECT_TRUE(MainForm->cmbScale->isEnabled());
}

TEST_F(QuantitySheetPlacementTest, AMissingFigureFileSkipsOnlyItsStep) {
  QFile::remove(env.file("Temp/構造物図形.kzc"));
  dialogs_test::WhenShown(*env.clock, "frmSize", [this](QWidget* w) {
    ClickWhenWaiting(0, 0);
    static_cast<frmSize*>(w)->OKButton->click();
  });
  // Registered beforehand because the box appears inside the call; AllSeen fails if it never came.
  env.boxes->Expect("ﾌｧｲﾙ[" + env.appPath() + "Temp\\構造物図形.kzc]が見つかりません。");
  lblDDE_Change("DDE Link");
  EXPECT_TRUE(env.boxes->AllSeen());
  // Frame and list are complete; only the figure's single line is absent from the count.
  EXPECT_EQ(Cad::EntityCount, int(templateFile.Entities.size()));
  EXPECT_EQ(Cad::TextCount, int(templateFile.Texts.size()) + 7);
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);
}

}  // namespace
}  // namespace Tessaly
