// A text is as long on the canvas as on the paper and in the metafile: a
// label fitted between two lines on screen stays between them when printed.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "editor_fixture.h"
#include "platform/app_paths.h"
#include "platform/com_registry.h"
#include "platform/surface.h"
#include "store_entities.h"
#include "tessaly/engine/view.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/metafile_output.h"
#include "tessaly/output/paper_output.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The reach of a picture's dark ink along a direction (degrees counter-
// clockwise, y of the picture downward), in pixels.
double InkLength(const QImage& img, double degrees) {
  const double c = std::cos(degrees * kPi / 180), s = -std::sin(degrees * kPi / 180);
  double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(row[x]) >= 128) continue;
      const double along = x * c + y * s;
      low = std::min(low, along), high = std::max(high, along);
    }
  }
  return high >= low ? high - low + 1 : 0;
}

class TextLengthTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_FALSE(platform::com::RegisterServer(QUENDRA_LUMARET)) << "registration";
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    DrawForm->resize(1200, 800);
    DrawForm->surface().Resize(1200, 800);
  }
  void TearDown() override {
    platform::KeepTextPictures = true;
    EditorTest::TearDown();
  }

  static void OneText(const std::string& text, float size, i16 angle) {
    Cad::EntityCount = 0;
    Cad::TextCount = 1;
    TextRecord& r = Cad::Texts[1];
    r = TextRecord{};
    r.LayerNo = 1;
    r.Color = 1;
    r.X = 8000;
    r.Y = 15000;
    r.Size = r.Height = size;
    r.Width = Cad::TextWidth(text, size);
    r.Angle = angle;
    r.FontName = "ＭＳ ゴシック/";
    r.Align = "21";  // its middle on the point, so that any turn stays in view
    r.Text = text + "null";
    Cad::TextFlags[1].clear();
  }

  // World units along the text on the canvas, the view `unitsPerPixel`
  // about the text's point.
  static double CanvasLength(double unitsPerPixel, double degrees) {
    const platform::Surface& s = DrawForm->surface();
    const double w = s.PixelWidth() * unitsPerPixel, h = s.PixelHeight() * unitsPerPixel;
    Cad::SetView(float(8000 - w / 2), float(15000 - h / 2), float(8000 + w / 2), float(15000 + h / 2));
    Cad::RedrawAll();
    return InkLength(s.Image(), degrees) * std::fabs(s.ScaleWidth) / s.PixelWidth();
  }

  // World units along the text on the printed page: the texts' metafile
  // played over the whole A3 paper at 1/100, five world units a pixel.
  double PaperLength(double degrees) {
    const QString file = platform::ResolvePath(env.appPath() + "temp\\Print.emf");
    EXPECT_TRUE(Cad::ExportTextMetafile(file));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QImage page(8400, 5940, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      platform::Surface s(&page);
      Cad::OutPaperPage(s, QRectF(0, 0, 420, 297), 100, f.readAll());
    }
    return InkLength(page, degrees) * 5;
  }
};

// The canvas and the paper draw the fixed-pitch Gothic in the same face:
// kanji, kana (the half-width voiced marks among them), full-width forms
// and half-width letters and digits take one length on both.
TEST_F(TextLengthTest, TextsAreAsLongOnTheCanvasAsOnThePaper) {
  const struct {
    const char* text;
    float size;
    double unitsPerPixel;  // of the canvas: its font is 1.1 x size / this high
    i16 angle;
  } cases[] = {
      {"平面図", 700, 15, 0},
      {"ﾎﾞｯｸｽｶﾙﾊﾞｰﾄ", 300, 6, 0},
      {"側溝　Ｕ－３００　Ｌ＝１２．５ｍ", 500, 12, 0},
      {"測点ＮＯ．１２＋５．０", 350, 8, 0},
      {"側溝　Ｕ－３００　Ｌ＝１２．５ｍ", 500, 12, 90},
      {"測点　ｶｰﾌﾞ", 400, 8, 315},
      {"幅員構成図ﾌﾞﾛｯｸ積", 350, 6, 30},
      // A font height beyond what the canvas keeps as glyphs: drawn by the painter.
      {"横断ﾎﾞｯｸｽ", 800, 5, 0},
      {"横断ﾎﾞｯｸｽ", 800, 5, 60},
      // A small font, whose cell rounds to whole pixels.
      {"計画高ﾊﾞｰﾁｶﾙ", 250, 22, 0},
      // Half-width letters and digits, alone and among kanji.
      {"iiiiWWWW 幅測定", 500, 12, 0},
      {"側溝 U-300 L=12.5m", 500, 12, 0},
      {"NO.12+5.0 BP 測点", 400, 8, 30},
      {"1500x1500", 350, 6, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.angle));
    OneText(c.text, c.size, c.angle);
    const double paper = PaperLength(c.angle);
    ASSERT_GT(paper, c.size);
    const double kept = CanvasLength(c.unitsPerPixel, c.angle);
    EXPECT_NEAR(kept / paper, 1, 0.01) << kept << " on the canvas, " << paper << " on paper";
    platform::KeepTextPictures = false;
    const double afresh = CanvasLength(c.unitsPerPixel, c.angle);
    EXPECT_NEAR(afresh / paper, 1, 0.01) << afresh << " rendered afresh, " << paper << " on paper";
    platform::KeepTextPictures = true;
  }
}

}  // namespace
}  // namespace Tessaly
