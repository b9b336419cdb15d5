// The open dialog's DWG type: the converter run and waited for, its SVG
// imported into a new drawing on the A3 1/100 paper, the work file removed
// only from the work folder, and the type refused without the converter.
#include <gtest/gtest.h>

#include <QFile>

#include "dialog_session_fixture.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "tessaly/dialogs/dwg_conversion.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/store/cad_store.h"

namespace Tessaly {
namespace {

// One polyline of two points and one text, so an import should yield one entity and one text. The
// tests expect each coordinate times ten with y measured up from the 29700 paper height: point
// 10,20 becomes 100, 29500 and the text at 2,3 becomes 20, 29670.
const char kSvg[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<svg width=\"420\" height=\"297\">\n"
    "<g stroke=\"black\">\n"
    "<polyline points=\"10,20 30,40 \"/>\n"
    "<text transform=\"matrix(1 0 0 1 2 3)\">AB</text>\n"
    "</g>\n</svg>\n";

class DwgConversionTest : public DialogSessionTest {
 protected:
  // The folder setting and plan.dwg are in place before a test opens the dialog, so the dialog can
  // list the file without being steered there. The recorder replaces the process service, and the
  // fixture keeps its own pointer to script waits and read them back.
  void SetUp() override {
    DialogSessionTest::SetUp();
    folder = Folder("Drawings");
    platform::SaveSetting("Dialog", "FpoenPath", folder);
    env.writeFile("Drawings/plan.dwg", "AC1015");
    processes = std::make_shared<platform::RecordingProcesses>();
    platform::SetProcessService(processes);
  }
  void TearDown() override {
    platform::SetProcessService(nullptr);
    DialogSessionTest::TearDown();
  }
  // Puts an executable file where the converter is looked for. The script has no commands: the
  // conversion result comes from ConverterWrites. A test that skips this call gets the missing
  // converter message.
  void InstallConverter() {
    env.writeFile("Dwgtokzc", "#!/bin/sh\n");
    QFile(env.file("Dwgtokzc")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The converter's part: it writes the SVG file and names it in the settings.
  void ConverterWrites(const QString& svgPath, const char* svg = kSvg) {
    // Runs while the program waits for the converter. The input path is copied here because the
    // settings are empty again once the open has finished. The svg pointer is kept, not its text,
    // so it must outlive the wait, as string literals and kSvg do.
    processes->onWait = [this, svgPath, svg](const platform::RecordingProcesses::Started&) {
      seenDwgPath = platform::GetSetting("Dwg", "FileName");
      QFile f(svgPath);
      f.open(QIODevice::WriteOnly);
      f.write(svg);
      f.close();
      platform::SaveSetting("Dwg", "SvgFileName", svgPath);
    };
  }
  // Shows the main window's Open, picks the DWG type and the file, opens it.
  void OpenDwg() {
    // Queued before FileOpen, which does not return until the dialog ends; cmdOpen_Click is what
    // ends it.
    Then([this] {
      ASSERT_NE(FileOpenForm, nullptr);
      EXPECT_TRUE(FileOpenForm->cmbFileType->isEnabled());
      FileOpenForm->cmbFileType->setCurrentIndex(1);
      FileOpenForm->cmbFileType_Click();
      EXPECT_FALSE(FileOpenForm->PicPreview->isVisible());
      EXPECT_EQ(FileOpenForm->lblFileName->text(), "plan.dwg");
      FileOpenForm->cmdOpen_Click();
    });
    FileOpen();
  }

  QString folder;
  QString seenDwgPath;
  std::shared_ptr<platform::RecordingProcesses> processes;
};

TEST_F(DwgConversionTest, ConvertedDrawingOpensOnTheCurrentPaper) {
  InstallConverter();
  const QString svg = env.file("Temp/plan.dwg.svg");
  ConverterWrites(svg);
  // A leftover path, so that the later check for an empty SavePath proves it was cleared.
  platform::SaveSetting("Settings", "SavePath", "/somewhere/");
  OpenDwg();

  ASSERT_EQ(processes->waited.size(), 1u);
  EXPECT_EQ(processes->waited[0].program, env.file("Dwgtokzc"));
  EXPECT_EQ(processes->waited[0].arguments, QStringList{folder + "/plan.dwg"});
  EXPECT_EQ(processes->waited[0].show, platform::WindowShow::Hidden);
  EXPECT_EQ(seenDwgPath, folder + "/plan.dwg") << "the converter finds its input in the settings";

  ASSERT_NE(DrawForm, nullptr);
  // Both endings of plan.dwg.svg are replaced by the drawing's own.
  EXPECT_EQ(DrawForm->Caption(), "plan.kzc");
  // The drawing arrays count from 1, so the single entity is at index 1.
  ASSERT_EQ(Cad::EntityCount, 1);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X1, 100);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y1, 29500);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].X2, 300);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[1].Y2, 29300);
  ASSERT_EQ(Cad::TextCount, 1);
  EXPECT_FLOAT_EQ(Cad::Texts[1].X, 20);
  EXPECT_FLOAT_EQ(Cad::Texts[1].Y, 29670);
  EXPECT_EQ(Cad::DrawWindowState, 2);
  EXPECT_TRUE(platform::GetSetting("Settings", "SavePath").isEmpty());
  EXPECT_FALSE(QFile::exists(svg)) << "the work file is removed";
  EXPECT_TRUE(platform::GetSetting("Dwg", "FileName").isEmpty());
  EXPECT_TRUE(platform::GetSetting("Dwg", "SvgFileName").isEmpty());
  EXPECT_EQ(FileOpenForm, nullptr);
}

