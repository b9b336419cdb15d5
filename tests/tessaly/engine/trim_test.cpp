// The trim pick: lines, circles and arcs cut between boundary crossings,
// outlines replaced by what is left of them, and the full store.
#include <algorithm>
#include <functional>

#include "tessaly/store/app_globals.h"
#include "tessaly/store/store_ops.h"
#include "trim_fixture.h"

namespace Tessaly {
namespace {

using TrimEntityTest = TrimTest;

// One row for the line (0,0)-(100,0): the boundaries to add, the x of a pick made at y = 0, and
// what must be left.
struct LineCase {
  const char* name;
  std::vector<Shape> boundaries;
  float px;
  std::vector<Figure> expected;  // lines left of (0,0)-(100,0)
};

TEST_F(TrimEntityTest, LineIsCutBetweenTheCrossingsAroundThePick) {
  const Shape atX40{kLine, {40, -20, 40, 20}}, atX30{kLine, {30, -20, 30, 20}}, atX60{kLine, {60, -20, 60, 20}};
  // The crossings divide the line and the piece holding the pick goes: with crossings at 30 and
  // 60, a pick at 45 leaves 0 to 30 and 60 to 100, a pick at 10 leaves 30 to 100. With crossings
  // at 0.5 and 50 and a pick at 25, the piece from 0 to 0.5 is too short to stay.
  const std::vector<LineCase> cases = {
      {"one crossing, pick before it", {atX40}, 20, {{kLine, {40, 0, 100, 0}}}},
      {"one crossing, pick after it", {atX40}, 70, {{kLine, {0, 0, 40, 0}}}},
      {"pick on the crossing's whole unit keeps the first part", {atX40}, 40.2f, {{kLine, {0, 0, 40, 0}}}},
      {"two crossings, pick between splits", {atX30, atX60}, 45, {{kLine, {0, 0, 30, 0}}, {kLine, {60, 0, 100, 0}}}},
      {"two crossings, pick before both", {atX30, atX60}, 10, {{kLine, {30, 0, 100, 0}}}},
      {"two crossings, pick after both", {atX30, atX60}, 90, {{kLine, {0, 0, 60, 0}}}},
      {"circle boundary crosses twice",
       {{kCircle, {50, 0, 10}}},
       50,
       {{kLine, {0, 0, 40, 0}}, {kLine, {60, 0, 100, 0}}}},
      // The left half of a circle: only its crossing at x = 40 counts.
      {"arc boundary counts within its angles",
       {{kCentreArc, {50, 0, 10, 0, 90, 270}}},
       20,
       {{kLine, {40, 0, 100, 0}}}},
      {"a piece of 1 or less is not kept",
       {{kLine, {0.5f, -20, 0.5f, 20}}, {kLine, {50, -20, 50, 20}}},
       25,
       {{kLine, {50, 0, 100, 0}}}},
      {"boundary at the end is no inner crossing", {{kLine, {100, -20, 100, 20}}}, 50, {{kLine, {0, 0, 100, 0}}}},
      {"no boundary crossing", {{kLine, {0, 10, 100, 10}}}, 50, {{kLine, {0, 0, 100, 0}}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Shape& b : c.boundaries) Boundary(b);
    // Added without the boundary mark "3", so Figures() returns it and leaves the boundaries out.
    const int line = Add({kLine, {0, 0, 100, 0}});
    // Draws the uncut state. There is no further redraw after the trim, so the pixels below show
    // what the trim itself repainted.
    Cad::RedrawAll();
    Trim(line, c.px, 0);
    ExpectFigures(c.expected);
    // The canvas shows what the store holds.
    for (float x = 5; x < 100; x += 10) {
      // The samples 5, 15 to 95 miss the places where boundaries meet y = 0 (0.5, 30, 40, 50, 60
      // and 100), so red there can come only from the picked line.
      const bool kept = std::any_of(c.expected.begin(), c.expected.end(), [&](const Figure& f) {
        return std::min(f.values[0], f.values[2]) < x && x < std::max(f.values[0], f.values[2]);
      });
      EXPECT_EQ(At(x, 0), kept ? kRed : kWhite) << "x " << x;
    }
  }
}

// The two pieces keep the colour of the old line but take line type and width from the current
// values.
TEST_F(TrimEntityTest, SplitLineTakesItsColourAndTheCurrentPropertiesAndIsNoBoundary) {
  Boundary({kLine, {30, -20, 30, 20}});
  Boundary({kLine, {60, -20, 60, 20}});
  // Marked "3" like the others, which makes the selection count 3. The pieces must lose the mark,
  // or later picks would be cut at them.
  const int line = Boundary({kLine, {0, 0, 100, 0}});  // the trimmed line is a boundary too
  Cad::Entities[line].Color = 5;
  Cad::CurColor = 3;
  Cad::CurLineType = 2;
  Cad::CurLineWidth = 3;
  Trim(line, 45, 0);
  // One line out and two in: 3 - 1 + 2 = 4. Asserted, because entities 3 and 4 are read next.
  ASSERT_EQ(Cad::EntityCount, 4);
  for (int i : {3, 4}) {
    EXPECT_EQ(Cad::Entities[i].Kind, kLine);
    EXPECT_EQ(Cad::Entities[i].Color, 5);
    EXPECT_EQ(Cad::Entities[i].LineType, 2);
    EXPECT_EQ(Cad::Entities[i].LineWidth, 3);
    EXPECT_EQ(Cad::EntityFlags[i], "");
  }
  EXPECT_FLOAT_EQ(Cad::EntityGeom[3].X2, 30);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[4].X1, 60);
  // The pieces were given colour 5, yet the user's current colour is still 3 afterwards.
  EXPECT_EQ(Cad::CurColor, 3);
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(MainForm->lblSelectNum->text(), "3");  // the count the canvas keeps is given back
}

// One row for a curve: the figure, its boundaries, a pick on the curve and the figures left. An
// unchanged figure is listed with all six stored values.
struct CurveCase {
  const char* name;
  Shape figure;
  std::vector<Shape> boundaries;
  float px, py;
  std::vector<Figure> expected;
};

// The arc left over is stored as start, middle and end, running clockwise between the two
// crossings. At least two crossings are needed; a line from the centre outwards meets the circle
// once and cuts nothing.
TEST_F(TrimEntityTest, CircleBecomesTheArcAwayFromThePick) {
  const Shape circle{kCircle, {50, 0, 20}};
  const Shape vertical{kLine, {50, -30, 50, 30}}, horizontal{kLine, {20, 0, 80, 0}};
  // With four crossings at 0, 90, 180 and 270 degrees, a pick at 30 removes 0 to 90. The other 270
  // degrees run clockwise from 0 to 90, and their middle is 135 degrees along, at 225: (50 - 20
  // cos 45, -20 sin 45).
  const std::vector<CurveCase> cases = {
      {"two crossings, pick left", circle, {vertical}, 30, 0, {{kArc3P, {50, 20, 70, 0, 50, -20}}}},
      {"two crossings, pick right", circle, {vertical}, 70, 0, {{kArc3P, {50, -20, 30, 0, 50, 20}}}},
      // The two crossings nearest the pick at 30 degrees cut off that quarter.
      {"four crossings",
       circle,
       {vertical, horizontal},
       50 + 20 * CosD(30),
       20 * SinD(30),
       {{kArc3P, {70, 0, 50 - 20 * CosD(45), -20 * SinD(45), 50, 20}}}},
      {"one crossing leaves it", circle, {{kLine, {50, 0, 80, 0}}}, 30, 0, {{kCircle, {50, 0, 20, 0, 0, 0}}}},
      {"no crossing leaves it", circle, {}, 30, 0, {{kCircle, {50, 0, 20, 0, 0, 0}}}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Shape& b : c.boundaries) Boundary(b);
    const int i = Add(c.figure);
    Cad::RedrawAll();
    Trim(i, c.px, c.py);
    ExpectFigures(c.expected);
  }
  // The last cut leaves the picked side blank and the rest drawn.
  Reset();
  Boundary(vertical);
  const int i = Add(circle);
  Cad::RedrawAll();
  Trim(i, 30, 0);
  // The picked point itself, then the point opposite; both lie clear of the boundary at x = 50.
  EXPECT_EQ(At(30, 0), kWhite);
  EXPECT_EQ(At(70, 0), kRed);
}

// A cut three-point arc comes back counter-clockwise whatever its stored direction: this one is
// stored from (-10,0) to (10,0), its pieces start at the right. An uncut arc keeps its stored
// order.
TEST_F(TrimEntityTest, ArcsAreShortenedOrSplitBetweenCrossings) {
  // The upper half of the circle of radius 10 about the origin.
  const Shape upper{kArc3P, {-10, 0, 0, 10, 10, 0}};
  const Shape atX0{kLine, {0, -20, 0, 20}}, atXm5{kLine, {-5, -20, -5, 20}}, atX5{kLine, {5, -20, 5, 20}};
  // x = 5 meets the circle at 60 degrees, (5, 8.66), where 8.66 is c30. The piece from 0 to 60 has
  // its middle at 30 degrees, (8.66, 5).
  const float c45 = 10 * CosD(45), c30 = 10 * CosD(30);
  // Centre arcs hold centre, radius, a zero, then start and end angle in degrees. The arc from 270
  // to 90 passes through 0: y = 5 crosses it at 30, as 150 lies outside it, so a pick at 0 removes
  // 270 to 30 and leaves 30 to 90.
  const std::vector<CurveCase> cases = {
      {"three-point arc, pick right of the crossing", upper, {atX0}, c45, c45, {{kArc3P, {0, 10, -c45, c45, -10, 0}}}},
      {"three-point arc, pick left of the crossing", upper, {atX0}, -c45, c45, {{kArc3P, {10, 0, c45, c45, 0, 10}}}},
      {"three-point arc split in the middle",
       upper,
       {atXm5, atX5},
       0,
       10,
       {{kArc3P, {10, 0, c30, 5, 5, c30}}, {kArc3P, {-5, c30, -c30, 5, -10, 0}}}},
      {"three-point arc without crossing", upper, {}, 0, 10, {{kArc3P, {-10, 0, 0, 10, 10, 0}}}},
      // Centre arcs from 0 degrees keep their start point in the ordering.
      {"centre arc from 0, pick before the end",
       {kCentreArc, {0, 0, 10, 0, 0, 90}},
       {atX5},
       10 * CosD(75),
       10 * SinD(75),
       {{kCentreArc, {0, 0, 10, 0, 0, 60}}}},
      {"centre arc from 0, pick after the start",
       {kCentreArc, {0, 0, 10, 0, 0, 90}},
       {atX5},
       10 * CosD(30),
       10 * SinD(30),
       {{kCentreArc, {0, 0, 10, 0, 60, 90}}}},
      {"centre arc split in the middle",
       {kCentreArc, {0, 0, 10, 0, 0, 180}},
       {atXm5, atX5},
       0,
       10,
       {{kCentreArc, {0, 0, 10, 0, 0, 60}}, {kCentreArc, {0, 0, 10, 0, 120, 180}}}},
      {"centre arc through +x",
       {kCentreArc, {0, 0, 10, 0, 270, 90}},
       {{kLine, {-20, 5, 20, 5}}},
       10,
       0,
       {{kCentreArc, {0, 0, 10, 0, 30, 90}}}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    for (const Shape& b : c.boundaries) Boundary(b);
    const int i = Add(c.figure);
    Cad::Entities[i].Color = 4;
    Cad::RedrawAll();
    Trim(i, c.px, c.py);
    ExpectFigures(c.expected);
    // A split piece copies the arc's header.
    for (int k = 1; k <= Cad::EntityCount; ++k) {
      // Boundaries keep their own colour, so they are skipped.
      if (Cad::EntityFlags[k] != "3") {
        EXPECT_EQ(Cad::Entities[k].Color, 4);
      }
    }
  }
}

// One row for an outline. The picks lie half a unit beside an edge, so the edge has to be found by
// nearness and not by an exact hit.
struct OutlineCase {
  const char* name;
  std::vector<Shape> boundaries;
  float px, py;
  std::vector<Figure> expected;
};

TEST_F(TrimEntityTest, OutlinesKeepTheirPartOutsideThePickedPiece) {
  // The rectangle (0,0)-(40,0)-(40,20)-(0,20) three ways, and an open chain.
  auto rectangle = [] { return Add({EntityKind::Rectangle, {0, 0, 40, 0, 20}}); };
  // Four points make three stored segments; the closing edge from (0,20) to (0,0) is implied by
  // the mark on the last one. The pick at (0.5, 10) falls on just that edge, and in the clockwise
  // square as well.
  auto squareCcw = [] { return AddChain({0, 0, 40, 0, 40, 20, 0, 20}, true); };
  auto squareCw = [] { return AddChain({0, 20, 40, 20, 40, 0, 0, 0}, true); };
  const Shape atX20{kLine, {20, -10, 20, 30}};
  // All three forms of the rectangle must give this same chain, counter-clockwise from the lower
  // crossing to the upper.
  const std::vector<Figure> rightPart = {{kChain, {20, 0, 40, 0, 40, 20, 20, 20}}};
  // The figure is built by a function because it can be added only after Reset() has emptied the
  // store for its row.
  struct Run {
    OutlineCase c;
    std::function<int()> add;
  };
  // A circle crossing the bottom side at 15 and 25 leaves the whole way round, from 25 to 15, as
  // five segments. A piece with a single segment comes back as a plain line, as when the chain
  // loses its end at x = 20.
  const std::vector<Run> runs = {
      {{"rectangle cut through two sides", {atX20}, 0.5f, 10, rightPart}, rectangle},
      {{"rectangle with both crossings on the picked side",
        {{kCircle, {20, 0, 5}}},
        20,
        -0.5f,
        {{kChain, {25, 0, 40, 0, 40, 20, 0, 20, 0, 0, 15, 0}}}},
       rectangle},
      {{"rectangle with one crossing stays",
        {{kLine, {20, -10, 20, 10}}},
        0.5f,
        10,
        {{EntityKind::Rectangle, {0, 0, 40, 0, 20, 0}}}},
       rectangle},
      {{"closed chain counter-clockwise", {atX20}, 0.5f, 10, rightPart}, squareCcw},
      {{"closed chain clockwise gives the same part", {atX20}, 0.5f, 10, rightPart}, squareCw},
      {{"open chain cut in its middle",
        {{kLine, {20, -10, 20, 10}}, {kLine, {30, 20, 50, 20}}},
        30,
        0.5f,
        {{kChain, {0, 20, 0, 0, 20, 0}}, {kChain, {40, 20, 40, 40, 60, 40}}}},
       [] {
         return AddChain({0, 20, 0, 0, 40, 0, 40, 40, 60, 40});
       }},
      {{"open chain loses its start", {atX20}, 10, 0.5f, {{kChain, {20, 0, 40, 0, 40, 40}}}},
       [] {
         return AddChain({0, 0, 40, 0, 40, 40});
       }},
      {{"open chain loses its end", {atX20}, 30, 0.5f, {{kLine, {0, 0, 20, 0}}}},
       [] {
         return AddChain({0, 0, 40, 0, 40, 40});
       }},
      // A crossing within 1 of the first vertex counts as none.
      {{"crossing at the start is none",
        {{kLine, {0.5f, -10, 0.5f, 10}}, {kLine, {30, 20, 50, 20}}},
        20,
        0.5f,
        {{kLine, {40, 20, 40, 40}}}},
       [] {
         return AddChain({0, 0, 40, 0, 40, 40});
       }},
      {{"open chain without crossing stays", {}, 10, 0.5f, {{kChain, {0, 0, 40, 0, 40, 40}}}},
       [] {
         return AddChain({0, 0, 40, 0, 40, 40});
       }},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.c.name);
    Reset();
    for (const Shape& b : r.c.boundaries) Boundary(b);
    // For a chain this is the index of its first segment, even when the pick lies on another one,
    // so the trim has to find the picked edge from the point.
    const int i = r.add();
    Cad::Entities[i].Color = 6;
    Cad::CurColor = 3;
    Cad::RedrawAll();
    Trim(i, r.c.px, r.c.py);
    ExpectFigures(r.c.expected);
    EXPECT_EQ(Cad::CurColor, 3);
  }
}

TEST_F(TrimEntityTest, TrimmedEllipseIsTheRestOfItsPolygon) {
  Boundary({kLine, {51, -20, 51, 20}});
  // Centre (50,0), half-axis 20, ratio 0.5 and no rotation, so the other half-axis is 10.
  const int ellipse = Add({EntityKind::Ellipse, {50, 0, 20, 0.5f, 0}});
  Cad::RedrawAll();
  Trim(ellipse, 30, 0);
  // The polygon's 15 vertices right of x = 51 between the two crossings,
  // counter-clockwise from the lower one.
  const std::vector<Figure> got = Figures();
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0].kind, kChain);
  const std::vector<float>& v = got[0].values;
  // Fifteen vertices and two crossings make 17 points of two values each, stored as 16 segments.
  ASSERT_EQ(v.size(), 2u * 17);
  EXPECT_NEAR(v[0], 51, 1e-3);
  EXPECT_LT(v[1], 0);
  EXPECT_NEAR(v[v.size() - 2], 51, 1e-3);
  EXPECT_GT(v.back(), 0);
  // Starts after the first point and stops before the last: those are crossings on a straight side
  // of the polygon, slightly inside the true ellipse, and would fail the equation.
  for (std::size_t k = 2; k + 2 < v.size(); k += 2) {
    const float dx = v[k] - 50, dy = v[k + 1];
    EXPECT_NEAR(dx * dx / 400 + dy * dy / 100, 1, 1e-4) << "vertex " << k / 2;
    EXPECT_GT(v[k], 51);
  }
  // Entity 1 is the boundary, so the segments start at index 2 with ordinal 1. The ordinals must
  // run without gaps, since they are what joins segments into one chain.
  for (int i = 2; i <= Cad::EntityCount; ++i) EXPECT_FLOAT_EQ(Cad::EntityGeom[i].X3, float(i - 1));
  EXPECT_EQ(At(30, 0), kWhite);
  EXPECT_EQ(At(70, 0), kRed);
}

