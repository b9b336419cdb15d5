// The drawing as an enhanced metafile through the real metafile control:
// 出力 to an EMF or BMP file, the copy to the clipboard, the texts of a
// print-out, and what the user is told when the control is missing.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

#include "platform/app_paths.h"
#include "tessaly/store/cad_state.h"
#include "common/calsub.h"
#include "platform/clipboard.h"
#include "tessaly/shell/frm_wmf.h"
#include "tessaly/output/metafile_output.h"
#include "output_fixture.h"
#include "tessaly/output/output_targets.h"
#include "platform/twips.h"

namespace Tessaly {
namespace {

using MetafileOutputTest = OutputCommandsTest;

const QString kOutTitle = "ファイルの保存";

void PutTextOnClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Frame width over height of a walked picture.
double Proportion(const EmfWalk& w) {
  return double(w.frame[2] - w.frame[0]) / double(w.frame[3] - w.frame[1]);
}

TEST_F(MetafileOutputTest, ViewGoesToAnEmfFileWithShownFiguresAndTextsInPaperColours) {
  // A black canvas: colour 1 is white there and goes on paper black.
  Cad::Palette.Colors[1] = 0xFFFFFF;
  Cad::Palette.Colors[8] = 0;
  const int red = AddTestEntity(EntityKind::Line, 10, 20, 100, 20);
  Cad::EntityFlags[std::size_t(red)] = "1";  // selected: still its own colour
  const int white = AddTestEntity(EntityKind::Line, 10, 200, 100, 250);
  Cad::Entities[std::size_t(white)].Color = 1;
  // A closed chain of three segments: its closing stroke ends on its start.
  AddTestEntity(EntityKind::PolylineSegment, 200, 100, 300, 100, 1, 0);
  AddTestEntity(EntityKind::PolylineSegment, 300, 100, 300, 200, 2, 0);
  AddTestEntity(EntityKind::PolylineSegment, 300, 200, 200, 200, 3, 1);
  const int hidden = AddTestEntity(EntityKind::Circle, 50, 50, 30, 0);
  Cad::Entities[std::size_t(hidden)].LayerNo = 2;
  AddTestText("ABC図面", 20, 150, 10);
  AddTestText("HIDDEN", 20, 100, 10, 2);
  Cad::Layers[2].Visible = 0;

  const QString path = env.file("out/view.emf");
  QDir().mkpath(env.file("out"));
  env.dialogs->Answer(path);
  MainForm->mnuFileSaveOut->trigger();

  ASSERT_EQ(env.dialogs->requests.size(), 1u);
  const platform::FileDialogRequest& r = env.dialogs->requests[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.title, kOutTitle);
  EXPECT_EQ(r.fileName, "Draw1.emf");  // the caption with the first type's extension for ".kzc"
  EXPECT_EQ(r.filter, "メタファイル (*.emf)|*.emf|ビットマップファイル (*.bmp)|*.bmp");

  const EmfWalk w = WalkEmf(ReadFile(path));
  ASSERT_TRUE(w.complete);
  EXPECT_EQ(w.types.front(), 1u);
  // Five times the 800 x 600 canvas, 10 pixels a unit, y downward from 300.
  EXPECT_NEAR(Proportion(w), 800.0 / 600.0, 0.01);
  const auto has = [&](int x, int y) {
    return std::find(w.lineTo.begin(), w.lineTo.end(), std::pair<int, int>(x, y)) != w.lineTo.end();
  };
  EXPECT_TRUE(has(1000, 2800));  // the red line's end
  EXPECT_TRUE(has(1000, 500));   // the white one's
  EXPECT_TRUE(has(2000, 2000));  // the chain's closing stroke back to its start
  EXPECT_LE(w.bounds[0], 100);
  EXPECT_GE(w.bounds[2], 3000);
  EXPECT_GE(w.bounds[3], 2800);
  EXPECT_EQ(w.Count(42), 0);  // the hidden circle
  EXPECT_TRUE(w.HasText("ABC図面"));
  EXPECT_FALSE(w.HasText("HIDDEN"));
  EXPECT_NE(std::find(w.penColors.begin(), w.penColors.end(), 0x0000FFu), w.penColors.end());
  EXPECT_EQ(std::find(w.penColors.begin(), w.penColors.end(), 0xFFFFFFu), w.penColors.end());
  // The host went with the recording.
  EXPECT_EQ(WmfForm, nullptr);
  EXPECT_EQ(Cad::MetafileControl(), nullptr);
  EXPECT_EQ(Cad::Output.WmfMode, 4);
}

// Another program's reader draws the ellipse only from a box the right way up.
TEST_F(MetafileOutputTest, AnIndependentReaderFindsTheEllipseBoxTopAboveBottom) {
  const QString printemf = QStandardPaths::findExecutable("printemf");
  if (printemf.isEmpty()) GTEST_SKIP() << "printemf is not installed";
  AddTestEntity(EntityKind::Ellipse, 200, 150, 60, 0.5f, 0);  // 120 across, 60 high
  const QString path = env.file("ellipse.emf");
  env.dialogs->Answer(path);
  MainForm->mnuFileSaveOut->trigger();
  QProcess p;
  p.start(printemf, {path});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  ASSERT_EQ(p.exitCode(), 0) << out.toStdString();
  const QRegularExpressionMatch box =
      QRegularExpression(R"(\*ELLIPSE\*\s+rclBox\s*:\s*\((-?\d+), (-?\d+)\) - \((-?\d+), (-?\d+)\))").match(out);
  ASSERT_TRUE(box.hasMatch()) << out.toStdString();
  // Five times the canvas, ten pixels a unit, y downward from 300.
  EXPECT_EQ(box.captured(1).toInt(), 1400);
  EXPECT_EQ(box.captured(2).toInt(), 1200);
  EXPECT_EQ(box.captured(3).toInt(), 2600);
  EXPECT_EQ(box.captured(4).toInt(), 1800);
}

TEST_F(MetafileOutputTest, CopyPutsTheViewOnTheClipboardAndEachExportSizesForItsMode) {
  const QString file = env.file("empty.emf");
  ASSERT_TRUE(Cad::ExportMetafile("FILE", file));
  const EmfWalk empty = WalkEmf(ReadFile(file));
  ASSERT_TRUE(empty.complete);
  EXPECT_EQ(empty.Count(54) + empty.Count(42) + empty.Count(84), 0);  // nothing drawn

  AddTestEntity(EntityKind::Line, 10, 20, 100, 20);
  PutTextOnClipboard("old");
  MainForm->tbToolBar->Click(9);  // ｺﾋﾟｰ
  EXPECT_EQ(Cad::Output.WmfMode, 5);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasText());  // replaced
  const EmfWalk clip = WalkEmf(data->data("image/x-emf"));
  ASSERT_TRUE(clip.complete);
  EXPECT_EQ(clip.Count(54), 1);
  EXPECT_NE(std::find(clip.lineTo.begin(), clip.lineTo.end(), std::pair<int, int>(200, 560)), clip.lineTo.end());

