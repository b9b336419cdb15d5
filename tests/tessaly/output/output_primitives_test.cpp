// The figure primitives on every target: pixels on the picture targets, the
// control's calls on the metafile, the writers' records in DXF.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "output_fixture.h"
#include "tessaly/output/output_primitives.h"

namespace Tessaly {
namespace {

using platform::com::DispId::DrawArc;
using platform::com::DispId::DrawCircle;
using platform::com::DispId::DrawEllipse;
using platform::com::DispId::DrawLine;
using platform::com::DispId::DrawLineTo;
using platform::com::DispId::DrawMoveTo;
using platform::com::DispId::DrawPixel;
using platform::com::DispId::ForeColor;

constexpr double kPi = 3.14159265358979;

using PrimitivesTest = OutputTest;

// A point in world units, which on the fixture's surfaces are pixels. With `ink` true, green must
// show within a pixel of it; with `ink` false, the point and its eight neighbours must all be free
// of green.
struct Probe {
  float x, y;
  bool ink;
};

// One figure drawn on each picture target (1, 2, 3, 7) in green, then
// probed at points on and off it.
struct FigureCase {
  const char* name;
  // Takes the target as an argument so that one figure, with the same coordinates and colour, can
  // be repeated on four surfaces and held against the same probes.
  std::function<void(i16 target)> draw;
  std::vector<Probe> probes;
};

}  // namespace

TEST_F(PrimitivesTest, FiguresLandOnTheirPointsOnEveryPictureTarget) {
  // The offset on each axis of a point at 45 degrees on a circle of radius 50: 50 x 0.7071 =
  // 35.36. About the centre (200, 150) that gives (235.36, 185.36), some 15 units outside the
  // straight chord from (250, 150) to (200, 200), so it tells an arc from a chord.
  const float c45 = static_cast<float>(50 * std::cos(kPi / 4));
  const std::vector<FigureCase> cases{
      {"line",
       [](i16 t) { Cad::OutLine(20, 30, 220, 130, kGreen, t); },
       {{20, 30, true}, {220, 130, true}, {120, 80, true}, {120, 100, false}}},
      // Base (100, 100)-(200, 100), width 40 upward, -40 downward.
      {"band left",
       [](i16 t) { Cad::OutBand(100, 100, 200, 100, 40, kGreen, t); },
       {{100, 100, true}, {200, 140, true}, {100, 140, true}, {150, 140, true}, {150, 120, false}, {150, 60, false}}},
      {"band right",
       [](i16 t) { Cad::OutBand(100, 100, 200, 100, -40, kGreen, t); },
       {{200, 60, true}, {100, 60, true}, {150, 60, true}, {150, 140, false}}},
      {"circle",
       [](i16 t) { Cad::OutCircle(200, 150, 50, kGreen, t); },
       {{250, 150, true}, {150, 150, true}, {200, 200, true}, {200, 100, true}, {200, 150, false}}},
      // From (250, 150) through (200, 200) to (150, 150): the upper half.
      {"three-point arc",
       [](i16 t) { Cad::OutArc3P(250, 150, 200, 200, 150, 150, kGreen, t); },
       {{250, 150, true}, {150, 150, true}, {200, 200, true}, {200 + c45, 150 + c45, true}, {200, 100, false}}},
      // The same points clockwise: still the arc through the middle point.
      {"three-point arc reversed",
       [](i16 t) { Cad::OutArc3P(150, 150, 200, 200, 250, 150, kGreen, t); },
       {{200, 200, true}, {200, 100, false}}},
      {"centre arc",
       [](i16 t) { Cad::OutArc(200, 150, 50, 90, 180, kGreen, t); },
       {{200, 200, true}, {150, 150, true}, {200 - c45, 150 + c45, true}, {250, 150, false}, {200, 100, false}}},
      {"centre arc 0 to 360",
       [](i16 t) { Cad::OutArc(200, 150, 50, 0, 360, kGreen, t); },
       {{250, 150, true}, {150, 150, true}, {200, 100, true}, {200, 200, true}}},
      // Aspect 2, radius 100: 50 either side horizontally, 100 vertically.
      {"ellipse",
       [](i16 t) { Cad::OutEllipse(200, 150, 100, 2, 0, kGreen, t); },
       {{250, 150, true}, {150, 150, true}, {200, 250, true}, {200, 50, true}, {300, 150, false}}},
      {"flat ellipse",
       [](i16 t) { Cad::OutEllipse(200, 150, 100, 0.5, 0, kGreen, t); },
       {{300, 150, true}, {100, 150, true}, {200, 200, true}, {200, 100, true}}},
      // Turned a quarter: the long axis lies along x.
      {"turned ellipse",
       [](i16 t) { Cad::OutEllipse(200, 150, 100, 2, static_cast<float>(kPi / 2), kGreen, t); },
       {{300, 150, true}, {100, 150, true}, {200, 200, true}, {200, 100, true}, {200, 250, false}}},
  };
  for (const FigureCase& c : cases) {
    for (i16 target : {1, 2, 3, 7}) {
      platform::Surface& s = *SurfaceOf(target);
      // The surfaces are used again by each case, so the figure before has to go first; a probe
      // that expects no ink could otherwise meet it.
      s.Cls();
      c.draw(target);
      for (const Probe& p : c.probes) {
        // On the figure: this pixel or a neighbour (chords and rounding stay within one).
        bool ink = false;
        // Both kinds of probe search this block of 3 by 3 pixels, so a point off the figure has to
        // lie at least two pixels away from it. In "band left", (150, 120) is 20 units from both
        // long edges.
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy) ink |= s.Point(p.x + dx, p.y + dy) == kGreen;
        if (p.ink)
          EXPECT_TRUE(ink) << c.name << " target " << target << " at " << p.x << "," << p.y;
        else
          EXPECT_FALSE(ink) << c.name << " target " << target << " at " << p.x << "," << p.y;
      }
    }
  }
}

