// The as-built sketches recorded through the metafile control: the open
// drawing and a drawing file come back as metafile bytes, the user's
// clipboard untouched; a file that is no drawing of version 1.0 is refused
// with its message; the open drawing's dimension style survives a file.
#include <gtest/gtest.h>

#include <QImage>

#include "common/path_util.h"
#include "output_fixture.h"
#include "platform/clipboard.h"
#include "tessaly/asbuilt/sketch_recording.h"
#include "tessaly/store/drawing_file_format.h"

namespace Tessaly {
namespace {

// Records sketches and walks the returned bytes as a metafile, while a small green bitmap put on
// the clipboard beforehand shows whether recording disturbed it. One test records the open
// drawing, one a serialized drawing file, and one feeds in paths that must give an empty result.
// Cad::Output.WmfMode tells which route ran, 1 for the open drawing and 2 for a file, and the file
// route must leave the dimension style values in Cad::DimStyle as it found them.
class SketchRecording : public OutputCommandsTest {
 protected:
  void SetUp() override {
    OutputCommandsTest::SetUp();
    sentinel = QImage(4, 4, QImage::Format_RGB32);
    sentinel.fill(Qt::green);
    platform::clipboard::SetBitmap(sentinel);
  }
  void ExpectClipboardUntouched() {
    // Checked apart from the bitmap, since a metafile added beside it would not show in the image
    // comparison.
    EXPECT_TRUE(platform::clipboard::Picture().isEmpty());
    // Brought to the sentinel's format first, because QImage objects of different formats compare
    // unequal.
    EXPECT_EQ(platform::clipboard::Bitmap().convertToFormat(QImage::Format_RGB32), sentinel);
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = env.file(QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(pathutil::WriteFileAtomic(path, bytes));
    return path;
  }
  // A drawing of one line and one text seen through a 400 x 300 view, in a
  // dimension style of its own.
  static kzc::DrawingFile SmallDrawing() {
    kzc::DrawingFile file;
    file.View = {0, 0, 400, 300};
    file.Placement = {0, 0, 6000, 4500};
    file.Settings = {3.5f, 7, 2.5f, 1, 2, 0, 3, 1, 1, 10, 10};
    file.Layers.resize(1);
    EntityRecord line;
    line.Kind = 1;
    line.LayerNo = 1;
    line.Color = 2;
    line.LineWidth = 1;
    file.Entities.push_back(line);
    // Geometry runs parallel to Entities: the same index belongs to the same entity.
    file.Geometry.push_back({10, 10, 390, 290, 0, 0});
    return file;
  }
  QImage sentinel;
};

}  // namespace

TEST_F(SketchRecording, TheOpenDrawingIsRecordedWithoutTheClipboard) {
  AddTestEntity(1, 10, 10, 390, 290);
  const std::string emf = Dekigata::RecordCurrentDrawing();
  const EmfWalk walk = WalkEmf(QByteArray::fromStdString(emf));
  EXPECT_TRUE(walk.complete);
  EXPECT_GE(walk.lineTo.size(), 1u);
  EXPECT_EQ(Cad::Output.WmfMode, 1);
  ExpectClipboardUntouched();
}

TEST_F(SketchRecording, ADrawingFileIsRecordedAndTheOpenDimensionStyleStays) {
  // 4 and 1.5 occur nowhere in the Settings of SmallDrawing, so a style taken over from the file
  // would be noticed.
  Cad::DimStyle.DimFontSize = 4;
  Cad::DimStyle.DimDigit = 3;
  Cad::DimStyle.ArrowSize = 1.5f;
  const Cad::DimensionStyle before = Cad::DimStyle;
  const std::string path = WriteFile("sketch.kzc", kzc::Serialize(SmallDrawing()));
  const std::string emf = Dekigata::RecordDrawingFile(path);
  const EmfWalk walk = WalkEmf(QByteArray::fromStdString(emf));
  EXPECT_TRUE(walk.complete);
  EXPECT_GE(walk.lineTo.size(), 1u);
  EXPECT_EQ(Cad::Output.WmfMode, 2);
  EXPECT_EQ(Cad::DimStyle.DimFontSize, before.DimFontSize);
  EXPECT_EQ(Cad::DimStyle.DimDigit, before.DimDigit);
  EXPECT_EQ(Cad::DimStyle.ArrowSize, before.ArrowSize);
  ExpectClipboardUntouched();
}

TEST_F(SketchRecording, FilesThatAreNoDrawingAreRefused) {
  std::string newer = kzc::Serialize(SmallDrawing());
  const float version = 1.1f;
  // The version is a float directly behind the magic bytes; copying bytes avoids any demand on its
  // alignment.
  std::memcpy(newer.data() + kzc::Magic.size(), &version, sizeof version);
  std::string cut = kzc::Serialize(SmallDrawing());
  // Magic and version stay intact, so this file fails only further on, where its data ends too
  // early.
  cut.resize(cut.size() - 10);
  const struct {
    std::string path;
    // True where the refusal shows a message; the cut file and the empty path give an empty result
    // in silence.
    bool told;
  } cases[] = {{WriteFile("newer.kzc", newer), true},
               {WriteFile("other.kzc", "PKZIP" + newer.substr(5)), true},
               {env.file("none.kzc").toStdString(), true},
               {WriteFile("cut.kzc", cut), false},
               {"", false}};
  for (const auto& c : cases) {
    if (c.told) env.boxes->Expect(QString::fromUtf8("このデータは読み込むことができません。"), platform::mb::OK,
                                  QString::fromUtf8("ファイルの読み込み"));
    EXPECT_TRUE(Dekigata::RecordDrawingFile(c.path).empty()) << c.path;
    EXPECT_TRUE(env.boxes->AllSeen()) << c.path;
  }
  EXPECT_FALSE(pathutil::FileExists(env.file("none.kzc").toStdString())) << "no file is made";
  ExpectClipboardUntouched();
}
}  // namespace Tessaly