  // The file after the copy is sized for a file again: five times the canvas.
  ASSERT_TRUE(Cad::ExportMetafile("FILE", file));
  const EmfWalk again = WalkEmf(ReadFile(file));
  for (const EmfWalk* w : {&empty, &again}) {
    EXPECT_NEAR(double(w->frame[2] - w->frame[0]) / (clip.frame[2] - clip.frame[0]), 5.0, 0.01);
    EXPECT_NEAR(double(w->frame[3] - w->frame[1]) / (clip.frame[3] - clip.frame[1]), 5.0, 0.01);
  }
}

TEST_F(MetafileOutputTest, PrintTextsHoldTheTextsAndDimensionValuesOverThePaper) {
  AddTestEntity(EntityKind::Line, 0, 0, 10000, 10000);
  AddTestEntity(EntityKind::Dimension, 1000, 5000, 4000, 5000, 1000, 6000);
  const int hiddenDim = AddTestEntity(EntityKind::Dimension, 1000, 8000, 3000, 8000, 1000, 9000);
  Cad::Entities[std::size_t(hiddenDim)].LayerNo = 2;
  AddTestText("平面図 S=1:100", 2000, 20000, 500);
  AddTestText("HIDDEN", 2000, 15000, 500, 2);
  Cad::Layers[2].Visible = 0;

  const QString path = platform::ResolvePath(env.appPath() + "temp\\Print.emf");
  ASSERT_TRUE(Cad::ExportTextMetafile(path));
  EXPECT_EQ(Cad::Output.WmfMode, 3);
  const EmfWalk w = WalkEmf(ReadFile(path));
  ASSERT_TRUE(w.complete);
  // The paper's proportions (A3 landscape), and no figures at all.
  EXPECT_NEAR(Proportion(w), 420.0 / 297.0, 0.01);
  EXPECT_EQ(w.Count(54) + w.Count(42) + w.Count(45) + w.Count(27), 0);
  EXPECT_TRUE(w.HasText("平面図 S=1:100"));
  EXPECT_TRUE(w.HasText(QString::fromStdString(CalSub::FormatFixed(3000, Cad::DimStyle.DimDigit))));
  EXPECT_FALSE(w.HasText(QString::fromStdString(CalSub::FormatFixed(2000, Cad::DimStyle.DimDigit))));
  EXPECT_FALSE(w.HasText("HIDDEN"));
  EXPECT_EQ(w.texts.size(), 2u);
}

TEST_F(MetafileOutputTest, OutputAsksBeforeOverwritingAndWritesTheCanvasAsBitmap) {
  AddTestEntity(EntityKind::Line, 10, 20, 100, 20);
  Cad::RedrawAll();
  const QString emf = env.file("old.emf"), bmp = env.file("old.BMP");
  env.writeFile("old.emf", "keep");
  env.writeFile("old.BMP", "replace");

  // No to the question shows the dialog again; cancel there ends.
  env.dialogs->Answer(emf);
  env.boxes->Expect(emf + " が既に存在します。\n上書きしますか？", platform::mb::No, "メタファイルの保存");
  env.dialogs->Answer(QString());
  mnuFileSaveOut_Click();
  EXPECT_EQ(ReadFile(emf), "keep");
  EXPECT_EQ(env.dialogs->requests.size(), 2u);

  // Yes writes the canvas as shown, at its size.
  env.dialogs->Answer(bmp);
  env.boxes->Expect(bmp + " が既に存在します。\n上書きしますか？", platform::mb::Yes, "ビットマップファイルの保存");
  mnuFileSaveOut_Click();
  QImage written;
  ASSERT_TRUE(written.loadFromData(ReadFile(bmp), "BMP"));
  EXPECT_EQ(written.size(), QSize(800, 600));
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
            DrawForm->surface().Image().convertToFormat(QImage::Format_RGB32));

