// Texts: metrics and start points, boxes, writing or outlining by size,
// culling, hidden layers, the metafile calls and DXF, stored texts on the canvas.
#include <gtest/gtest.h>

#include <QRect>

#include <cmath>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/output/text_output.h"

namespace Tessaly {
namespace {

using platform::com::DispId::DrawText;
using platform::com::DispId::FontRotation;
using platform::com::DispId::PixelsFromX;
namespace FontDispId = platform::com::FontDispId;
namespace DispId = platform::com::DispId;

TextRecord MakeText(float x, float y, float size, const char* align, const char* text, i16 angle = 0) {
  TextRecord r;
  r.LayerNo = 1;
  r.Color = 3;
  r.X = x;
  r.Y = y;
  r.Size = r.Height = size;
  r.Width = Cad::TextWidth(text, size);
  r.Angle = angle;
  r.FontName = "ＭＳ ゴシック/";
  r.Align = align;
  r.Text = std::string(text) + "null";
  return r;
}

QRect InkBounds(const QImage& img, QRgb back) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != back) r |= QRect(x, y, 1, 1);
  return r;
}

// The pixel rectangle of a text box on the fixture's surfaces (y up, one unit a pixel).
QRect BoxPixels(const Cad::TextBox& b) {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int k = 1; k <= 4; ++k) {
    minX = std::min(minX, b.X[k]);
    maxX = std::max(maxX, b.X[k]);
    minY = std::min(minY, b.Y[k]);
    maxY = std::max(maxY, b.Y[k]);
  }
  return QRect(QPoint(int(std::floor(minX)), int(std::floor(300 - maxY))),
               QPoint(int(std::ceil(maxX)), int(std::ceil(300 - minY))));
}

using TextOutputTest = OutputTest;

}  // namespace

TEST_F(TextOutputTest, MetricsGiveCellHeightStartPointAndBox) {
  struct Case {
    float size, unitsPerPixel;
    std::int32_t pixels;
  };
  for (const Case& c :
       {Case{40, 10, 4}, Case{50, 10, 6}, Case{10, 1, 11}, Case{0, 10, 1}, Case{-5, 1, 1}, Case{10, 0, 2147483647}}) {
    TextRecord r = MakeText(0, 0, c.size, "10", "A");
    EXPECT_EQ(Cad::TextMetrics(r, c.unitsPerPixel).FontHeight, c.pixels) << c.size << " / " << c.unitsPerPixel;
  }

  TextRecord r = MakeText(0, 0, 10, "10", "ABC");
  r.Width = 30;
  r.FontName = "ＭＳ ゴシック/      ";
  Cad::TextLayout m = Cad::TextMetrics(r, 1);
  EXPECT_EQ(m.Text, "ABC");
  EXPECT_EQ(m.FontName, "ＭＳ ゴシック");
  EXPECT_NEAR(m.StartX, 0, 1e-5);
  EXPECT_FLOAT_EQ(m.StartY, 11);
  const Cad::TextBox box = Cad::RotatedBox(0, 11, 0, 30, 10);
  EXPECT_EQ(std::vector<float>(box.X.begin() + 1, box.X.end()), (std::vector<float>{0, 30, 30, 0}));
  EXPECT_EQ(std::vector<float>(box.Y.begin() + 1, box.Y.end()), (std::vector<float>{11, 11, 1, 1}));

  // Alignment: vertical then horizontal; anything but 1 and 2 is top and left.
  struct AlignCase {
    const char* align;
    float x, y;
  };
  for (const AlignCase& a : {AlignCase{"22", -30, 6}, AlignCase{"11", -15, 11}, AlignCase{"00", 0, 1},
                             AlignCase{"x2", -30, 1}, AlignCase{"  ", 0, 1}}) {
    r.Align = a.align;
    m = Cad::TextMetrics(r, 1);
    EXPECT_NEAR(m.StartX, a.x, 1e-5) << a.align;
    EXPECT_NEAR(m.StartY, a.y, 1e-5) << a.align;
  }

  // At 90 degrees the base point moves a tenth of the size to the left and the offset turns with it.
  r.Align = "10";
  r.Angle = 90;
  m = Cad::TextMetrics(r, 1);
  EXPECT_NEAR(m.StartX, -11, 1e-5);
  EXPECT_NEAR(m.StartY, 0, 1e-5);
  const Cad::TextBox turned = Cad::RotatedBox(0, 0, 90, 30, 10);
  EXPECT_NEAR(turned.X[2], 0, 1e-5);
  EXPECT_NEAR(turned.Y[2], 30, 1e-5);
  EXPECT_NEAR(turned.X[3], 10, 1e-5);
  EXPECT_NEAR(turned.Y[3], 30, 1e-5);
}

