// One small drawing of every entity kind, line types, colours and text
// alignments, drawn whole by the canvas redraw, by the paper output on an
// image page and by the open dialog's preview of its saved file, each
// against its reference picture.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "editor_fixture.h"
#include "picture_compare.h"
#include "platform/app_paths.h"
#include "platform/com_registry.h"
#include "platform/settings.h"
#include "platform/surface.h"
#include "store_entities.h"
#include "tessaly/dialogs/connect_dialogs.h"
#include "tessaly/dialogs/frm_file_open.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/engine/view.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/metafile_output.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/output/paper_output.h"
#include "tessaly/output/text_output.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr int kWidth = 320, kHeight = 226;  // A3's proportions

class WholePictureTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_FALSE(platform::com::RegisterServer(QUENDRA_LUMARET)) << "registration";
    ConnectDialogs(MainForm);
    platform::SaveSetting("Dimension", "FontSize", "1200");
    platform::SaveSetting("Dimension", "FontName", "ＭＳ ゴシック");
    platform::SaveSetting("Dimension", "ArrowSize", "700");
    platform::SaveSetting("Dimension", "Addline", "400");
    platform::SaveSetting("Dimension", "Digit", "0");
    platform::SaveSetting("Dialog", "ArrowSize", "900");
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    Cad::LoadDimensionSettings();
    DrawForm->resize(kWidth, kHeight);
    DrawForm->surface().Resize(kWidth, kHeight);
    // The whole A3 paper at 1/100.
    Cad::SetView(0, 0, 42000, 29700);
    BuildDrawing();
  }

  static void Figure(i16 kind, EntityGeometry g, i16 color, i16 lineType = 0, i16 lineWidth = 1) {
    const int i = AddTestEntity(kind, g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3);
    Cad::Entities[std::size_t(i)].Color = color;
    Cad::Entities[std::size_t(i)].LineType = lineType;
    Cad::Entities[std::size_t(i)].LineWidth = lineWidth;
  }
  static void Text(const char* text, float x, float y, const char* align, i16 color, i16 angle = 0) {
    const int t = ++Cad::TextCount;
    TextRecord& r = Cad::Texts[std::size_t(t)];
    r = TextRecord{};
    r.LayerNo = 1;
    r.Color = color;
    r.X = x;
    r.Y = y;
    r.Size = r.Height = 1400;
    r.Width = Cad::TextWidth(text, r.Size);
    r.Angle = angle;
    r.FontName = "ＭＳ ゴシック/";
    r.Align = align;
    r.Text = std::string(text) + "null";
    Cad::TextFlags[std::size_t(t)].clear();
  }

  // Three rows of figures and a column of texts, all on the paper.
  static void BuildDrawing() {
    // Line types and widths.
    Figure(EntityKind::Line, {1000, 27500, 7000, 27500}, 2);
    Figure(EntityKind::Line, {1000, 26000, 7000, 26000}, 4, 1);
    Figure(EntityKind::Line, {1000, 24500, 7000, 24500}, 3, 0, 3);
    Figure(EntityKind::Line, {1000, 23000, 7000, 23000}, 7, 3);
    Figure(EntityKind::Line, {1000, 21500, 7000, 21500}, 10, 2);
    Figure(EntityKind::Rectangle, {8500, 21500, 14500, 21500, 5000}, 6);
    // A closed chain and an open one.
    Figure(EntityKind::PolylineSegment, {16000, 21500, 22000, 21500, 1, 0}, 3);
    Figure(EntityKind::PolylineSegment, {22000, 21500, 19000, 27500, 2, 1}, 3);
    Figure(EntityKind::PolylineSegment, {23500, 21500, 25500, 27500, 1, 0}, 4, 0, 2);
    Figure(EntityKind::PolylineSegment, {25500, 27500, 27500, 21500, 2, 0}, 4, 0, 2);
    Figure(EntityKind::PolylineSegment, {27500, 21500, 30000, 26000, 3, 0}, 4, 0, 2);

    Figure(EntityKind::Circle, {4000, 15000, 3000}, 2);
    Figure(EntityKind::Arc3P, {8500, 12000, 11500, 18000, 14500, 12000}, 5);
    Figure(EntityKind::CenterArc, {19000, 14000, 3500, 20, 250}, 7);
    Figure(EntityKind::Ellipse, {26500, 16500, 3000, 0.5f, 0}, 12);
    Figure(EntityKind::Ellipse, {26500, 12000, 3000, 0.4f, 0.6f}, 13);

    Figure(EntityKind::Dimension, {1000, 2000, 7000, 2000, 4000, 3000}, 2);
    Figure(EntityKind::DimensionLine, {1000, 6500, 7000, 8500, 3000, 9000}, 4);
    Figure(EntityKind::Arrow, {8500, 2000, 14500, 7000, 0, 3}, 4);
    Figure(EntityKind::Arrow, {8500, 8500, 14500, 8500, 0, 1}, 6, 1);
    Figure(EntityKind::Leader, {16000, 2000, 19000, 7000, 22000, 7000}, 3);

    // Each alignment about the same column, a turned text and a Japanese one.
    Text("TL", 36000, 28000, "00", 1);
    Text("BC", 36000, 24000, "11", 2);
    Text("MR", 36000, 21000, "22", 4);
    Text("BR", 36000, 17000, "12", 3);
    Text("ML", 36000, 14000, "20", 7);
    Text("TC", 36000, 11000, "01", 10);
    Text("ROT", 24000, 3000, "10", 2, 30);
    Text("平面図", 32000, 3000, "10", 1);
  }

  // Each text's rotated box, and the dimension's value, as pixel rectangles
  // with a margin, for the text part of the comparison.
  static std::vector<QRect> TextRects(const platform::Surface& s, int margin = 3) {
    std::vector<QRect> rects;
    auto add = [&](float x1, float y1, float x2, float y2) {
      const QRectF r(QPointF(s.ToPixelX(x1), s.ToPixelY(y1)), QPointF(s.ToPixelX(x2), s.ToPixelY(y2)));
      rects.push_back(r.normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin));
    };
    for (int t = 1; t <= Cad::TextCount; ++t) {
      const TextRecord& r = Cad::Texts[std::size_t(t)];
      const Cad::TextLayout m = Cad::TextMetrics(r, 1);
      const Cad::TextBox b = Cad::RotatedBox(m.StartX, m.StartY, r.Angle, r.Width, r.Height);
      const auto [minX, maxX] = std::minmax_element(b.X.begin() + 1, b.X.end());
      const auto [minY, maxY] = std::minmax_element(b.Y.begin() + 1, b.Y.end());
      add(*minX, *minY, *maxX, *maxY);
    }
    // The value "6000" stands over the middle of the dimension line at y 3000.
    add(2500, 3000, 5500, 4800);
    return rects;
  }

  // The page the printing draws, on an image: the paper's figures through
  // the paper output, then the texts' metafile over the paper outline.
  // The paper output onto an image page that is the whole A3 sheet at 1/100.
  QImage PaperPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kWhite);
    const QString textFile = platform::ResolvePath(env.appPath() + "temp\\Print.emf");
    EXPECT_TRUE(Cad::ExportTextMetafile(textFile));
    QFile f(textFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    {
      platform::Surface page(&image);
      Cad::OutPaperPage(page, QRectF(0, 0, 420, 297), 100, f.readAll());
      paperRects = TextRects(page, 4);
    }
    return image;
  }

  std::vector<QRect> paperRects;
};

TEST_F(WholePictureTest, CanvasRedrawDrawsTheWholeDrawing) {
  Cad::RedrawAll();
  const platform::Surface& s = DrawForm->surface();
  ASSERT_EQ(s.Image().size(), QSize(kWidth, kHeight));
  pictures::ExpectPicture(s.Image(), "canvas", TextRects(s), kWhite);
}

TEST_F(WholePictureTest, PaperOutputDrawsTheWholeDrawingOnThePage) {
  const QImage page = PaperPicture();
  pictures::ExpectPicture(page, "paper", paperRects, kWhite);
}

TEST_F(WholePictureTest, PreviewDrawsTheSavedDrawing) {
  const QString path = env.file("whole.kzc");
  Cad::Modified = 1;
  ASSERT_TRUE(Cad::SaveDrawing(path.toStdString()));
  auto d = std::make_unique<frmFileOpen>(MainForm);
  d->Form_Load();
  d->show();
  d->DrawPreview(path);
  const platform::Surface& s = d->PicPreview->surface();
  pictures::ExpectPicture(s.Image(), "preview", TextRects(s), kWhite);
}

}  // namespace
}  // namespace Tessaly