TEST_F(PrimitivesTest, DegenerateFiguresAndUnusedTargetsDrawNothing) {
  // copy() makes deep copies, which later drawing on the surfaces cannot change. Each target needs
  // its own, as the printer starts grey and the canvas black.
  std::map<i16, QImage> blank;
  for (i16 t : {1, 2, 3, 7}) blank[t] = SurfaceOf(t)->Screen().copy();
  Cad::OutBand(100, 100, 100.005f, 100, 40, kGreen, 1);  // base line 0.005 long
  Cad::OutArc3P(0, 0, 50, 50, 100, 100, kGreen, 1);      // collinear
  Cad::OutArc3P(10, 10, 10, 10, 100, 100, kGreen, 1);    // coincident
  EXPECT_EQ(InkCount(blank[1], canvas.Screen()), 0);

  // None of these numbers takes figures, although 6 does take texts. The coordinates would draw on
  // a picture target, so the empty result comes from the target number.
  for (i16 target : {0, 4, 6, 9, -1}) {
    Cad::OutLine(20, 30, 220, 130, kGreen, target);
    Cad::OutBand(100, 100, 200, 100, 40, kGreen, target);
    Cad::OutCircle(200, 150, 50, kGreen, target);
    Cad::OutArc3P(250, 150, 200, 200, 150, 150, kGreen, target);
    Cad::OutArc(200, 150, 50, 0, 90, kGreen, target);
    Cad::OutEllipse(200, 150, 100, 2, 0.5f, kGreen, target);
  }
  for (i16 t : {1, 2, 3, 7}) EXPECT_EQ(InkCount(blank[t], SurfaceOf(t)->Screen()), 0) << t;
  EXPECT_TRUE(control->calls().empty());
  EXPECT_TRUE(CNV::DxfOutput.empty());

  // A device that is not there: nothing, and no harm.
  Cad::ResetOutputTargets();
  // The fixture still owns the canvas after the reset, so its pixels can be compared with the
  // first picture even though it is no longer a target.
  Cad::OutLine(20, 30, 220, 130, kGreen, 1);
  Cad::OutEllipse(200, 150, 100, 2, 0.5f, kGreen, 5);
  EXPECT_EQ(InkCount(blank[1], canvas.Screen()), 0);
}