TEST_F(TextOutputTest, LegibleTextsAreWrittenInsideTheirBoxOnThePictureTargets) {
  struct Case {
    const char* align;
    i16 angle;
  };
  for (const Case& c : {Case{"10", 0}, Case{"22", 0}, Case{"21", 0}, Case{"00", 0}, Case{"10", 90}, Case{"11", 30}}) {
    for (i16 target : {1, 2, 3}) {
      platform::Surface& s = *SurfaceOf(target);
      s.Cls();
      const QImage blank = s.Screen().copy();
      const TextRecord r = MakeText(200, 150, 20, c.align, "日本ABC", c.angle);
      Cad::OutText(r, kGreen, target);
      const QRect ink = InkBounds(s.Screen(), blank.pixel(0, 0));
      ASSERT_FALSE(ink.isNull()) << c.align << " " << c.angle << " target " << target;
      const Cad::TextLayout m = Cad::TextMetrics(r, 1);
      const QRect box =
          BoxPixels(Cad::RotatedBox(m.StartX, m.StartY, r.Angle, r.Width, r.Height)).adjusted(-3, -3, 3, 3);
      EXPECT_TRUE(box.contains(ink)) << c.align << " " << c.angle << " target " << target << ": ink " << ink.x() << ","
                                     << ink.y() << " " << ink.width() << "x" << ink.height();
      // Written, not outlined: it fills a good part of its box.
      EXPECT_GT(ink.width() * ink.height(), box.width() * box.height() / 3);
      EXPECT_EQ(s.ForeColor, kGreen);
      EXPECT_EQ(s.Font.name, QStringLiteral("ＭＳ ゴシック"));
    }
  }
}

TEST_F(TextOutputTest, TooSmallOrTooLargeTextsAreTheirBoxOutline) {
  // 40 x 1.1 / 10 = 4 pixels: an outline on the canvas, written on the preview (from 3 pixels).
  Cad::View.UnitsPerPixel = Cad::View.PreviewUnitsPerPixel = 10;
  canvas.Scale(0, 3000, 4000, 0);
  preview.Scale(0, 3000, 4000, 0);
  const TextRecord r = MakeText(1000, 1000, 40, "10", "ABCDEFGHIJ");  // box 224 x 40 units
  Cad::OutText(r, kGreen, 1);
  Cad::OutText(r, kGreen, 2);
  const Cad::TextLayout m = Cad::TextMetrics(r, 10);
  auto bottomRun = [&](platform::Surface& s) {
    int n = 0;
    for (float x = m.StartX; x <= m.StartX + r.Width; x += 10) n += s.Point(x, m.StartY - r.Height) == kGreen;
    return n;
  };
  const int cells = int(r.Width / 10);
  EXPECT_GE(bottomRun(canvas), cells);  // the whole bottom edge
  EXPECT_EQ(canvas.Point(m.StartX, m.StartY), kGreen);
  EXPECT_LT(bottomRun(preview), cells / 2);
  EXPECT_GT(InkCount(QImage(preview.Screen().size(), QImage::Format_RGB32), preview.Screen()), 0);

  // Beyond 1000 pixels: the outline on every picture target.
  canvas.Scale(0, 300, 400, 0);
  Cad::View.UnitsPerPixel = Cad::SketchUnitsPerPixel = 0.01f;
  const TextRecord big = MakeText(1, 1, 10, "10", "A");  // 1100 pixels high
  for (i16 target : {1, 3}) {
    platform::Surface& s = *SurfaceOf(target);
    s.Cls();
    Cad::OutText(big, kGreen, target);
    const Cad::TextLayout b = Cad::TextMetrics(big, 0.01f);
    EXPECT_EQ(b.FontHeight, 1100);
    EXPECT_EQ(s.Point(b.StartX, b.StartY), kGreen) << target;
    EXPECT_NE(s.Point(b.StartX + 2, b.StartY - 5), kGreen) << target;  // inside the box: empty
  }
}

