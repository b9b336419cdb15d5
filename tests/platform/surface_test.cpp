// The drawing model: user scale, figures at their pixels, styles, the XOR
// pen, persistent and temporary drawing, texts and the device surface.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/surface.h"

using platform::MakeRgb;
using platform::RgbColor;
using platform::Surface;

namespace {

constexpr RgbColor kWhite = MakeRgb(255, 255, 255);
constexpr RgbColor kBlack = MakeRgb(0, 0, 0);
constexpr RgbColor kRed = MakeRgb(255, 0, 0);
constexpr RgbColor kBlue = MakeRgb(0, 0, 255);
constexpr double kPi = 3.14159265358979;

// A 200 x 100 surface whose user scale is pixels with y upward: user
// (x, y) is pixel (x, 100 - y), so y = 100 is the top row.
struct YUp : ::testing::Test {
  Surface s{200, 100};
  void SetUp() override { s.Scale(0, 100, 200, 0); }
  bool Ink(double x, double y, RgbColor back = kWhite) const { return s.Point(x, y) != back; }
};

int Changed(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The rectangle of pixels that differ from the background; null when none.
QRect InkBounds(const QImage& img, QRgb back) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != back) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

TEST_F(YUp, UserScaleMapsCornersAndLengths) {
  EXPECT_DOUBLE_EQ(s.ToPixelX(0), 0);
  EXPECT_DOUBLE_EQ(s.ToPixelY(100), 0);
  EXPECT_DOUBLE_EQ(s.ToPixelY(0), 100);
  EXPECT_DOUBLE_EQ(s.FromPixelY(25), 75);
  EXPECT_EQ(s.ScaleHeight, -100);
  s.Scale(-1000, 500, 1000, -500);  // 10 units per pixel, y up
  EXPECT_DOUBLE_EQ(s.ScaleX(100), 10);
  EXPECT_DOUBLE_EQ(s.ScaleY(100), 10);
  EXPECT_DOUBLE_EQ(s.ToPixelX(0), 100);
  EXPECT_DOUBLE_EQ(s.ToPixelY(0), 50);
  s.ScalePixels();
  EXPECT_EQ(s.ScaleMode, 3);
  EXPECT_DOUBLE_EQ(s.ToPixelX(37), 37);
  EXPECT_DOUBLE_EQ(s.ToPixelY(37), 37);
}

TEST_F(YUp, LineBoxAndPointLandOnTheirPixels) {
  s.Line(10, 10, 150, 60, kRed);
  EXPECT_EQ(s.Point(10, 10), kRed);
  EXPECT_EQ(s.Point(150, 60), kRed);
  EXPECT_EQ(s.Point(80, 35), kRed);  // the middle
  EXPECT_FALSE(Ink(80, 50));
  EXPECT_EQ(s.CurrentX, 150);
  EXPECT_EQ(s.CurrentY, 60);

  s.Box(20, 70, 60, 90, kBlue);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{20, 70}, {60, 70}, {60, 90}, {20, 90}, {40, 70}, {20, 80}})
    EXPECT_EQ(s.Point(x, y), kBlue) << x << "," << y;
  EXPECT_FALSE(Ink(40, 80));  // outline only
  s.Box(100, 70, 110, 80, kBlue, true);
  EXPECT_EQ(s.Point(105, 75), kBlue);
  EXPECT_FALSE(Ink(111, 75));

  s.PSet(5, 95, kRed);
  EXPECT_EQ(s.Point(5, 95), kRed);
  EXPECT_EQ(s.Point(-1, 50), 0xFFFFFFFFu);  // outside reads -1
}

