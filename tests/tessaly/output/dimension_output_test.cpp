// Dimensions, arrows and leaders: their strokes in order (recorded on the
// metafile control), the value text, the other targets, and the geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output_fixture.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace {

using platform::com::DispId::DrawLine;
using platform::com::DispId::DrawText;
using platform::com::DispId::FontRotation;

// Components of an arrowhead barb of length 3 at 15 degrees, about 2.898 and 0.776. The 3 has to
// equal the DimArrowSize that SetUp stores, or the expected strokes no longer match.
const float kC15 = static_cast<float>(3 * std::cos(15 * 3.14159265358979 / 180));
const float kS15 = static_cast<float>(3 * std::sin(15 * 3.14159265358979 / 180));

struct Stroke {
  float x1, y1, x2, y2;
};

class DimensionTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    // The overshoot of the extension lines: an offset of 20 gives extension lines that end at 22.
    Cad::DimStyle.DimAddline = 2;
    Cad::DimStyle.DimArrowSize = 3;
    Cad::DimStyle.ArrowSize = 3;
    Cad::DimStyle.DimDigit = 0;
    Cad::DimStyle.DimFontSize = 5;
    Cad::DimStyle.DimFontName = "ＭＳ ゴシック/";
  }
  // Draws on the recording control and answers the strokes.
  std::vector<Stroke> Strokes(i16 kind, float x1, float y1, float x2, float y2, float x3, float y3, i16 target = 5) {
    // Cleared first, so whatever a test reads from the control after Strokes belongs to the latest
    // dimension alone.
    control->clear();
    // Set to 2 before each draw and read back after it, so lastPlacement shows what the draw made
    // of it: an arrow with y3 of 3 leaves 3, a leader leaves 1.
    i16 placement = 2;
    // The 2 and the first 3 after the 0 are palette numbers, lines and value. The target picks
    // where the parts go: 5 records everything on the control, 6 the value only, 1 paints the
    // canvas, 8 writes DXF text.
    Cad::DrawDimension(kind, x1, y1, x2, y2, x3, y3, placement, 0, 2, 3, target);
    lastPlacement = placement;
    std::vector<Stroke> out;
    for (const auto& a : ArgsOf(DrawLine)) out.push_back({a.at(0), a.at(1), a.at(2), a.at(3)});
    return out;
  }
  i16 lastPlacement = 0;
};

void ExpectStrokes(const std::vector<Stroke>& got, const std::vector<Stroke>& want, const char* what) {
  // A wrong count leaves this helper before the loop can index past the shorter list. It does not
  // end the calling test, which goes on with its next check.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 1e-4) << what << " stroke " << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 1e-4) << what << " stroke " << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 1e-4) << what << " stroke " << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 1e-4) << what << " stroke " << i;
  }
}

}  // namespace

TEST_F(DimensionTest, DimensionStrokesValueAndOrder) {
  // Extension lines first, then the two heads, the measured segment last. Barbs turn from the
  // direction into the line, plus 15 degrees before minus 15; at the second point that direction
  // is 180 degrees, so its lower barb comes first.
  ExpectStrokes(Strokes(8, 0, 0, 100, 0, 50, 20),
                {{0, 0, 0, 22},
                 {100, 0, 100, 22},
                 {0, 20, kC15, 20 + kS15},
                 {0, 20, kC15, 20 - kS15},
                 {100, 20, 100 - kC15, 20 - kS15},
                 {100, 20, 100 - kC15, 20 + kS15},
                 {0, 20, 100, 20}},
                "above");
  // The value comes after the extension lines; drawn in the value's table colour.
  std::vector<int> ids = DispIds();
  // Colour and font calls are dropped here, which leaves just the order of lines and text to
  // compare.
  std::vector<int> lines;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == DrawLine || ids[i] == DrawText) lines.push_back(ids[i]);
  EXPECT_EQ(lines, (std::vector<int>{DrawLine, DrawLine, DrawText, DrawLine, DrawLine, DrawLine, DrawLine, DrawLine}));
  const auto text = control->callsOf(DrawText).at(0).args;
  EXPECT_EQ(text.at(2).toString(), QStringLiteral("100"));
  // Start: half the width (3 x 5 x 0.56) left of the middle, a twentieth of
  // the size above the line, then the text's own offsets at 0.8 of its size.
  EXPECT_NEAR(text.at(0).toSingle(), 50 - 4.2f, 1e-4);
  EXPECT_NEAR(text.at(1).toSingle(), 20 + 0.25f + 0.4f + 5, 1e-4);
  EXPECT_FLOAT_EQ(control->callsOf(FontRotation).at(0).args.at(0).toSingle(), 0);
  const auto colours = control->callsOf(platform::com::DispId::ForeColor);
  // Lines take palette entry 2 and the value entry 3, the two numbers that Strokes passes.
  EXPECT_EQ(colours.front().args.at(0).toInt(), int(Cad::Palette.Colors[2]));
  EXPECT_EQ(colours[2].args.at(0).toInt(), int(Cad::Palette.Colors[3]));

  // With the offset below, the extension lines run to -22, while the barbs keep their order
  // because they follow the line and not the side.
  ExpectStrokes(Strokes(8, 0, 0, 100, 0, 50, -20),
                {{0, 0, 0, -22},
                 {100, 0, 100, -22},
                 {0, -20, kC15, -20 + kS15},
                 {0, -20, kC15, -20 - kS15},
                 {100, -20, 100 - kC15, -20 - kS15},
                 {100, -20, 100 - kC15, -20 + kS15},
                 {0, -20, 100, -20}},
                "below");
}