TEST_F(TextOutputTest, CanvasCullsTextsOutsideItsViewOtherTargetsDoNot) {
  const TextRecord r = MakeText(-200, 150, 20, "10", "ABC");  // wholly left of the view
  const QImage blank = canvas.Screen().copy();
  Cad::OutText(r, kGreen, 1);
  EXPECT_EQ(InkCount(blank, canvas.Screen()), 0);
  TextRecord near = r;
  near.X = -near.Width / 2;  // its right half inside
  Cad::OutText(near, kGreen, 1);
  EXPECT_GT(InkCount(blank, canvas.Screen()), 0);

  preview.Scale(-300, 300, 100, 0);
  Cad::OutText(r, kGreen, 2);
  EXPECT_GT(InkCount(blank, preview.Screen()), 0);
  Cad::OutText(r, kGreen, 5);
  EXPECT_EQ(control->callsOf(DrawText).size(), 1u);
}

TEST_F(TextOutputTest, HiddenLayersDrawNothingAnywhereDimensionValuesAlways) {
  Cad::Layers[1].Visible = 0;
  const TextRecord hidden = MakeText(100, 150, 20, "10", "ABC");
  for (i16 target : {1, 2, 3, 5, 6, 7, 8}) Cad::OutText(hidden, kGreen, target);
  for (i16 t : {1, 2, 3}) EXPECT_EQ(SurfaceOf(t)->Point(110, 160), SurfaceOf(t)->BackColor) << t;
  EXPECT_TRUE(control->calls().empty());
  EXPECT_TRUE(CNV::DxfOutput.empty());

  TextRecord value = hidden;
  value.LayerNo = -1;
  Cad::OutText(value, kGreen, 1);
  Cad::OutText(value, kGreen, 8);
  EXPECT_NE(InkBounds(canvas.Screen(), 0xFF000000), QRect());
  EXPECT_NE(CNV::DxfOutput.find("TEXT\r\n"), std::string::npos);
}

TEST_F(TextOutputTest, MetafileGetsTheFontRotationAndTextOfAReducedCopy) {
  control->answers[PixelsFromX] = [](const std::vector<platform::com::Variant>& a) {
    return platform::com::Variant(static_cast<std::int32_t>(std::lround(a.at(0).toDouble() * 2)));
  };
  Cad::TextCount = 1;
  Cad::Texts[1] = MakeText(100, 50, 10, "10", "測点", 30);
  Cad::Texts[1].Bold = -1;
  Cad::Texts[1].Underline = -1;
  Cad::OutText(Cad::Texts[1], kWhite, 5);

  using platform::com::InvokeKind;
  const auto& calls = control->calls();
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[0].dispid, DispId::ForeColor);
  EXPECT_EQ(calls[0].args.at(0).toInt(), 0);  // pure white is recorded black
  EXPECT_EQ(calls[1].dispid, DispId::Font);
  EXPECT_EQ(calls[1].kind, InvokeKind::PropertyGet);
  const std::vector<std::pair<std::string, int>> order{{"font", FontDispId::Name},   {"control", PixelsFromX},
                                                       {"font", FontDispId::Size},   {"font", FontDispId::Bold},
                                                       {"font", FontDispId::Italic}, {"font", FontDispId::Underline},
                                                       {"control", FontRotation},    {"control", DrawText}};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(calls[i + 2].object, order[i].first) << i;
    EXPECT_EQ(calls[i + 2].dispid, order[i].second) << i;
  }
  EXPECT_EQ(calls[2].args.at(0).toString(), QStringLiteral("ＭＳ ゴシック"));
  EXPECT_FLOAT_EQ(calls[3].args.at(0).toSingle(), 8);  // 0.8 of the size
  EXPECT_FLOAT_EQ(calls[4].args.at(0).toSingle(), 16);
  EXPECT_TRUE(calls[5].args.at(0).toBool());
  EXPECT_FALSE(calls[6].args.at(0).toBool());
  EXPECT_TRUE(calls[7].args.at(0).toBool());
  EXPECT_FLOAT_EQ(calls[8].args.at(0).toSingle(), 30);

  // The start point of the reduced size; the stored text keeps its own.
  TextRecord reduced = Cad::Texts[1];
  reduced.Size = 8;
  const Cad::TextLayout m = Cad::TextMetrics(reduced, Cad::View.UnitsPerPixel);
  const DispatchCall& draw = calls.back();
  EXPECT_FLOAT_EQ(draw.args.at(0).toSingle(), m.StartX);
  EXPECT_FLOAT_EQ(draw.args.at(1).toSingle(), m.StartY);
  EXPECT_EQ(draw.args.at(2).toString(), QStringLiteral("測点"));
  EXPECT_FLOAT_EQ(Cad::Texts[1].Size, 10);
  control->clear();
  Cad::OutText(Cad::Texts[1], kWhite, 6);  // the texts-only metafile draws texts the same way
  EXPECT_FLOAT_EQ(control->callsOf(DrawText).at(0).args.at(1).toSingle(), m.StartY);
  EXPECT_FLOAT_EQ(Cad::Texts[1].Size, 10);

  // No scale on the control: its font keeps its size.
  control->clear();
  control->answers[PixelsFromX] = [](const auto&) { return platform::com::Variant(0); };
  Cad::OutText(Cad::Texts[1], kGreen, 5);
  EXPECT_TRUE(control->font->callsOf(FontDispId::Size).empty());
  EXPECT_EQ(control->callsOf(DispId::ForeColor).at(0).args.at(0).toInt(), int(kGreen));
}