TEST_F(YUp, CircleHitsItsQuadrantsAndAspectShrinksOneAxis) {
  s.Circle(100, 50, 30, kRed);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{130, 50}, {70, 50}, {100, 80}, {100, 20}})
    EXPECT_EQ(s.Point(x, y), kRed) << x << "," << y;
  EXPECT_FALSE(Ink(100, 50));
  EXPECT_TRUE(Ink(121, 71) || Ink(121, 72) || Ink(122, 71));

  Surface flat(200, 100), tall(200, 100);
  for (Surface* t : {&flat, &tall}) t->Scale(0, 100, 200, 0);
  flat.Circle(100, 50, 40, kRed, 0, 0, 0.5);  // radius is the horizontal semi-axis
  EXPECT_EQ(flat.Point(140, 50), kRed);
  EXPECT_EQ(flat.Point(60, 50), kRed);
  EXPECT_EQ(flat.Point(100, 70), kRed);
  EXPECT_EQ(flat.Point(100, 30), kRed);
  tall.Circle(100, 50, 40, kRed, 0, 0, 2);  // radius is the vertical semi-axis
  EXPECT_EQ(tall.Point(100, 90), kRed);
  EXPECT_EQ(tall.Point(120, 50), kRed);
  EXPECT_EQ(tall.Point(80, 50), kRed);
  EXPECT_NE(tall.Point(140, 50), kRed);
}

TEST_F(YUp, ArcRunsCounterClockwiseAndNegativeAnglesDrawTheRadius) {
  s.Circle(100, 50, 30, kRed, 0, kPi / 2, 1, true);  // first quadrant, y up
  EXPECT_EQ(s.Point(130, 50), kRed);
  EXPECT_EQ(s.Point(100, 80), kRed);
  EXPECT_FALSE(Ink(70, 50));
  EXPECT_FALSE(Ink(100, 20));
  EXPECT_FALSE(Ink(115, 50));  // no radius line

  Surface wrap(200, 100);
  wrap.Scale(0, 100, 200, 0);
  wrap.Circle(100, 50, 30, kRed, 3 * kPi / 2, kPi / 2, 1, true);  // through angle 0
  EXPECT_EQ(wrap.Point(130, 50), kRed);
  EXPECT_EQ(wrap.Point(100, 20), kRed);
  EXPECT_EQ(wrap.Point(100, 80), kRed);
  EXPECT_NE(wrap.Point(70, 50), kRed);

  Surface pie(200, 100);
  pie.Scale(0, 100, 200, 0);
  pie.Circle(100, 50, 30, kRed, -0.000001, -kPi / 2, 1, true);
  EXPECT_EQ(pie.Point(115, 50), kRed);  // radius to the start
  EXPECT_EQ(pie.Point(100, 65), kRed);  // radius to the end

  Surface full(200, 100);
  full.Scale(0, 100, 200, 0);
  full.Circle(100, 50, 30, kRed, 0, 2 * kPi, 1, true);  // 0 to 2 pi is the whole circle
  EXPECT_EQ(full.Point(70, 50), kRed);
  EXPECT_EQ(full.Point(100, 20), kRed);
}

TEST_F(YUp, LineStylesFollowThePixelPatternsAtWidthOne) {
  // style: pixels on from the start of a horizontal line 48 pixels long.
  struct Case {
    int style;
    std::string pattern;  // one period, '#' on
  };
  for (const Case& c :
       {Case{1, std::string(18, '#') + std::string(6, '.')}, Case{2, "###..."},
        Case{3, std::string(9, '#') + "......###......"}, Case{4, std::string(9, '#') + "...###...###..."}}) {
    Surface t(200, 100);
    t.Scale(0, 100, 200, 0);
    t.DrawStyle = c.style;
    t.Line(10, 50, 57, 50, kBlack);
    std::string got;
    for (int x = 10; x < 10 + int(c.pattern.size()); ++x) got += t.Point(x, 50) == kBlack ? '#' : '.';
    EXPECT_EQ(got, c.pattern) << "style " << c.style;
  }
  // Wider pens draw solid whatever the style; style 5 draws nothing.
  s.DrawStyle = 2;
  s.DrawWidth = 3;
  s.Line(10, 50, 57, 50, kBlack);
  for (int x = 10; x <= 57; ++x) ASSERT_EQ(s.Point(x, 50), kBlack) << x;
  EXPECT_EQ(s.Point(30, 51), kBlack);
  EXPECT_EQ(s.Point(30, 49), kBlack);
  EXPECT_NE(s.Point(30, 53), kBlack);
  s.DrawStyle = 5;
  s.DrawWidth = 1;
  const QImage before = s.Screen().copy();
  s.Line(0, 0, 199, 99, kRed);
  s.Circle(100, 50, 20, kRed);
  s.Box(5, 5, 40, 40, kRed);
  EXPECT_EQ(Changed(before, s.Screen()), 0);
}