TEST_F(PrimitivesTest, ABandOfWidthZeroShowsItsBaseLineEvenWithTheXorPen) {
  // Mode 7 is the XOR pen: a second pass over a pixel brings back its old colour. At width 0 both
  // long edges fall on the same pixels, so drawing one after the other would wipe out the band.
  canvas.DrawMode = 7;
  const QImage before = canvas.Screen().copy();
  Cad::OutBand(100, 100, 200, 100, 0, kGreen, 1);
  EXPECT_NE(canvas.Point(150, 100), kBlack);
  EXPECT_NE(canvas.Point(100, 100), kBlack);
  // The same call again must restore every pixel, the corners included.
  Cad::OutBand(100, 100, 200, 100, 0, kGreen, 1);
  EXPECT_EQ(InkCount(before, canvas.Screen()), 0);
}

TEST_F(PrimitivesTest, PureWhiteLinesAreBlackOnPaperOtherFiguresKeepTheirColour) {
  Cad::OutLine(20, 50, 300, 50, kWhite, 1);
  Cad::OutLine(20, 50, 300, 50, kWhite, 7);
  Cad::OutCircle(200, 150, 50, kWhite, 7);
  Cad::OutBand(20, 200, 300, 200, 20, kWhite, 7);
  EXPECT_EQ(canvas.Point(100, 50), kWhite);
  // The printer's ground is grey, so neither black nor white ink can be mistaken for bare paper.
  // (250, 150) is the rightmost point of the circle and (100, 200) lies on the base line of the
  // band.
  EXPECT_EQ(printer.Point(100, 50), kBlack);
  EXPECT_EQ(printer.Point(250, 150), kWhite);
  EXPECT_EQ(printer.Point(100, 200), kWhite);

  Cad::OutLine(1, 2, 3, 4, kWhite, 5);
  Cad::OutCircle(1, 2, 3, kWhite, 5);
  // One colour is set for each figure, in the order of the calls: the line's white becomes 0, as
  // on paper, while the circle keeps its white.
  const auto colours = control->callsOf(ForeColor);
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0].args.at(0).toInt(), 0);
  EXPECT_EQ(colours[1].args.at(0).toInt(), 0xFFFFFF);
}

TEST_F(PrimitivesTest, OutputColorIsBlackForTheForegroundOnBothBackgrounds) {
  EXPECT_EQ(Cad::OutputColor(1), 0u);  // black canvas: white foreground
  EXPECT_EQ(Cad::OutputColor(8), 0u);
  EXPECT_EQ(Cad::OutputColor(2), 0x0000FFu);
  Cad::Palette.Colors[1] = 0;
  // Entry 8 now holds pure white and is passed on unchanged, so the change to black belongs to
  // entry 1 and not to every white entry.
  Cad::Palette.Colors[8] = 0xFFFFFF;  // white canvas
  EXPECT_EQ(Cad::OutputColor(1), 0u);
  EXPECT_EQ(Cad::OutputColor(8), 0xFFFFFFu);
  EXPECT_EQ(Cad::OutputColor(16), 0x808080u);
  // The palette runs from 0 to 16; a number past either end gives black.
  EXPECT_EQ(Cad::OutputColor(17), 0u);
  EXPECT_EQ(Cad::OutputColor(-3), 0u);
}