TEST_F(TextOutputTest, DxfTakesATenthOfTheSizeThePrinterNothing) {
  const TextRecord r = MakeText(12.5f, 7, 25, "22", "測量");
  Cad::OutText(r, kGreen, 8);
  EXPECT_NE(CNV::DxfOutput.find(" 40\r\n 2.5 \r\n"), std::string::npos);
  EXPECT_NE(CNV::DxfOutput.find(" 10\r\n 12.5 \r\n"), std::string::npos);  // the stored point, whatever the alignment
  const QImage before = printer.Screen().copy();
  Cad::OutText(r, kGreen, 7);
  EXPECT_EQ(InkCount(before, printer.Screen()), 0);
}

TEST_F(TextOutputTest, DrawTextOnCanvasPersistsWhenAskedAndGivesTheCanvasBack) {
  Cad::TextCount = 1;
  Cad::Texts[1] = MakeText(100, 150, 20, "10", "ABC");
  canvas.DrawMode = 7;
  canvas.AutoRedraw = false;
  canvas.DrawStyle = 3;
  Cad::DrawTextOnCanvas(1, 3, 0, 1);
  EXPECT_EQ(canvas.DrawMode, 7);
  EXPECT_FALSE(canvas.AutoRedraw);
  EXPECT_EQ(canvas.DrawStyle, 3);
  // Written with the copy pen into the persistent image: green on black only.
  int green = 0, other = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) {
      const QRgb p = canvas.Image().pixel(x, y);
      green += p == qRgb(0, 255, 0);
      other += p != qRgb(0, 255, 0) && p != qRgb(0, 0, 0);
    }
  EXPECT_GT(green, 50);
  EXPECT_EQ(other, 0);

  // Without persist the canvas's own mode: XOR twice leaves the screen as it was.
  const QImage shown = canvas.Screen().copy();
  Cad::DrawTextOnCanvas(1, 2, 0, 0);
  EXPECT_GT(InkCount(shown, canvas.Screen()), 0);
  Cad::DrawTextOnCanvas(1, 2, 0, 0);
  EXPECT_EQ(InkCount(shown, canvas.Screen()), 0);
  EXPECT_EQ(InkCount(shown, canvas.Image()), 0);
}