// Each figure drawn once with the XOR pen on white inverts exactly the
// pixels the copy pen paints (no pixel twice: joints, crossings, a line
// drawn there and back), and drawn again restores the image bit for bit.
TEST(SurfaceXorTest, XorInvertsEachPixelOnceAndTwiceRestoresExactly) {
  struct Figure {
    const char* name;
    std::function<void(Surface&)> draw;
  };
  const std::vector<Figure> figures{
      {"line", [](Surface& t) { t.Line(3, 4, 180, 77, kRed); }},
      {"closed polyline with a crossing",
       [](Surface& t) {
         t.Polyline({{10, 10}, {150, 60}, {30, 90}, {180, 95}}, kRed, true);
       }},
      {"there and back",
       [](Surface& t) {
         t.Polyline({{10, 10}, {190, 20}, {10, 10}}, kRed);
       }},
      {"dotted polyline",
       [](Surface& t) {
         t.DrawStyle = 2;
         t.Polyline({{10, 10}, {150, 60}, {30, 90}}, kRed, true);
       }},
      {"wide",
       [](Surface& t) {
         t.DrawWidth = 3;
         t.Polyline({{10, 10}, {150, 60}, {30, 90}}, kRed);
       }},
      {"box", [](Surface& t) { t.Box(20, 20, 120, 70, kRed); }},
      {"filled box", [](Surface& t) { t.Box(20, 20, 120, 70, kRed, true); }},
      {"circle", [](Surface& t) { t.Circle(100, 50, 40.3, kRed); }},
      {"ellipse", [](Surface& t) { t.Circle(100, 50, 70, kRed, 0, 0, 0.4); }},
      {"pie", [](Surface& t) { t.Circle(100, 50, 40, kRed, -0.5, -4, 1, true); }},
      {"point", [](Surface& t) { t.PSet(50, 50, kRed); }},
      {"rotated text",
       [](Surface& t) {
         t.Font.pixelHeight = 24;
         t.Font.escapement = 30;
         t.Font.italic = true;
         t.TextOut(40, 30, QStringLiteral("測量WAVE"), kRed);
       }},
  };
  for (const Figure& f : figures) {
    Surface copy(200, 100), x(200, 100);
    for (Surface* t : {&copy, &x}) t->Scale(0, 100, 200, 0);
    f.draw(copy);
    const QImage white = x.Screen().copy();
    x.DrawMode = 7;
    f.draw(x);
    EXPECT_GT(Changed(white, x.Screen()), 0) << f.name;
    EXPECT_EQ(Changed(white, x.Screen()), Changed(white, copy.Screen())) << f.name;
    // XOR of red on white is cyan wherever the figure is.
    EXPECT_EQ(InkBounds(x.Screen(), 0xFFFFFFFF), InkBounds(copy.Screen(), 0xFFFFFFFF)) << f.name;
    x.DrawStyle = 0;
    x.DrawWidth = 1;
    f.draw(x);
    EXPECT_EQ(Changed(white, x.Screen()), 0) << f.name;
  }
}

TEST(SurfaceXorTest, XorOverADrawingRestoresItOnBothLayers) {
  Surface s(300, 200);
  s.Scale(0, 200, 300, 0);
  s.BackColor = kBlack;
  s.Cls();
  for (int i = 0; i < 20; ++i) s.Line(i * 15, 0, 300 - i * 10, 200, MakeRgb(i * 12, 255 - i * 12, 128));
  s.Circle(150, 100, 60, MakeRgb(255, 255, 0));
  const QImage drawing = s.Screen().copy();
  for (bool autoRedraw : {false, true}) {
    s.AutoRedraw = autoRedraw;
    s.DrawMode = 7;
    for (int pass = 0; pass < 2; ++pass) {
      s.Box(20, 20, 280, 180, MakeRgb(0, 255, 255));
      s.Circle(140, 90, 75, MakeRgb(200, 10, 99), 0.3, 5.1, 1, true);
      s.Line(0, 0, 300, 200, kWhite);
      if (pass == 0) {
        EXPECT_GT(Changed(drawing, s.Screen()), 0);
      }
    }
    EXPECT_EQ(Changed(drawing, s.Screen()), 0) << "AutoRedraw " << autoRedraw;
    EXPECT_EQ(Changed(drawing, s.Image()), 0) << "AutoRedraw " << autoRedraw;
    s.DrawMode = 13;
  }
}