TEST_F(DimensionTest, ValueTextNeverReadsUpsideDown) {
  struct Case {
    float x1, y1, x2, y2, x3, y3;
    float angle;
  };
  // Each pair is one line walked both ways. Directions of 180, 225 and -90 degrees come out as 0,
  // 45 and 90, so a vertical value has a single reading direction.
  for (const Case& c :
       {Case{0, 0, 100, 0, 50, 20, 0}, Case{100, 0, 0, 0, 50, 20, 0}, Case{0, 100, 0, 0, 20, 50, 90},
        Case{0, 0, 0, 100, 20, 50, 90}, Case{0, 0, 100, 100, 0, 100, 45}, Case{100, 100, 0, 0, 0, 100, 45}}) {
    // The strokes are not needed here; the call is made for the FontRotation it leaves on the
    // control.
    Strokes(8, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_FLOAT_EQ(control->callsOf(FontRotation).at(0).args.at(0).toSingle(), c.angle)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
  // Reversed, the value stands at the same place.
  Strokes(8, 0, 0, 100, 0, 50, 20);
  const auto forward = ArgsOf(DrawText).at(0);
  Strokes(8, 100, 0, 0, 0, 50, 20);
  const auto backward = ArgsOf(DrawText).at(0);
  EXPECT_NEAR(forward[0], backward[0], 1e-4);
  EXPECT_NEAR(forward[1], backward[1], 1e-4);

  // Two digits round 1234.5678 to 1234.57, where the 0 from SetUp gives whole numbers such as 100.
  Cad::DimStyle.DimDigit = 2;
  Strokes(8, 0, 0, 1234.5678f, 0, 600, 10);
  EXPECT_EQ(control->callsOf(DrawText).at(0).args.at(2).toString(), QStringLiteral("1234.57"));
}

TEST_F(DimensionTest, DegenerateAndShortDimensions) {
  // Offset point on the measured line: the segment and its two heads only.
  ExpectStrokes(Strokes(8, 0, 0, 100, 0, 50, 0),
                {{0, 0, kC15, kS15},
                 {0, 0, kC15, -kS15},
                 {100, 0, 100 - kC15, -kS15},
                 {100, 0, 100 - kC15, kS15},
                 {0, 0, 100, 0}},
                "on the line");
  EXPECT_TRUE(control->callsOf(DrawText).empty());

  // Shorter than 1 with the offset on the right: the overshoot points back
  // towards the measured points, the extension lines stop short.
  const auto shortOne = Strokes(7, 0, 0, 0.5f, 0, 0.25f, -10);
  // Two extension lines, four barbs and the segment. The end at -8 is -10 + 2: for a length of 0.5
  // the overshoot is added as if the offset lay on the left, while the segment itself stays at
  // -10.
  ASSERT_EQ(shortOne.size(), 7u);
  EXPECT_NEAR(shortOne[0].y2, -8, 1e-4);
  EXPECT_NEAR(shortOne[6].y1, -10, 1e-4);

  Cad::DimStyle.DimAddline = 0;
  // Without overshoot the extension lines end exactly on the dimension line.
  const auto flush = Strokes(7, 0, 0, 100, 0, 50, 20);
  EXPECT_NEAR(flush[0].y2, 20, 1e-4);
  EXPECT_NEAR(flush[1].y2, 20, 1e-4);
  EXPECT_TRUE(control->callsOf(DrawText).empty());  // a dimension line has no value
}

TEST_F(DimensionTest, ArrowsAndLeaders) {
  struct Case {
    float y3;
    i16 placement;
    std::size_t strokes;
  };
  // For an arrow, y3 carries the head placement, rounded with ties to even: 2.5 becomes 2 and 3.5
  // becomes 4. The shaft is one stroke and each head adds two, so 1 and 3 give three strokes, 2
  // gives five, 0 and 4 the bare shaft.
  for (const Case& c : {Case{1, 1, 3}, Case{2, 2, 5}, Case{3, 3, 3}, Case{0, 0, 1}, Case{4, 4, 1}, Case{2.5f, 2, 5},
                        Case{3.5f, 4, 1}}) {
    const auto s = Strokes(9, 0, 0, 100, 0, 0, c.y3);
    EXPECT_EQ(lastPlacement, c.placement) << c.y3;
    ASSERT_EQ(s.size(), c.strokes) << c.y3;
    if (c.placement == 3) {
      EXPECT_NEAR(s[0].x1, 100, 1e-5);  // the head at the second point
    }
    EXPECT_NEAR(s.back().x2, 100, 1e-5);  // the shaft last
  }
  // The second leg is drawn first. The first leg rises at 45 degrees, so its barbs stand at 45 +
  // 15 = 60 and 45 - 15 = 30 degrees, and the first leg itself closes the list.
  ExpectStrokes(Strokes(11, 0, 0, 50, 50, 100, 50),
                {{50, 50, 100, 50},
                 {0, 0, static_cast<float>(3 * std::cos(60 * 3.14159265358979 / 180)),
                  static_cast<float>(3 * std::sin(60 * 3.14159265358979 / 180))},
                 {0, 0, static_cast<float>(3 * std::cos(30 * 3.14159265358979 / 180)),
                  static_cast<float>(3 * std::sin(30 * 3.14159265358979 / 180))},
                 {0, 0, 50, 50}},
                "leader");
  EXPECT_EQ(lastPlacement, 1);
  EXPECT_EQ(Strokes(11, 0, 0, 50, 50, 50, 50).size(), 3u);  // no second leg
  EXPECT_TRUE(Strokes(1, 0, 0, 50, 50, 50, 50).empty());    // not a dimension kind
}

TEST_F(DimensionTest, TextsOnlyMetafileRecordsTheValueAlone) {
  EXPECT_TRUE(Strokes(8, 0, 0, 100, 0, 50, 20, 6).empty());
  EXPECT_EQ(control->callsOf(DrawText).size(), 1u);
  // These kinds carry no value, so on this target not even a colour or font call may be recorded.
  for (i16 kind : {7, 9, 11}) {
    Strokes(kind, 0, 0, 100, 0, 50, 2, 6);
    EXPECT_TRUE(control->calls().empty()) << kind;
  }
}

TEST_F(DimensionTest, CanvasAndDxfShowTheSameParts) {
  // Larger sizes than in SetUp, so that barbs and glyphs cover enough pixels to sample.
  Cad::DimStyle.DimFontSize = 20;
  Cad::DimStyle.DimArrowSize = 10;
  i16 placement = 2;
  Cad::DrawDimension(8, 100, 100, 300, 100, 200, 150, placement, 0, 2, 3, 1);
  EXPECT_EQ(canvas.Point(100, 152), kRed);  // extension line end
  EXPECT_EQ(canvas.Point(100, 120), kRed);
  EXPECT_EQ(canvas.Point(200, 150), kRed);  // dimension line
  EXPECT_EQ(canvas.Point(100 + 10 * 0.9659f, 150 + 10 * 0.2588f), kRed);
  // Counts green pixels in a box around the middle. The limit of 20 asks for visible text without
  // fixing the exact glyph shapes.
  int value = 0;  // the value text above the middle, in green
  for (int x = 170; x < 230; ++x)
    for (int y = 151; y < 180; ++y) value += canvas.Point(x, y) == kGreen;
  EXPECT_GT(value, 20);

  Cad::DrawDimension(8, 100, 100, 300, 100, 200, 150, placement, 0, 2, 3, 8);
  std::vector<std::string> names;
  for (std::size_t p = CNV::DxfOutput.find("  0\r\n"); p != std::string::npos;
       p = CNV::DxfOutput.find("  0\r\n", p + 1)) {
    // The marker "  0" with its line end is five characters, so the entity name starts at p + 5
    // and runs to the next line end.
    const std::size_t start = p + 5;
    names.push_back(CNV::DxfOutput.substr(start, CNV::DxfOutput.find("\r\n", start) - start));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"LINE", "LINE", "TEXT", "LINE", "LINE", "LINE", "LINE", "LINE"}));
  EXPECT_NE(CNV::DxfOutput.find("\r\n  1\r\n200\r\n"), std::string::npos);
  EXPECT_NE(CNV::DxfOutput.find(" 40\r\n 2 \r\n"), std::string::npos);  // a tenth of 20
}