TEST_F(TextOutputTest, DrawTextOnCanvasStyleTwoAddsADottedFrame) {
  Cad::TextCount = 2;
  Cad::Texts[1] = MakeText(100, 150, 20, "10", "ABCDEFGH");
  Cad::Texts[2] = Cad::Texts[1];
  Cad::Texts[2].LayerNo = 2;
  Cad::Layers[2].Visible = 0;
  Cad::DrawTextOnCanvas(1, 2, 2, 1);
  const Cad::TextLayout m = Cad::TextMetrics(Cad::Texts[1], 1);
  // Along the bottom edge: dots of three pixels with gaps of three.
  int on = 0, off = 0;
  for (int x = 0; x < 60; ++x) (canvas.Point(m.StartX + x, m.StartY - 20) == kRed ? on : off)++;
  EXPECT_GT(on, 20);
  EXPECT_GT(off, 20);
  EXPECT_EQ(canvas.DrawStyle, 0);

  const QImage before = canvas.Screen().copy();
  Cad::DrawTextOnCanvas(2, 2, 2, 1);  // hidden layer
  Cad::DrawTextOnCanvas(5, 2, 2, 1);  // no such text
  EXPECT_EQ(InkCount(before, canvas.Screen()), 0);
}

// The canvas keeps each text shaped for its font and size, and the picture
// of its ink for its turn and colour: written again, at another view scale
// and back, and in other styles of the same words, the texts give the
// pixels of texts written afresh on a new surface.
TEST_F(TextOutputTest, KeptShapesGiveThePixelsOfTextsShapedAfresh) {
  const char* aligns[] = {"10", "11", "12", "20", "21", "22", "30", "31", "32"};
  const i16 angles[] = {0, 30, 90, 135, 270, 315};
  // The same words in a regular face above and in other styles and sizes below.
  auto texts = [&](bool styled) {
    std::vector<TextRecord> out;
    for (int k = 0; k < 18; ++k) {
      const std::string words = "測点No." + std::to_string(k % 9) + "擁壁ab";
      TextRecord r = MakeText(float(30 + (k % 6) * 65), float(styled ? 40 + (k / 6) * 40 : 190 + (k / 6) * 40),
                              styled && k % 2 ? 14 : 10, aligns[k % 9], words.c_str(), angles[k % 6]);
      r.Bold = styled && k % 3 == 0;
      r.Italic = styled && k % 3 == 1;
      r.Underline = styled && k % 4 == 3;
      out.push_back(r);
    }
    return out;
  };
  const std::vector<TextRecord> plain = texts(false), styled = texts(true);
  auto draw = [](platform::Surface& s, const std::vector<TextRecord>& list, float unitsPerPixel) {
    Cad::View.UnitsPerPixel = unitsPerPixel;
    s.Scale(0, 300 * unitsPerPixel, 400 * unitsPerPixel, 0);
    s.BackColor = kBlack;
    s.Cls();
    Cad::SetTargetSurface(1, &s);
    for (const TextRecord& r : list) {
      TextRecord placed = r;
      placed.X *= unitsPerPixel, placed.Y *= unitsPerPixel;
      placed.Size *= unitsPerPixel, placed.Height *= unitsPerPixel, placed.Width *= unitsPerPixel;
      Cad::OutText(placed, kWhite, 1);
    }
    return s.Screen().copy();
  };
  // Each set alone on a surface of its own, nothing shaped before and every text written.
  platform::KeepTextPictures = false;
  platform::Surface fresh1(400, 300), fresh2(400, 300);
  const QImage plainAlone = draw(fresh1, plain, 1), styledAlone = draw(fresh2, styled, 1);
  platform::KeepTextPictures = true;
  ASSERT_NE(plainAlone, styledAlone);

  std::vector<TextRecord> both = plain;
  both.insert(both.end(), styled.begin(), styled.end());
  // Written one after the other, the styled texts' ink lies over the plain ones'.
  const QRgb back = plainAlone.pixel(0, 0);
  QImage expected = plainAlone;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (styledAlone.pixel(x, y) != back) expected.setPixel(x, y, styledAlone.pixel(x, y));

  platform::Surface kept(400, 300);
  EXPECT_EQ(draw(kept, both, 1), expected) << "shaped in one pass, the same words in other styles";
  EXPECT_EQ(draw(kept, both, 1), expected) << "written again";
  draw(kept, both, 2);
  EXPECT_EQ(draw(kept, both, 1), expected) << "after another scale";
  Cad::SetTargetSurface(1, &canvas);
}
}  // namespace Tessaly