  // A name of neither kind is told and writes nothing; a folder's ".emf" does not count.
  QDir().mkpath(env.file("pics.emf"));
  for (const QString& name : {env.file("plain.txt"), env.file("pics.emf/plain")}) {
    env.dialogs->Answer(name);
    env.boxes->Expect("ファイル名の拡張子は .emf (メタファイル) か .bmp (ビットマップファイル) にして下さい。\n" + name,
                      platform::mb::OK, kOutTitle);
    mnuFileSaveOut_Click();
    EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
  }
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(MetafileOutputTest, FailedWritesAreToldAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    const char* title;
  } cases[] = {{"missing/view.emf", "メタファイルの保存"}, {"missing/view.bmp", "ビットマップファイルの保存"}};
  for (const Case& c : cases) {
    const QString path = env.file(c.name);
    env.dialogs->Answer(path);
    env.boxes->Expect("ファイルを保存できませんでした。\n" + path, platform::mb::OK, c.title);
    mnuFileSaveOut_Click();
    EXPECT_FALSE(QFile::exists(path)) << c.name;
  }
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(WmfForm, nullptr);
}

TEST_F(MetafileOutputTest, WithoutTheControlEachCommandSaysSoAndDoesNothing) {
  ASSERT_TRUE(platform::com::UnregisterClass("LumaretControl.Lumaret"));
  AddTestText("ABC", 20, 150, 10);
  const QString box = "メタファイル コントロール (LumaretControl.Lumaret) を作成できませんでした。";

  PutTextOnClipboard("old");
  env.boxes->Expect(box, platform::mb::OK, "ｺﾋﾟｰ");
  MainForm->mnuEditCopy->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "old");

  const QString emf = env.file("view.emf");
  env.dialogs->Answer(emf);
  env.boxes->Expect(box, platform::mb::OK, "メタファイルの保存");
  MainForm->mnuFileSaveOut->trigger();
  EXPECT_FALSE(QFile::exists(emf));

  // The print-out's texts cannot be recorded: nothing goes to the printer.
  const QString pdf = env.file("print.pdf");
  prints->AnswerPrintToFile(pdf);
  env.boxes->Expect(box, platform::mb::OK, "印刷");
  MainForm->mnuFilePrint->trigger();
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(env.boxes->AllSeen());
  EXPECT_EQ(Cad::MetafileControl(), nullptr);
}

TEST_F(MetafileOutputTest, ClickOnTheControlUnloadsTheHostWindow) {
  Cad::Output.WmfMode = 2;
  frmWMF* host = frmWMF::Load("test");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(WmfForm, host);
  EXPECT_EQ(host->windowTitle(), "Form2");
  QWidget* control = host->LumaretWindow();
  ASSERT_NE(control, nullptr);
  // The design placement.
  EXPECT_EQ(control->geometry(), platform::TwipsRect(240, 240, 2055, 1335));
  EXPECT_EQ(Cad::MetafileControl(), host->Lumaret());
  EXPECT_EQ(platform::com::GetProperty(host->Lumaret(), platform::com::DispId::ScaleMode).toInt(), 3);
  const auto font = platform::com::GetProperty(host->Lumaret(), platform::com::DispId::Font).toObject();
  EXPECT_EQ(platform::com::GetProperty(font.get(), platform::com::FontDispId::Name).toString(), "ＭＳ Ｐゴシック");
  QPointer<frmWMF> watch(host);
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(WmfForm, nullptr);
  EXPECT_EQ(Cad::MetafileControl(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace Tessaly