TEST_F(PrimitivesTest, MetafileCallsOfEachFigure) {
  using V = std::vector<float>;
  Cad::OutLine(1, 2, 3, 4, kRed, 5);
  // The colour has to reach the control before the figure that uses it, so the order of the calls
  // is checked as well as their arguments.
  EXPECT_EQ(DispIds(), (std::vector<int>{ForeColor, DrawLine}));
  EXPECT_EQ(ArgsOf(DrawLine), (std::vector<V>{{1, 2, 3, 4}}));
  EXPECT_EQ(control->calls()[0].kind, platform::com::InvokeKind::PropertyPut);
  EXPECT_EQ(control->calls()[0].args.at(0).toInt(), 0x0000FF);

  control->clear();
  Cad::OutBand(0, 0, 10, 0, 5, kRed, 5);
  EXPECT_EQ(DispIds(), (std::vector<int>{ForeColor, DrawLine, DrawLineTo, DrawLineTo, DrawLineTo}));
  EXPECT_EQ(ArgsOf(DrawLine), (std::vector<V>{{0, 0, 10, 0}}));
  // Each call goes on from the last end point: from (10, 0) up to (10, 5), back to (0, 5), then
  // down to (0, 0), which closes the band.
  EXPECT_EQ(ArgsOf(DrawLineTo), (std::vector<V>{{10, 5}, {0, 5}, {0, 0}}));

  control->clear();
  Cad::OutCircle(5, 6, 7, kRed, 5);
  EXPECT_EQ(ArgsOf(DrawCircle), (std::vector<V>{{5, 6, 7}}));

  control->clear();
  Cad::OutArc(10, 20, 5, 0, 90, kRed, 5);
  ASSERT_EQ(ArgsOf(DrawArc).size(), 1u);
  const V arc = ArgsOf(DrawArc)[0];
  ASSERT_EQ(arc.size(), 8u);
  // First the square around the circle, 10 - 5, 20 - 5, 10 + 5 and 20 + 5; then the start point at
  // 0 degrees, (15, 20), and the end point at 90 degrees, (10, 25). The angles reach the control
  // as points.
  const V expected{5, 15, 15, 25, 15, 20, 10, 25};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(arc[i], expected[i], 1e-5) << i;

  control->clear();
  Cad::OutArc3P(15, 20, 10, 25, 5, 20, kRed, 5);  // the upper half of the circle (10, 20), 5
  const V arc3 = ArgsOf(DrawArc).at(0);
  const V expected3{5, 15, 15, 25, 15, 20, 5, 20};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(arc3[i], expected3[i], 1e-4) << i;

  control->clear();
  Cad::OutEllipse(0, 0, 10, 2, 0, kRed, 5);
  Cad::OutEllipse(0, 0, 10, 0.5f, 0, kRed, 5);
  // The radius is the longer semi-axis. Aspect 2 cuts x to 10 / 2 = 5 and aspect 0.5 cuts y to 10
  // x 0.5 = 5; the arguments are the opposite corners of the box.
  EXPECT_EQ(ArgsOf(DrawEllipse), (std::vector<V>{{-5, -10, 5, 10}, {-10, -5, 10, 5}}));
}

TEST_F(PrimitivesTest, TurnedEllipseIsThe32ChordRingOnTheMetafile) {
  Cad::OutEllipse(100, 50, 10, 2, 0.5f, kRed, 5);
  std::vector<int> ids = DispIds();
  ASSERT_EQ(ids.size(), 1u + 1 + 1 + 32);
  EXPECT_EQ(ids[0], ForeColor);
  EXPECT_EQ(ids[1], DrawPixel);
  EXPECT_EQ(ids[2], DrawMoveTo);
  const auto to = ArgsOf(DrawLineTo);
  ASSERT_EQ(to.size(), 32u);
  const auto v0 = ArgsOf(DrawPixel).at(0);
  EXPECT_EQ(ArgsOf(DrawMoveTo).at(0), v0);
  EXPECT_EQ(to.back(), v0);  // closed on its first vertex
  // V0 is the vertex of parameter -s: (a cos s, b sin s) from the centre, turned by 0.5.
  const double s = 2 * kPi / 32, a = 5, b = 10;
  // With s about 0.196 this is (4.904, 1.951), and the turn by 0.5 takes the vertex to about
  // (103.37, 54.06).
  const double px = a * std::cos(s), py = b * std::sin(s);
  EXPECT_NEAR(v0[0], 100 + px * std::cos(0.5) - py * std::sin(0.5), 1e-4);
  EXPECT_NEAR(v0[1], 50 + py * std::cos(0.5) + px * std::sin(0.5), 1e-4);
  // Every vertex lies on the ellipse of semi-axes 5 and 10 turned by 0.5.
  for (const auto& p : to) {
    const double dx = p[0] - 100, dy = p[1] - 50;
    // Turns the vertex back by 0.5, so that u runs along the semi-axis of 5 and w along that of
    // 10; 25 and 100 below are their squares.
    const double u = dx * std::cos(0.5) + dy * std::sin(0.5), w = -dx * std::sin(0.5) + dy * std::cos(0.5);
    EXPECT_NEAR(u * u / 25 + w * w / 100, 1, 1e-4);
  }

  // A turn above 2 pi loses one 2 pi; 2 pi itself is kept and drawn as the ring.
  control->clear();
  Cad::OutEllipse(100, 50, 10, 2, 7, kRed, 5);
  const auto turned = ArgsOf(DrawLineTo);
  control->clear();
  // This turn is about 0.7168. The vertices are compared without a tolerance, so both calls must
  // give the same floats.
  Cad::OutEllipse(100, 50, 10, 2, static_cast<float>(7 - 6.28318530717958), kRed, 5);
  EXPECT_EQ(ArgsOf(DrawLineTo), turned);
  control->clear();
  Cad::OutEllipse(100, 50, 10, 2, static_cast<float>(6.28318530717958), kRed, 5);
  EXPECT_TRUE(ArgsOf(DrawEllipse).empty());
  EXPECT_EQ(ArgsOf(DrawLineTo).size(), 32u);
}