TEST_F(YUp, PersistentAndTemporaryDrawingAndCls) {
  s.AutoRedraw = true;
  s.Line(0, 20, 199, 20, kBlue);
  s.AutoRedraw = false;
  s.Line(0, 40, 199, 40, kRed);
  EXPECT_EQ(s.Point(50, 40), kRed);  // the screen shows both
  EXPECT_EQ(s.Point(50, 20), kBlue);
  EXPECT_EQ(s.Image().pixel(50, 60), 0xFFFFFFFFu);  // the persistent image has no band
  EXPECT_EQ(s.Image().pixel(50, 80), 0xFF0000FFu);

  // Drawing persistently brings the persistent image back alone.
  s.AutoRedraw = true;
  s.PSet(5, 5, kBlack);
  EXPECT_EQ(s.Point(50, 40), kWhite);
  EXPECT_EQ(s.Point(50, 20), kBlue);

  // Cls with persistence off drops the temporary layer only.
  s.AutoRedraw = false;
  s.Line(0, 40, 199, 40, kRed);
  s.CurrentX = 7;
  s.Cls();
  EXPECT_EQ(s.Point(50, 40), kWhite);
  EXPECT_EQ(s.Point(50, 20), kBlue);
  EXPECT_EQ(s.CurrentX, 0);

  // Cls with persistence on clears the persistent image to BackColor.
  s.Line(0, 40, 199, 40, kRed);
  s.AutoRedraw = true;
  s.BackColor = MakeRgb(10, 20, 30);
  s.Cls();
  EXPECT_EQ(s.Point(50, 40), MakeRgb(10, 20, 30));
  EXPECT_EQ(s.Point(50, 20), MakeRgb(10, 20, 30));
  EXPECT_EQ(Changed(s.Image(), s.Screen()), 0);
}

TEST_F(YUp, ScreenHandedOutIsNotChangedByLaterDrawing) {
  s.Line(0, 50, 199, 50, kRed);
  const QImage shown = s.Screen();  // a window keeps a copy while it paints
  s.Line(0, 30, 199, 30, kRed);
  s.AutoRedraw = false;
  s.Line(0, 70, 199, 70, kRed);
  EXPECT_EQ(shown.pixel(10, 70), 0xFFFFFFFFu);
  EXPECT_EQ(shown.pixel(10, 30), 0xFFFFFFFFu);
  EXPECT_EQ(s.Point(10, 30), kRed);
  EXPECT_EQ(s.Point(10, 70), kRed);
}

TEST_F(YUp, OnChangedFollowsVisibleChanges) {
  int calls = 0;
  s.onChanged = [&] { ++calls; };
  s.Line(0, 0, 10, 10, kRed);
  s.Circle(50, 50, 10, kRed);
  s.Line(-500, -500, -400, -400, kRed);  // wholly outside: nothing visible
  s.Cls();
  EXPECT_EQ(calls, 3);
}

TEST_F(YUp, GeometryFarOutsideTheViewStillDrawsItsVisiblePart) {
  s.Line(-1e9, 50, 1e9, 50, kRed);
  EXPECT_EQ(s.Point(0, 50), kRed);
  EXPECT_EQ(s.Point(199, 50), kRed);
  // A circle of radius 10^7 whose left side passes through x = 100.
  s.Circle(100 + 1e7, 30, 1e7, kBlue);
  EXPECT_EQ(s.Point(100, 30), kBlue);
  EXPECT_NE(s.Point(99, 30), kBlue);
  s.Circle(1e12, 1e12, 1, kBlue);  // far away: nothing, no hang
  s.Line(std::nan(""), 0, 10, 10, kBlue);
  // Radii so large that a chord step rounds to nothing, and a point far off
  // the image: drawn without a conversion out of range.
  s.Circle(100, 50, 1e30, kRed);
  s.Circle(100, 50, 1e30, kRed, 0.5, 2.0);
  s.PSet(1e20, -1e20, kRed);
}