TEST(DimensionGeometryTest, LineEndsSideAndPlacementHelpers) {
  Cad::DimStyle.DimAddline = 2;
  // The -1 fill shows which slots were written: the ends go to indexes 3 and 4, and index 1 must
  // stay as it was.
  std::vector<float> xs(5, -1), ys(5, -1);
  Cad::DimensionLineEnds(0, 0, 100, 0, 50, 20, xs, ys);
  EXPECT_NEAR(xs[3], 0, 1e-5);
  EXPECT_NEAR(ys[3], 22, 1e-5);
  EXPECT_NEAR(xs[4], 100, 1e-5);
  EXPECT_NEAR(ys[4], 22, 1e-5);
  EXPECT_EQ(xs[1], -1);
  // Two cases that write nothing: an offset point on the line, and vectors of four elements, which
  // have no index 4.
  std::vector<float> untouched(5, -1), small(4, -1);
  Cad::DimensionLineEnds(0, 0, 100, 0, 50, 0, untouched, untouched);
  Cad::DimensionLineEnds(0, 0, 100, 0, 50, 20, small, small);
  EXPECT_EQ(untouched, std::vector<float>(5, -1));
  EXPECT_EQ(small, std::vector<float>(4, -1));
  // The style is global and this test has no fixture of its own, so the overshoot of 2 is not left
  // standing.
  Cad::DimStyle.DimAddline = 0;

  struct Side {
    float x1, y1, x2, y2, x3, y3;
    bool left;
  };
  // A point on the line counts as left, and reversing the line swaps the sides. A line shorter
  // than 1 answers left even for a point on its right, as the last case shows.
  for (const Side& s : {Side{0, 0, 10, 0, 5, 5, true}, Side{0, 0, 10, 0, 5, -5, false}, Side{0, 0, 10, 0, 5, 0, true},
                        Side{10, 0, 0, 0, 5, -5, true}, Side{0, 0, 0.5f, 0, 0, -5, true}})
    EXPECT_EQ(Cad::SideOfLine(s.x1, s.y1, s.x2, s.y2, s.x3, s.y3), s.left) << s.x3 << "," << s.y3;

  float x = 0, y = 0;
  // The point lies beyond the second point by the given distance: 10 + 5 = 15. Equal points have
  // no direction, so the step goes along -x: 3 - 2 = 1.
  Cad::TextPosition(0, 0, 10, 0, 5, -1, x, y);
  EXPECT_FLOAT_EQ(x, 15);
  EXPECT_FLOAT_EQ(y, 0);
  Cad::TextPosition(3, 3, 3, 3, 2, -1, x, y);  // coincident: along -x
  EXPECT_FLOAT_EQ(x, 1);
  EXPECT_FLOAT_EQ(y, 3);
  Cad::TextPosition(0, 0, 3, 0, 0.5f, 0, x, y);  // 3.5 to the even 4
  EXPECT_FLOAT_EQ(x, 4);
  // A step of 2 to the left of the line, measured from its first point. With equal points there is
  // no direction and x and y keep their old 7 and 8.
  Cad::PointAcross(0, 0, 10, 0, 2, -1, x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, 2);
  x = 7, y = 8;
  Cad::PointAcross(1, 1, 1, 1, 2, 2, x, y);
  EXPECT_FLOAT_EQ(x, 7);
  EXPECT_FLOAT_EQ(y, 8);
}
}  // namespace Tessaly