TEST_F(PrimitivesTest, DxfRecordsOfEachFigure) {
  Cad::OutLine(1, 2, 3, 4, kRed, 8);
  // Count searches plain text and would also find this at the end of POLYLINE; the number holds
  // because the line is the sole figure written so far.
  EXPECT_EQ(Count("LINE\r\n"), 1);
  EXPECT_NE(CNV::DxfOutput.find(" 10\r\n1.000\r\n 20\r\n2.000\r\n"), std::string::npos);

  CNV::DxfOutput.clear();
  Cad::OutArc3P(15, 20, 10, 25, 5, 20, kRed, 8);
  Cad::OutArc3P(5, 20, 10, 15, 15, 20, kRed, 8);  // the lower half: through 270 degrees
  EXPECT_EQ(Count("ARC\r\n"), 2);
  EXPECT_EQ(CNV::DxfOutput.find(" 50\r\n-"), std::string::npos);  // never negative
  EXPECT_EQ(CNV::DxfOutput.find(" 51\r\n-"), std::string::npos);
  // This is the first arc: it starts at (15, 20), straight to the right of its centre (10, 20),
  // and that angle is written as 360 and not as 0.
  EXPECT_NE(CNV::DxfOutput.find(" 50\r\n 360 \r\n"), std::string::npos);  // the +x direction is 2 pi

  CNV::DxfOutput.clear();
  Cad::OutArc3P(0, 0, 50, 50, 100, 100, kRed, 8);
  Cad::OutBand(0, 0, 0.005f, 0, 3, kRed, 8);
  EXPECT_TRUE(CNV::DxfOutput.empty());

  Cad::OutArc(1, 2, 3, 30, 60, kRed, 8);
  Cad::OutCircle(1, 2, 3, kRed, 8);
  Cad::OutEllipse(1, 2, 10, 2, 0.5f, kRed, 8);
  EXPECT_EQ(Count("ARC\r\n"), 1);
  EXPECT_NE(CNV::DxfOutput.find(" 50\r\n 30 \r\n 51\r\n 60 \r\n"), std::string::npos);
  EXPECT_EQ(Count("CIRCLE\r\n"), 1);
  EXPECT_EQ(Count("POLYLINE\r\n"), 1);
  // The turned ellipse becomes a polyline with as many vertices as the metafile ring has chords.
  EXPECT_EQ(Count("VERTEX\r\n"), 32);
}

TEST_F(PrimitivesTest, BandGoesToTheWorkFileAsAClosedFourVertexPolyline) {
  Cad::OutBand(0, 0, 10, 0, 0, kRed, 8);  // width 0: the corners coincide in pairs
  EXPECT_TRUE(CNV::DxfOutput.empty());    // the export writes the run
  // Appends the run from the work file to DxfOutput, so the counts below have records to find.
  ASSERT_TRUE(CNV::WritePolylineRun());
  EXPECT_EQ(Count("POLYLINE\r\n"), 1);
  EXPECT_EQ(Count("VERTEX\r\n"), 4);
  EXPECT_EQ(Count(" 70\r\n  1\r\n"), 1);
  // The corners are (0, 0), (10, 0), (10, 0) and (0, 0): x = 10 comes twice, so coinciding corners
  // are not merged.
  EXPECT_EQ(Count(" 10\r\n10.000\r\n"), 2);

  // A base line too short leaves the file as it was.
  CNV::DxfOutput.clear();
  // The run written next is still the earlier band with its two vertices at x = 10. Had the short
  // band replaced it, they would lie near 5.
  Cad::OutBand(5, 5, 5.005f, 5, 3, kRed, 8);
  ASSERT_TRUE(CNV::WritePolylineRun());
  EXPECT_EQ(Count(" 10\r\n10.000\r\n"), 2);
}
}  // namespace Tessaly