TEST_F(YUp, TextSitsInItsCellAndTurnsAboutItsTopLeft) {
  s.Font.name = QStringLiteral("ＭＳ ゴシック");
  s.Font.pixelHeight = 20;
  const QString text = QStringLiteral("日本語");
  const double w = s.TextWidth(text);
  EXPECT_DOUBLE_EQ(s.TextHeight(text), 20);
  EXPECT_GT(w, 50);
  EXPECT_LT(w, 70);

  s.TextOut(40, 80, text, kBlack);  // top left at pixel (40, 20)
  EXPECT_NEAR(s.CurrentX, 40 + w, 1e-9);
  QRect ink = InkBounds(s.Screen(), 0xFFFFFFFF);
  ASSERT_FALSE(ink.isNull());
  EXPECT_TRUE(QRect(40, 20, int(std::ceil(w)), 20).contains(ink))
      << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
  EXPECT_GT(ink.width(), w * 0.8);
  EXPECT_GT(ink.height(), 14);

  Surface r(200, 100);
  r.Scale(0, 100, 200, 0);
  r.Font = s.Font;
  r.Font.escapement = 90;  // the text runs upward from its anchor, its cell to the right
  r.TextOut(100, 10, text, kBlack);
  ink = InkBounds(r.Screen(), 0xFFFFFFFF);
  ASSERT_FALSE(ink.isNull());
  EXPECT_TRUE(QRect(99, 89 - int(std::ceil(w)), 22, int(std::ceil(w)) + 2).contains(ink))
      << ink.x() << " " << ink.y() << " " << ink.width() << " " << ink.height();
  EXPECT_GT(ink.height(), w * 0.8);

  // Measuring is in user units.
  s.Scale(0, 50, 100, 0);  // two pixels per unit
  EXPECT_DOUBLE_EQ(s.TextHeight(text), 10);
  EXPECT_NEAR(s.TextWidth(text), w / 2, 1e-9);
}

