// DXF open and save from the File menu, and sending the drawing to another program.
#include <gtest/gtest.h>

#include <QFile>

#include <cmath>

#include "dialog_driver.h"
#include "dxf_text.h"
#include "editor_fixture.h"
#include "tessaly/dialogs/frm_option.h"
#include "tessaly/store/dxf_import_messages.h"
#include "tessaly/shell/exchange_commands.h"
#include "tessaly/shell/file_commands.h"
#include "platform/process.h"
#include "store_entities.h"

namespace Tessaly {
namespace {

// Runs opening and saving in exchange formats, and sending a drawing to another program, on real
// files in the test's own folder. File dialogs, message boxes and started processes are replaced
// by recorders, so each answer must be queued before the command that will ask for it, and in the
// order of asking. The commands work on the shared Cad store and drawing window, and the tests
// compare those, the saved settings and the recorded requests. The text here is a small DXF of
// code and value lines, with one line and one circle, the circle on a layer of its own.
const char kSmallDxf[] =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n50\n"
    "0\nCIRCLE\n8\nD-STR\n10\n50\n20\n25\n40\n10\n"
    "0\nENDSEC\n0\nEOF\n";

// Adds a recording process service to the editor fixture, so a test can see which documents were
// opened and which programs started without any really running.
class ExchangeTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    processes = std::make_shared<platform::RecordingProcesses>();
    // The documents folder is placed inside the test's folder, since sending a drawing writes a
    // file there.
    processes->documents = env.file("Documents");
    QDir().mkpath(processes->documents);
    platform::SetProcessService(processes);
  }
  void TearDown() override {
    // The service is shared by the whole program, so it is taken out again before the next test
    // runs.
    platform::SetProcessService(nullptr);
    EditorTest::TearDown();
  }
  std::shared_ptr<platform::RecordingProcesses> processes;
};

TEST_F(ExchangeTest, DxfOpenMakesANewModifiedDrawingNamedAfterTheFile) {
  env.writeFile("site.plan.v2.dxf", kSmallDxf);
  env.dialogs->Answer(env.file("site.plan.v2.dxf"));
  FileOpenDxf();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(Cad::EntityCount, 2);
  // The name is cut at its first dot: "site.plan.v2.dxf" becomes "site.kzc", not
  // "site.plan.v2.kzc".
  EXPECT_EQ(DrawForm->Caption(), "site.kzc");
  // The drawing exists in no file of its own format yet, so it counts as modified and closing it
  // will ask.
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(platform::GetSetting("Settings", "SavePath"), "");
  EXPECT_EQ(MainForm->cmbLayer->findText("D-STR") >= 0, true);  // a new layer joined the list
}

// Values finite as doubles but beyond single precision: nothing infinite
// reaches the store, and the fit to the figures still finds them.
TEST_F(ExchangeTest, DxfOpenOfHugeValuesKeepsTheStoreFiniteAndTheFitWorking) {
  // Single precision ends near 3.4e38. The vertex at 1e308 is past it as it stands, while the
  // block's line gets there by scaling: 1e10 times 1e30 is 1e40.
  env.writeFile("huge.dxf", QByteArray::fromStdString(DxfWithEntities(
                                "0 LINE\n10 0\n20 0\n11 100\n21 50\n"
                                "0 LWPOLYLINE\n90 2\n10 1e308\n20 5\n10 10\n20 5\n"
                                "0 INSERT\n2 B\n10 0\n20 0\n41 1e30\n42 1e30\n",
                                "0 BLOCK\n2 B\n10 0\n20 0\n0 LINE\n10 0\n20 0\n11 1e10\n21 0\n0 ENDBLK")));
  env.dialogs->Answer(env.file("huge.dxf"));
  FileOpenDxf();
  ASSERT_NE(DrawForm, nullptr);
  ASSERT_EQ(Cad::EntityCount, 2) << "the line and the polyline; the block's line placed beyond reach is left out";
  EXPECT_EQ(Cad::EntityGeom[2].X1, 0) << "a lenient vertex beyond reach reads as 0";
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
    for (float v : {g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3}) EXPECT_TRUE(std::isfinite(v)) << "entity " << i;
  }
  // This is the view fitted to the figures. It must hold the line from 0 to 100, and staying under
  // 200 shows that nothing distant stretched it.
  const ViewRect fit = Cad::ViewRects[2];
  for (float v : {fit.X1, fit.Y1, fit.X2, fit.Y2}) EXPECT_TRUE(std::isfinite(v));
  EXPECT_LE(fit.X1, 0);
  EXPECT_GE(fit.X2, 100);
  EXPECT_LT(fit.X2, 200) << "fitted to the figures, not to a far point";

  // Where the number must be one, such a value refuses the file, as a word would.
  env.writeFile("huge-line.dxf", QByteArray::fromStdString(DxfWithEntities("0 LINE\n10 0\n20 1e308\n11 1\n21 1")));
  env.dialogs->Answer(env.file("huge-line.dxf"));
  // Two boxes come in this order: the huge drawing is still open and modified, so its save
  // question is first, and the refusal of the new file follows.
  env.boxes->Expect("huge.kzc が変更されています、保存しますか．", platform::mb::No);
  env.boxes->Expect(QString::fromUtf8("このデータは読み込むことができません。"));
  FileOpenDxf();
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(ExchangeTest, DxfOpenOfAMissingFileSaysSoAndOpensNothing) {
  const QString missing = env.file("none.dxf");
  env.dialogs->Answer(missing);
  env.boxes->Expect("ﾌｧｲﾙ[" + missing + "]が見つかりません。", platform::mb::OK, "読み込み");
  FileOpenDxf();
  // A missing file is noticed before a new drawing is made, so no window appears. A file that
  // exists but is refused does leave an empty one.
  EXPECT_EQ(DrawForm, nullptr);
}