TEST_F(DwgConversionTest, OnlyTheWorkFolderLosesTheSvgFile) {
  InstallConverter();
  // Named outside the work folder: imported, but left where it is.
  const QString outside = Folder("Keep") + "/mine.svg";
  ConverterWrites(outside);
  OpenDwg();
  ASSERT_NE(DrawForm, nullptr);
  EXPECT_EQ(DrawForm->Caption(), "mine.kzc");
  EXPECT_TRUE(QFile::exists(outside));
  Cad::Modified = 0;  // no save question
  // The first drawing must be gone, or the null check on DrawForm below could not show that the
  // refused import opened nothing.
  DrawForm->CloseDrawing();

  // A result the import refuses shows no drawing and is still removed.
  const QString broken = env.file("Temp/broken.svg");
  // Replaces the earlier scripted wait; the svg element is never closed, which makes the import
  // fail.
  ConverterWrites(broken, "<svg>\n");
  env.boxes->Expect("このデータは読み込むことができません。", platform::mb::OK, "SVGファイルの読み込み");
  OpenDwg();
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_FALSE(QFile::exists(broken));
  EXPECT_TRUE(platform::GetSetting("Dwg", "SvgFileName").isEmpty());
}

TEST_F(DwgConversionTest, WithoutTheConverterTheTypeSaysSoAndStaysOnDrawings) {
  // Expected up front, since the box appears inside cmbFileType_Click while the dialog is still
  // open.
  env.boxes->Expect(DwgConverterMissingMessage, platform::mb::OK, "開く");
  Then([this] {
    ASSERT_NE(FileOpenForm, nullptr);
    FileOpenForm->cmbFileType->setCurrentIndex(1);
    FileOpenForm->cmbFileType_Click();
    EXPECT_EQ(FileOpenForm->cmbFileType->currentIndex(), 0);
    EXPECT_TRUE(FileOpenForm->PicPreview->isVisible());
    FileOpenForm->cmdCancel_Click();
  });
  FileOpen();
  EXPECT_TRUE(processes->waited.empty());
  EXPECT_EQ(DrawForm, nullptr);
  EXPECT_TRUE(platform::GetSetting("Dwg", "FileName").isEmpty());
}

TEST_F(DwgConversionTest, OtherModesKeepTheTypeListDisabled) {
  // With the converter present, its absence cannot be the reason for the disabled list.
  InstallConverter();
  // The QPointer turns null if the dialog deletes itself on closing, which makes the final delete
  // harmless in either case.
  QPointer<frmFileOpen> dialog = new frmFileOpen(MainForm);
  dialog->Form_Load();
  dialog->Tag = "出来形";
  Then([&] {
    EXPECT_FALSE(dialog->cmbFileType->isEnabled());
    EXPECT_EQ(dialog->cmbFileType->currentIndex(), 0);
    dialog->cmdCancel_Click();
  });
  platform::ShowModal(dialog);
  delete dialog.data();
}

}  // namespace
}  // namespace Tessaly