TEST(SurfaceFontTest, WindowsJapaneseNamesUseTheInstalledCjkFaces) {
  auto render = [](const QString& name) {
    Surface s(120, 40);
    s.Font.name = name;
    s.Font.pixelHeight = 30;
    s.TextOut(2, 2, QStringLiteral("明朝Ag"), kBlack);
    return s.Screen().copy();
  };
  EXPECT_EQ(render(QStringLiteral("ＭＳ 明朝")), render(QStringLiteral("Noto Serif CJK JP")));
  EXPECT_EQ(render(QStringLiteral("ＭＳ Ｐ明朝")), render(QStringLiteral("Noto Serif CJK JP")));
  // The fixed-pitch Gothic in the face the paper and the metafiles take for it too.
  EXPECT_EQ(render(QStringLiteral("ＭＳ ゴシック")), render(QStringLiteral("IPAGothic")));
  EXPECT_EQ(render(QStringLiteral("ＭＳ Ｐゴシック")), render(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_EQ(render(QStringLiteral("")), render(QStringLiteral("Noto Sans CJK JP")));
  EXPECT_NE(render(QStringLiteral("ＭＳ 明朝")), render(QStringLiteral("ＭＳ ゴシック")));
  EXPECT_NE(render(QStringLiteral("ＭＳ ゴシック")), render(QStringLiteral("ＭＳ Ｐゴシック")));

  // The fixed-pitch Gothic writes half-width letters half an em wide.
  Surface s(10, 10);
  s.Font.name = QStringLiteral("ＭＳ ゴシック");
  s.Font.pixelHeight = 20;
  EXPECT_NEAR(s.TextWidth(QStringLiteral("AB")), 20, 0.1);
  EXPECT_NEAR(s.TextWidth(QStringLiteral("日本")), 40, 0.1);
}

TEST(SurfaceDeviceTest, DrawsStraightOntoTheDevice) {
  QImage page(120, 80, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    Surface s(&page);
    EXPECT_EQ(s.PixelWidth(), 120);
    EXPECT_EQ(s.PixelHeight(), 80);
    s.Scale(0, 80, 120, 0);
    s.AutoRedraw = false;  // no layers: still on the page
    s.DrawMode = 7;        // a page has no XOR: drawn as the copy pen
    s.Line(0, 40, 119, 40, kRed);
    s.Cls();  // a page is not cleared
    s.Circle(60, 40, 20, kBlue);
    EXPECT_TRUE(s.Image().isNull());
  }
  EXPECT_EQ(page.pixel(10, 40), qRgb(255, 0, 0));
  EXPECT_EQ(page.pixel(60, 20), qRgb(0, 0, 255));
}

TEST_F(YUp, ResizeKeepsTheImageAtTheTopLeft) {
  s.Line(0, 100, 199, 100, kRed);  // the top row
  s.Resize(300, 150);
  EXPECT_EQ(s.PixelWidth(), 300);
  EXPECT_EQ(s.Image().pixel(100, 0), qRgb(255, 0, 0));
  EXPECT_EQ(s.Image().pixel(250, 0), qRgb(255, 255, 255));
  EXPECT_EQ(s.Image().pixel(100, 149), qRgb(255, 255, 255));
}

// Curves far larger than the view are flattened only where they pass it, and
// give the pixels of the whole curve's chords drawn one by one.
TEST(SurfaceFarCurveTest, HugeCurvesThroughTheViewDrawTheirWholeChordsPixels) {
  struct Case {
    const char* what;
    double cx, cy, r, aspect, start, end;
    bool arc;
  };
  const Case cases[] = {
      {"circle of radius 1e9 through the middle", 128 + 1e9, 64, 1e9, 1, 0, 0, false},
      {"circle of radius 1e9 across a corner", 707106781 + 200, 707106781 + 100, 1e9, 1, 0, 0, false},
      {"flat ellipse through the view", 100, 64 + 5e8, 1e9, 0.5, 0, 0, false},
      {"arc with both radii drawn", 128, 64 + 4e7, 4e7, 1, -1.0, -2.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pixels as user units on a power-of-two image, so that no unit changes in conversion.
    Surface fast(256, 128), whole(256, 128);
    fast.ScalePixels();
    whole.ScalePixels();
    fast.Circle(c.cx, c.cy, c.r, kBlack, c.start, c.end, c.aspect, c.arc);
    const double rx = c.r, ry = c.r * c.aspect;
    const double a1 = std::fabs(c.start), sweep = c.arc ? std::fabs(c.end) - a1 : 2 * kPi;
    const double step = 2 * std::acos(1 - 0.25 / rx);
    const int n = std::min(200000, int(std::ceil(sweep / step)));
    std::vector<std::pair<double, double>> chords;
    if (c.arc) chords.emplace_back(c.cx, c.cy);
    for (int i = 0; i <= n; ++i) {
      const double a = a1 + sweep * i / n;
      chords.emplace_back(c.cx + rx * std::cos(a), c.cy - ry * std::sin(a));
    }
    if (c.arc) chords.emplace_back(c.cx, c.cy);
    whole.Polyline(chords, kBlack);
    EXPECT_EQ(fast.Screen(), whole.Screen());
    EXPECT_NE(InkBounds(fast.Screen(), 0xFFFFFFFF), QRect());
  }
}

// The glyphs' ink is kept per face, size and turn: a drawing's texts fill the
// cache once and a redraw renders nothing anew; past the bound the kept ink
// is dropped and the texts still come out the same.
TEST(SurfaceGlyphCacheTest, KeepsAFullDrawingsGlyphsWithinItsBound) {
  auto draw = [](Surface& s) {
    s.Cls();
    for (int i = 0; i < 2000; ++i) {
      s.Font.escapement = i % 5 == 0 ? (i * 7) % 360 : 0;
      s.TextOut(20 + (i * 37) % 300, 20 + (i * 53) % 180, QString::fromUtf8("測点No.%1 +%2.5").arg(i).arg(i % 20),
                kBlack);
    }
    return s.Screen().copy();
  };
  Surface s(400, 240);
  s.Font.name = QStringLiteral("ＭＳ ゴシック");
  s.Font.pixelHeight = 16;
  const QImage first = draw(s);
  const platform::TextCacheUse filled = s.TextCache();
  EXPECT_GT(filled.glyphs, 100u);
  EXPECT_LT(filled.bytes, std::size_t(32) << 20);
  EXPECT_EQ(draw(s), first);
  EXPECT_EQ(s.TextCache().rendered, filled.rendered) << "a redraw renders no glyph again";

  Surface tight(400, 240);
  tight.Font = s.Font;
  tight.SetTextCacheBound(filled.bytes / 4);
  EXPECT_EQ(draw(tight), first);
  EXPECT_LE(tight.TextCache().bytes, filled.bytes / 4);
  EXPECT_GT(tight.TextCache().rendered, filled.rendered);
}