TEST_F(ExchangeTest, SvgOpenReadsTheFileIntoANewDrawingNamedAfterIt) {
  env.writeFile("site.v2.svg",
                "<?xml version=\"1.0\"?>\n<g >\n<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"2\"/>\n");
  env.dialogs->Answer(env.file("site.v2.svg"));
  FileOpenSvg();
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  EXPECT_EQ(env.dialogs->requests[0].title, "SVGファイルを開く");
  EXPECT_EQ(env.dialogs->requests[0].filter, "すべてのﾌｧｲﾙ (*.svg)|*.svg");
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(DrawForm->Caption(), "site.kzc");
  ASSERT_EQ(Cad::EntityCount, 1);
  // One SVG unit becomes 10 world units, so 5 gives 50. SVG counts y downwards from the top, so
  // the centre lies at 29700 - 50 = 29650.
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X1, 50);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y1, 29650) << "below the top of the A3 paper at 1/100";
  // Its menu item is never shown and never enabled.
  EXPECT_FALSE(MainForm->mnuFileOpenSvg->isVisible());
  EXPECT_FALSE(MainForm->mnuFileOpenSvg->isEnabled());

  // A file the import refuses leaves the new empty drawing as New made it.
  Cad::Modified = 0;  // no save question
  DrawForm->CloseDrawing();
  env.writeFile("plain.svg", "<svg>\n");
  env.dialogs->Answer(env.file("plain.svg"));
  env.boxes->Expect("このデータは読み込むことができません。", platform::mb::OK, "SVGファイルの読み込み");
  FileOpenSvg();
  ASSERT_NE(DrawForm, nullptr);
  // The caption is changed after a successful import, so a refused file leaves the name that New
  // gave.
  EXPECT_EQ(DrawForm->Caption(), "Draw1.kzc");
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(ExchangeTest, DxfSaveProposesTheCaptionAndRemembersTheFolder) {
  FileNew();
  AddTestEntity(EntityKind::Line, 0, 0, 10, 10);
  // The ending is in capitals here and is still replaced by ".dxf" in the proposed name.
  DrawForm->SetCaption(env.file("plans/road.KZC"));
  env.dialogs->Answer(env.file("road.dxf"));
  FileSaveDxf();
  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  // No DXF folder has been remembered yet, so the proposal keeps the folder from the caption.
  EXPECT_EQ(env.dialogs->requests[0].fileName, env.file("plans/road.dxf"));
  EXPECT_TRUE(QFile::exists(env.file("road.dxf")));
  EXPECT_EQ(platform::GetSetting("Settings", "SaveDxfPath"), env.appPath());

  DrawForm->SetCaption(env.file("plans/bridge.kzc"));
  env.dialogs->Answer("");
  FileSaveDxf();
  // After one save the remembered folder replaces the caption's: the name "bridge" is kept and
  // "plans/" is dropped.
  EXPECT_EQ(env.dialogs->requests[1].fileName, env.appPath() + "bridge.dxf");

  DrawForm->SetCaption("Draw1");  // no ".kzc": nothing proposed
  env.dialogs->Answer("");
  FileSaveDxf();
  EXPECT_EQ(env.dialogs->requests[2].fileName, env.appPath());
}

TEST_F(ExchangeTest, SendObjectOpensTheWrittenFileOrStartsTheNamedProgram) {
  FileNew();
  AddTestEntity(EntityKind::Line, 0, 0, 10, 10);
  FileSendObject();
  const QString sent = env.file("Documents/ObjDraw1.dxf");
  ASSERT_EQ(processes->opened.size(), 1u);
  // With no program chosen, the drawing is written to the documents folder as "Obj" plus its name,
  // and the file itself is opened.
  EXPECT_EQ(processes->opened[0], sent);
  EXPECT_TRUE(QFile::exists(sent));

  platform::SaveSetting("Dialog", "DxfRunOpt", "1");
  platform::SaveSetting("Dialog", "DxfRunFile", env.file("viewer/missing-viewer"));
  env.boxes->Expect("指定されたアプリケーションが見つかりません、設定を行ってから実行してください。");
  // The options open on their second tab, where the program is named.
  int shownTab = -1;
  // The options dialog holds up FileSendObject until it is closed, so the action that reads the
  // tab and cancels must be arranged beforehand. Had it never run, shownTab would still be -1.
  dialogs_test::WhenShown(*env.clock, "frmOption", [&](QWidget* w) {
    auto* options = static_cast<frmOption*>(w);
    shownTab = options->SSTab1->currentIndex();
    options->CancelButton->click();
  });
  FileSendObject();
  EXPECT_EQ(shownTab, 1);
  EXPECT_EQ(platform::GetSetting("Dialog", "DlgOption"), "1");
  EXPECT_TRUE(processes->started.empty());

  QDir().mkpath(env.file("viewer"));
  // The space in the name checks that the path is taken whole as the program and not split into
  // program and argument.
  env.writeFile("viewer/cad viewer", "#!/bin/sh\n");
  platform::SaveSetting("Dialog", "DxfRunFile", env.file("viewer/cad viewer"));
  FileSendObject();
  ASSERT_EQ(processes->started.size(), 1u);
  EXPECT_EQ(processes->started[0].program, env.file("viewer/cad viewer"));
  // For a named program the file is written beside that program, which is also its working folder,
  // and not into the documents folder.
  EXPECT_EQ(processes->started[0].arguments, QStringList{env.file("viewer/ObjDraw1.dxf")});
  EXPECT_EQ(processes->started[0].workingDir, env.file("viewer/"));
}

}  // namespace
}  // namespace Tessaly