// The boundary crosses each figure's base at x = 50, where a plain line would be cut, so an
// unchanged figure is due to its kind.
TEST_F(TrimEntityTest, OtherKindsAreNotTrimmed) {
  Boundary({kLine, {50, -20, 50, 20}});
  for (i16 kind : {EntityKind::DimensionLine, EntityKind::Dimension, EntityKind::Arrow, EntityKind::Leader}) {
    const int i = Add({kind, {0, 0, 100, 0, 50, 10}});
    Cad::Modified = 0;
    Trim(i, 20, 0);
    EXPECT_EQ(Cad::Entities[i].Kind, kind);
    EXPECT_FLOAT_EQ(Cad::EntityGeom[i].X2, 100);
    EXPECT_EQ(Cad::Modified, 0);
  }
}

// One row for a full store. The function adds boundaries and figure together through the fixture,
// and each cut would need more entities than it frees: a line becomes two, the rectangle three
// segments.
struct FullCase {
  const char* name;
  std::function<int()> add;  // boundaries and the figure; returns the figure
  float px, py;
};

TEST_F(TrimEntityTest, FullStoreRefusesACutThatWouldAddAndChangesNothing) {
  const std::vector<FullCase> cases = {
      {"line split",
       [this] {
         Boundary({kLine, {30, -20, 30, 20}});
         Boundary({kLine, {60, -20, 60, 20}});
         return Add({kLine, {0, 0, 100, 0}});
       },
       45, 0},
      {"centre arc split",
       [this] {
         Boundary({kLine, {-5, -20, -5, 20}});
         Boundary({kLine, {5, -20, 5, 20}});
         return Add({kCentreArc, {0, 0, 10, 0, 0, 180}});
       },
       0, 10},
      {"rectangle into a chain",
       [this] {
         Boundary({kLine, {20, -10, 20, 30}});
         return Add({EntityKind::Rectangle, {0, 0, 40, 0, 20}});
       },
       0.5f, 10},
      // Two crossings on one edge: the two pieces hold one segment more than the chain.
      {"open chain cut inside an edge",
       [this] {
         Boundary({kLine, {30, -10, 30, 10}});
         Boundary({kLine, {60, -10, 60, 10}});
         return AddChain({0, 0, 100, 0, 100, 40});
       },
       45, 0.5f},
  };
  for (const FullCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    const int i = c.add();
    // The count before the filler, used to drop the filler again for the comparison.
    const i16 used = Cad::EntityCount;
    const std::vector<Figure> before = Figures();
    // Fill the store to one above the interactive limit with distant lines.
    while (Cad::EntityCount <= Cad::InputEntityLimit) Add({kLine, {0, 1000, 10, 1000}});
    Cad::Modified = 0;
    // Has to be announced before the trim, which shows the box while it runs.
    env.boxes->Expect(QString::fromUtf8("入力できる容量を超えました、これ以上入力できません。"), platform::mb::OK, QString::fromStdString(EditionName));
    Trim(i, c.px, c.py);
    EXPECT_TRUE(env.boxes->AllSeen());
    ASSERT_FALSE(env.boxes->shown.empty());
    EXPECT_EQ(env.boxes->shown.back().style, platform::mb::Exclamation | platform::mb::SetForeground);
    EXPECT_EQ(Cad::EntityCount, Cad::InputEntityLimit + 1);
    EXPECT_EQ(Cad::Modified, 0);
    // The filler was appended last, so lowering the count removes just that.
    Cad::EntityCount = used;  // the filler aside, the figures are as they were
    const std::vector<Figure> after = Figures();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t k = 0; k < before.size(); ++k) {
      EXPECT_EQ(after[k].kind, before[k].kind);
      // Compared exactly and without a tolerance, as a refused cut must not have rewritten a
      // single value.
      EXPECT_EQ(after[k].values, before[k].values);
    }
  }
}

// The limit is tested against the count before the cut: at the limit a split still goes through
// and ends one above it, while the previous test starts one above and is refused.
TEST_F(TrimEntityTest, SplitThatJustFitsIsMade) {
  Boundary({kLine, {30, -20, 30, 20}});
  Boundary({kLine, {60, -20, 60, 20}});
  const int line = Add({kLine, {0, 0, 100, 0}});
  while (Cad::EntityCount < Cad::InputEntityLimit) Add({kLine, {0, 1000, 10, 1000}});
  Trim(line, 45, 0);
  ASSERT_EQ(Cad::EntityCount, Cad::InputEntityLimit + 1);
  // The line was entity 3 with filler behind it, yet its pieces are the last two: the old line is
  // taken out and both pieces are appended.
  EXPECT_FLOAT_EQ(Cad::EntityGeom[Cad::EntityCount - 1].X2, 30);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[Cad::EntityCount].X1, 60);
}

}  // namespace
}  // namespace Tessaly
