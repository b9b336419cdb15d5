// The engine's single-precision geometry: angles at 0 and 2 pi, arc end
// rules, tangents, collinear points, parallel lines and the ellipse polygon.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tessaly/store/geometry.h"

namespace Tessaly {
namespace {

// Calls the engine's geometry functions with small figures whose answers can be worked out by
// hand, such as 3-4-5 triangles, and pins the edge cases beside the plain ones. Results come back
// through reference arguments, so several tests load a marker such as 42 or 7 first, to tell
// outputs left alone from outputs written before a refusal. Intersections of a segment with a
// circle, and of either with an arc, return a bit mask: 1 for point A, 2 for point B, 3 for both.
// Arc angles run counter-clockwise with y upward, and an arc whose start exceeds its end passes
// through +x.
constexpr float kTwoPi = 6.2831855f;

TEST(EngineArcAngle, LiesAboveZeroUpToAndIncludingTwoPi) {
  EXPECT_EQ(Cad::AngleRad(1, 0), 0);
  // AngleRad turns the opposite way to ArcAngle: the direction (0, 1) is 3 pi / 2 here but pi / 2
  // below. Swapping one function for the other mirrors the result.
  EXPECT_FLOAT_EQ(Cad::AngleRad(0, 1), 4.712389f);
  EXPECT_EQ(Cad::AngleRad(-1, 0), 3.1415927f);
  EXPECT_EQ(Cad::ArcAngle(5, 5, 9, 5), kTwoPi) << "straight to +x is 2 pi, not 0";
  EXPECT_EQ(Cad::ArcAngle(5, 5, 5, 5), kTwoPi) << "the centre itself";
  EXPECT_FLOAT_EQ(Cad::ArcAngle(0, 0, 0, 1), 1.5707964f);
  EXPECT_FLOAT_EQ(Cad::ArcAngle(0, 0, -1, 0), 3.1415927f);
  EXPECT_FLOAT_EQ(Cad::ArcAngle(0, 0, 0, -1), 4.712389f);
  EXPECT_FLOAT_EQ(Cad::AngleDeg(1, 1, 0), 45);
  EXPECT_FLOAT_EQ(Cad::AngleDeg(0, -2, 0), 270);
  EXPECT_FLOAT_EQ(Cad::AngleDeg(0, 0, 0), 0);
}

TEST(EngineArcRange, ExcludesEndsUnlessTheArcPassesPlusX) {
  struct Case {
    float a, start, end;
    bool in;
  } cases[] = {
      {6.0f, 5.5f, 0.5f, true}, {0.3f, 5.5f, 0.5f, true},  {3.0f, 5.5f, 0.5f, false},
      {5.5f, 5.5f, 0.5f, true}, {0.5f, 5.5f, 0.5f, true},  {1.5f, 1, 2, true},
      {2.0f, 1, 2, false},      {1.0f, 1, 2, false},        {kTwoPi, 5.5f, 0.5f, true},
  };
  // From 5.5 to 0.5 the start exceeds the end, so the range wraps: 6.0 and 0.3 are in, as are both
  // ends, and 3.0 is out. From 1 to 2 nothing wraps and both ends are out.
  for (const Case& c : cases)
    EXPECT_EQ(Cad::InArcRange(c.a, c.start, c.end), c.in) << c.a << " in " << c.start << ".." << c.end;
}

TEST(EngineDistances, SignedDistanceAndPointOnSegment) {
  EXPECT_FLOAT_EQ(Cad::PointLineDistance(0, 0, 10, 0, 5, 3), 3);
  EXPECT_FLOAT_EQ(Cad::PointLineDistance(10, 0, 0, 0, 5, 3), -3);
  // A line of no length is measured as if it ran along +x: the answer is the height difference 3 -
  // 2 = 1, not the straight distance of about 3.16.
  EXPECT_FLOAT_EQ(Cad::PointLineDistance(2, 2, 2, 2, 5, 3), 1);

  // Sideways the point must be less than 1 unit away, so 0.99 passes and 1 does not. Past either
  // end 0.4 is still accepted and 0.6 is not.
  struct Case {
    float px, py;
    bool on;
  } cases[] = {{5, 0.9f, true},   {5, 1, false},     {10.4f, 0, true}, {10.6f, 0, false},
               {-0.4f, 0, true},  {-0.6f, 0, false}, {5, -0.99f, true}};
  for (const Case& c : cases) EXPECT_EQ(Cad::PointOnSegment(0, 0, 10, 0, c.px, c.py), c.on) << c.px << "," << c.py;
  EXPECT_FALSE(Cad::PointOnSegment(3, 3, 3, 3, 3, 3)) << "a segment of no length holds no point";
}

TEST(EngineOffsets, BandEdgeAndCentreArcEnds) {
  float x3 = 0, y3 = 0, x4 = 0, y4 = 0;
  // Point 3 lies beside the segment's second end and point 4 beside its first, so ends 1, 2, 3, 4
  // go round the band without crossing. A positive offset is to the left of the direction of
  // travel.
  ASSERT_TRUE(Cad::OffsetSegment(0, 0, 10, 0, 3, x3, y3, x4, y4));
  EXPECT_FLOAT_EQ(x3, 10);
  EXPECT_FLOAT_EQ(y3, 3);
  EXPECT_FLOAT_EQ(x4, 0);
  EXPECT_FLOAT_EQ(y4, 3);
  x3 = 42;
  EXPECT_FALSE(Cad::OffsetSegment(0, 0, 0.5f, 0, 3, x3, y3, x4, y4));
  EXPECT_EQ(x3, 42);

  float sx, sy, ex, ey;
  Cad::ArcEndPoints(1, 1, 10, 0, 90, sx, sy, ex, ey);
  EXPECT_FLOAT_EQ(sx, 11);
  EXPECT_FLOAT_EQ(sy, 1);
  // The cosine of 90 degrees is not exactly zero in floating point, so this coordinate needs a
  // tolerance.
  EXPECT_NEAR(ex, 1, 1e-5);
  EXPECT_FLOAT_EQ(ey, 11);
}

TEST(EngineSegments, CrossingAndParallelLines) {
  float x = 0, y = 0;
  EXPECT_TRUE(Cad::IntersectSegments(0, 0, 10, 10, 0, 10, 10, 0, x, y));
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
  // The result says whether the crossing lies on the segments, but the crossing of the full lines,
  // (20, 0), is stored even when the answer is false. Parallel lines have no such point and leave
  // x and y as they were.
  EXPECT_FALSE(Cad::IntersectSegments(0, 0, 10, 0, 20, -5, 20, 5, x, y)) << "the lines cross beyond the first";
  EXPECT_FLOAT_EQ(x, 20);
  x = y = 7;
  EXPECT_FALSE(Cad::IntersectSegments(0, 0, 10, 0, 0, 5, 10, 5, x, y));
  EXPECT_FALSE(Cad::IntersectSegments(0, 0, 10, 0, 2, 0, 8, 0, x, y)) << "collinear is parallel";
  EXPECT_EQ(x, 7);
}

TEST(EngineSegmentCircle, TangentsAndTheRestrictFlag) {
  float ax = 1, ay = 1, bx = 1, by = 1;
  EXPECT_EQ(Cad::IntersectSegmentCircle(0, -10, 5, 10, 5, 0, 0, 5, ax, ay, bx, by), 0) << "a tangent";
  // An upright tangent reports both bits, with A and B on the same point, while the level tangent
  // above reports none.
  EXPECT_EQ(Cad::IntersectSegmentCircle(0, 5, -10, 5, 10, 0, 0, 5, ax, ay, bx, by), 3);
  EXPECT_FLOAT_EQ(ax, 5);
  EXPECT_FLOAT_EQ(ay, 0);
  EXPECT_FLOAT_EQ(bx, 5);
  EXPECT_FLOAT_EQ(by, 0);
  EXPECT_EQ(Cad::IntersectSegmentCircle(0, 6, -10, 6, 10, 0, 0, 5, ax, ay, bx, by), 0);

  // The line y = 0 through the circle of radius 5: A at -5, B at +5.
  EXPECT_EQ(Cad::IntersectSegmentCircle(0, -10, 0, 10, 0, 0, 0, 5, ax, ay, bx, by), 3);
  EXPECT_FLOAT_EQ(ax, -5);
  EXPECT_FLOAT_EQ(bx, 5);
  // A nonzero first argument limits the answer to the segment. From x = 0 to 10 the crossing at -5
  // drops out and the one at 5 stays, giving mask 2.
  EXPECT_EQ(Cad::IntersectSegmentCircle(-1, 0, 0, 10, 0, 0, 0, 5, ax, ay, bx, by), 2) << "only B on the segment";
  EXPECT_EQ(Cad::IntersectSegmentCircle(-1, -10, 0, 0, 0, 0, 0, 5, ax, ay, bx, by), 1) << "only A";
  EXPECT_EQ(Cad::IntersectSegmentCircle(-1, -2, 0, 2, 0, 0, 0, 5, ax, ay, bx, by), 0);
  EXPECT_EQ(Cad::IntersectSegmentCircle(-1, -8, 3, 8, 3, 0, 0, 5, ax, ay, bx, by), 3);
  EXPECT_FLOAT_EQ(ax, -4);
  EXPECT_FLOAT_EQ(ay, 3);
}

TEST(EngineSegmentArc, CountsOnlyPointsOnTheArc) {
  float ax = 9, ay = 9, bx = 9, by = 9;
  // The upper half of the circle, counter-clockwise from 0.1 to pi - 0.1.
  const float pi = 3.1415927f;
  EXPECT_EQ(Cad::IntersectSegmentArc(0, -10, 3, 10, 3, 0, 0, 5, 0.1f, pi - 0.1f, ax, ay, bx, by), 3);
  EXPECT_EQ(Cad::IntersectSegmentArc(0, -10, -3, 10, -3, 0, 0, 5, 0.1f, pi - 0.1f, ax, ay, bx, by), 0);
  EXPECT_EQ(Cad::IntersectSegmentArc(0, -10, 3, 10, 3, 0, 0, 5, 0.1f, 1, ax, ay, bx, by), 2)
      << "only (4, 3), at arc angle 0.64, lies on the arc";
  EXPECT_EQ(Cad::IntersectSegmentArc(0, -10, 5, 10, 5, 0, 0, 5, 0.1f, pi, ax, ay, bx, by), 0);
  // The earlier calls left crossings in these variables, so a zero here shows that the function
  // clears its outputs even when it finds nothing.
  EXPECT_EQ(ax, 0) << "outputs start at 0";
  EXPECT_EQ(by, 0);
  // An arc through +x holds the crossing at arc angle 2 pi, ends included.
  EXPECT_EQ(Cad::IntersectSegmentArc(1, 0, 0, 10, 0, 0, 0, 5, 5.5f, 0.5f, ax, ay, bx, by), 2);
  // A at (-5, 0) has arc angle pi, outside 5.5 to 0.5, so only B's bit is set.
  EXPECT_FLOAT_EQ(bx, 5);
}

TEST(EngineCircles, CrossTouchAndNest) {
  float ax = 0, ay = 0, bx = 0, by = 0;
  EXPECT_TRUE(Cad::IntersectCircles(0, 0, 5, 8, 0, 5, ax, ay, bx, by));
  // The centres are 8 apart, so the crossings lie at x = 4 and at a height of sqrt(25 - 16) = 3 on
  // either side. A is the lower one.
  EXPECT_NEAR(ax, 4, 1e-5);
  EXPECT_NEAR(ay, -3, 1e-5);
  EXPECT_NEAR(bx, 4, 1e-5);
  EXPECT_NEAR(by, 3, 1e-5);
  ax = 42;
  EXPECT_FALSE(Cad::IntersectCircles(0, 0, 5, 10, 0, 5, ax, ay, bx, by)) << "touching";
  EXPECT_FALSE(Cad::IntersectCircles(0, 0, 5, 1, 0, 2, ax, ay, bx, by)) << "nested";
  EXPECT_FALSE(Cad::IntersectCircles(0, 0, 5, 0, 0, 5, ax, ay, bx, by)) << "concentric";
  EXPECT_EQ(ax, 42);
  // Half the distance is 4.995, which puts the crossings about 0.22 above and below the axis, 0.45
  // apart. The call refuses them but has already stored them, so outputs mean nothing after a
  // false result.
  EXPECT_FALSE(Cad::IntersectCircles(0, 0, 5, 9.99f, 0, 5, ax, ay, bx, by)) << "crossings 1 unit or less apart";
  EXPECT_NE(ax, 42) << "but written";
}

TEST(EngineCircleArc, TestsEachCrossingAgainstTheArc) {
  float ax = 0, ay = 0, bx = 0, by = 0;
  // Arc about (8,0) of radius 5; crossings (4,-3) at arc angle ~3.79 and (4,3) at ~2.50.
  EXPECT_EQ(Cad::IntersectCircleArc(0, 0, 5, 8, 0, 5, 2, 3, ax, ay, bx, by), 2);
  // Only A's angle of 3.79 lies between 3 and 4, hence mask 1; the range 2 to 4 takes in both.
  EXPECT_EQ(Cad::IntersectCircleArc(0, 0, 5, 8, 0, 5, 3, 4, ax, ay, bx, by), 1);
  EXPECT_EQ(Cad::IntersectCircleArc(0, 0, 5, 8, 0, 5, 2, 4, ax, ay, bx, by), 3);
  EXPECT_EQ(Cad::IntersectCircleArc(0, 0, 5, 8, 0, 5, 5, 6, ax, ay, bx, by), 0);
  ax = ay = bx = by = 0;
  // The outputs hold (0, 0), which seen from the centre (30, 0) lies at angle pi, inside 0.1 to 6.
  // Testing them without a real crossing would report a hit.
  EXPECT_EQ(Cad::IntersectCircleArc(0, 0, 5, 30, 0, 5, 0.1f, 6, ax, ay, bx, by), 0)
      << "circles apart: no stale points are tested";
}

TEST(EngineCircleFrom3Points, MakesTheArcThroughTheMiddlePoint) {
  float cx = 0, cy = 0, r = 0, s = 0, e = 0;
  ASSERT_TRUE(Cad::CircleFrom3Points(0, 0, 5, 5, 10, 0, cx, cy, r, s, e));
  EXPECT_FLOAT_EQ(cx, 5);
  EXPECT_FLOAT_EQ(cy, 0);
  EXPECT_FLOAT_EQ(r, 5);
  // Arcs run counter-clockwise, so for a clockwise pick order the ends are exchanged. From 2 pi
  // the arc passes pi / 2, where the middle point (5, 5) lies, and stops at pi; the reversed picks
  // below give the same arc.
  EXPECT_EQ(s, kTwoPi) << "clockwise turn: start at the third point";
  EXPECT_FLOAT_EQ(e, 3.1415927f);

  ASSERT_TRUE(Cad::CircleFrom3Points(10, 0, 5, 5, 0, 0, cx, cy, r, s, e));
  EXPECT_EQ(s, kTwoPi) << "counter-clockwise: start at the first point";
  EXPECT_FLOAT_EQ(e, 3.1415927f);

  // Horizontal first chord, then horizontal second chord, and a vertical chord.
  ASSERT_TRUE(Cad::CircleFrom3Points(-5, 0, 5, 0, 0, 5, cx, cy, r, s, e));
  // A level chord has an upright bisector with no finite slope, so such chords are tried in both
  // positions, and an upright chord as well.
  EXPECT_FLOAT_EQ(cx, 0);
  EXPECT_FLOAT_EQ(cy, 0);
  EXPECT_FLOAT_EQ(r, 5);
  ASSERT_TRUE(Cad::CircleFrom3Points(0, 5, -5, 0, 5, 0, cx, cy, r, s, e));
  EXPECT_FLOAT_EQ(cx, 0);
  EXPECT_FLOAT_EQ(cy, 0);
  ASSERT_TRUE(Cad::CircleFrom3Points(0, 0, 0, 10, 5, 5, cx, cy, r, s, e));
  EXPECT_FLOAT_EQ(cx, 0);
  EXPECT_FLOAT_EQ(cy, 5);
  EXPECT_FLOAT_EQ(r, 5);

  EXPECT_FALSE(Cad::CircleFrom3Points(0, 0, 5, 0, 10, 0, cx, cy, r, s, e)) << "collinear";
  // The third point is only 0.01 off the line through the first two; so flat a turn is refused
  // rather than answered with a huge circle.
  EXPECT_FALSE(Cad::CircleFrom3Points(0, 0, 5, 5, 10, 10.01f, cx, cy, r, s, e)) << "nearly collinear";
  EXPECT_FALSE(Cad::CircleFrom3Points(1, 1, 1, 1, 5, 0, cx, cy, r, s, e));
  EXPECT_FALSE(Cad::CircleFrom3Points(0, 0, 5, 5, 5, 5, cx, cy, r, s, e));
  // Here the second chord runs back along the first, a turn of pi rather than 0, so a check for
  // equal directions alone would not catch it.
  EXPECT_FALSE(Cad::CircleFrom3Points(0, 0, 10, 0, 5, 0, cx, cy, r, s, e)) << "doubling back on one line";
}

TEST(EngineArcPieces, PointOnPieceAndMidPoints) {
  // S at (0,5) (arc angle pi/2), E at (-5,0) (pi): the quarter between them.
  EXPECT_TRUE(Cad::PointOnArcPiece(0, 0, 5, -3.5f, 3.5f, 0, 5, -5, 0));
  // This point sits at pi / 4, before the piece starts at pi / 2. The accepted point above is
  // about 4.95 from the centre, so the radius need not match exactly.
  EXPECT_FALSE(Cad::PointOnArcPiece(0, 0, 5, 3.5f, 3.5f, 0, 5, -5, 0));
  EXPECT_FALSE(Cad::PointOnArcPiece(0, 0, 5, 0, 5, 0, 5, -5, 0)) << "ends excluded";
  // Through +x: S at (0,-5) (3pi/2), E at (0,5) (pi/2).
  EXPECT_TRUE(Cad::PointOnArcPiece(0, 0, 5, 5, 0, 0, -5, 0, 5));
  EXPECT_TRUE(Cad::PointOnArcPiece(0, 0, 5, 0, 5, 0, -5, 0, 5)) << "ends included";
  EXPECT_FALSE(Cad::PointOnArcPiece(0, 0, 5, -5, 0, 0, -5, 0, 5));

  float ax = 5, ay = 0, bx = -5, by = 0, x = 0, y = 0;
  // The midpoint returned is on the part of the circle away from the pick: a pick at y = 4 gives
  // (0, -5), and one at y = -4 gives (0, 5). A and B are in-out arguments, and the exchange keeps
  // the pick on the counter-clockwise run from A to B.
  Cad::CircleCutMidPoint(0, 0, 5, 0, 4, ax, ay, bx, by, x, y);
  EXPECT_EQ(ax, 5) << "a pick right of A -> B keeps the order";
  EXPECT_FLOAT_EQ(y, -5);
  Cad::CircleCutMidPoint(0, 0, 5, 0, -4, ax, ay, bx, by, x, y);
  EXPECT_EQ(ax, -5) << "a pick left of A -> B exchanges A and B";
  EXPECT_EQ(bx, 5);
  EXPECT_FLOAT_EQ(y, 5);

  // The piece runs counter-clockwise from its first point at pi to its second at 2 pi, so its
  // middle is at 3 pi / 2. Exchanging the points would give the upper half.
  Cad::ArcPieceMidPoint(0, 0, 5, -5, 0, 5, 0, x, y);
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_FLOAT_EQ(y, -5);
}

TEST(EngineSortPointsOnArc, OrdersAlongTheArcAndDropsPointsOffIt) {
  // Arc through +x from 5.5 to 0.8 rad by arc angle.
  auto at = [](float a, float& x, float& y) {
    x = 10 * std::cos(a);
    y = 10 * std::sin(a);
  };
  std::array<float, 5> xs{}, ys{};
  at(0.5f, xs[0], ys[0]);
  at(6.0f, xs[1], ys[1]);
  at(3.0f, xs[2], ys[2]);  // off the arc
  at(5.6f, xs[3], ys[3]);
  at(0.2f, xs[4], ys[4]);
  // The sort works in place, so the expected order is copied out beforehand. Along the arc it is
  // 5.6, 6.0, 0.2, 0.5: plain numeric order would wrongly put 0.2 first. The point at 3.0 is
  // dropped and its slot becomes zero at the end.
  std::array<float, 5> wantX{xs[3], xs[1], xs[4], xs[0], 0};
  Cad::SortPointsOnArc(0, 0, 5.5f, 0.8f, xs, ys);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(xs[i], wantX[i]) << i;
  EXPECT_EQ(ys[4], 0);

  std::array<float, 2> px{}, py{};
  at(2.0f, px[0], py[0]);
  at(1.2f, px[1], py[1]);
  // No wrap this time: from 1 to 3 the order is simply ascending, so 1.2 moves ahead of 2.0.
  Cad::SortPointsOnArc(0, 0, 1, 3, px, py);
  float x0, y0;
  at(1.2f, x0, y0);
  EXPECT_FLOAT_EQ(px[0], x0);
}

TEST(EngineNearestPoints, BeforeAndAfterTheReference) {
  float best = 1e9f;
  // The distance is measured along the segment, 6 - 2 = 4, and ignores the 0.5 sideways. The last
  // argument carries the best distance from call to call, so it starts out large and shrinks only
  // when a nearer point is accepted.
  EXPECT_TRUE(Cad::NearestPointBefore(0, 0, 10, 0, 6, 0, 2, 0.5f, best));
  EXPECT_FLOAT_EQ(best, 4);
  EXPECT_TRUE(Cad::NearestPointBefore(0, 0, 10, 0, 6, 0, 5, 0, best));
  EXPECT_FLOAT_EQ(best, 1);
  EXPECT_FALSE(Cad::NearestPointBefore(0, 0, 10, 0, 6, 0, 3, 0, best)) << "farther";
  EXPECT_FALSE(Cad::NearestPointBefore(0, 0, 10, 0, 6, 0, 8, 0, best)) << "after the reference";
  EXPECT_TRUE(Cad::NearestPointBefore(0, 0, 10, 0, 6, 0, 6, 0, best)) << "the reference itself";
  EXPECT_EQ(best, 0);
  best = 1e9f;
  EXPECT_TRUE(Cad::NearestPointAfter(0, 0, 10, 0, 6, 0, 8, 0, best));
  EXPECT_FALSE(Cad::NearestPointAfter(0, 0, 10, 0, 6, 0, 8, 1, best)) << "1 unit off the line";
  EXPECT_FALSE(Cad::NearestPointAfter(0, 0, 10, 0, 6, 0, 11, 0, best)) << "beyond the segment";
  EXPECT_FALSE(Cad::NearestPointAfter(0, 0, 10, 0, 12, 0, 9, 0, best)) << "reference off the segment";
  EXPECT_FALSE(Cad::NearestPointAfter(1, 1, 1, 1, 1, 1, 1, 1, best));
}

TEST(EngineEllipse, AxesFromPicks) {
  float r = 0, k = 0;
  EXPECT_TRUE(Cad::EllipseFromAxes(0, 0, 0, 20, 10, 0, r, k));
  EXPECT_FLOAT_EQ(r, 20);
  EXPECT_FLOAT_EQ(k, 2);
  // The aspect is the upright axis over the level one, 20 / 10 = 2, whichever is picked first; the
  // radius is the longer of the two.
  EXPECT_TRUE(Cad::EllipseFromAxes(0, 0, 10, 0, 0, 20, r, k));
  EXPECT_FLOAT_EQ(r, 20);
  EXPECT_FLOAT_EQ(k, 2);
  EXPECT_TRUE(Cad::EllipseFromAxes(0, 0, 20, 0, 0, 10, r, k));
  EXPECT_FLOAT_EQ(r, 20);
  EXPECT_FLOAT_EQ(k, 0.5f);
  EXPECT_TRUE(Cad::EllipseFromAxes(0, 0, 0.0004f, 20, 10, 0, r, k)) << "picks are taken to 3 decimals";
  EXPECT_FLOAT_EQ(k, 2);
  EXPECT_FALSE(Cad::EllipseFromAxes(0, 0, 0, 0, 10, 0, r, k));
  EXPECT_FLOAT_EQ(r, 10) << "the radius is set before the refusal";
}

TEST(EngineEllipse, PolygonIsAClosedRingOf32Rows) {
  // The array has one row more than the polygon needs, and X3 and Y3 hold 99, so a write past row
  // 32 or into the unused fields shows up below.
  std::array<EntityGeometry, 33> rows{};
  for (auto& row : rows) row.X3 = row.Y3 = 99;
  Cad::EllipsePolygon(100, 50, 20, 2, 0, 32, std::span(rows).first(32));
  const float s = 6.2831855f / 32;
  // Row 1 starts one step before the first axis and ends on it. Eight further steps of 2 pi / 32
  // make the quarter turn checked at rows[8].
  EXPECT_NEAR(rows[0].X1, 100 + 10 * std::cos(-s), 1e-4) << "aspect above 1: radius / aspect across";
  EXPECT_NEAR(rows[0].Y1, 50 - 20 * std::sin(-s), 1e-4);
  EXPECT_NEAR(rows[0].X2, 110, 1e-4);
  EXPECT_NEAR(rows[0].Y2, 50, 1e-4);
  EXPECT_NEAR(rows[8].X2, 100, 1e-4) << "clockwise: a quarter on is the bottom";
  EXPECT_NEAR(rows[8].Y2, 30, 1e-4);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(rows[i].X2, rows[i + 1].X1);
    EXPECT_EQ(rows[i].Y2, rows[i + 1].Y1);
  }
  // The comparison is exact on purpose: the angles -s and 31 s name the same point, yet computed
  // separately they could differ in the last bits and leave a gap in the ring.
  EXPECT_EQ(rows[31].X2, rows[0].X1) << "row 32 ends where row 1 starts";
  EXPECT_EQ(rows[31].Y2, rows[0].Y1);
  EXPECT_EQ(rows[0].X3, 99);
  EXPECT_EQ(rows[32].X1, 0) << "no 33rd row";

  // A quarter turn puts the first axis upward; a rotation beyond 2 pi wraps once.
  std::array<EntityGeometry, 32> turned{}, wrapped{};
  Cad::EllipsePolygon(0, 0, 10, 0.5f, 1.5707964f, 32, turned);
  Cad::EllipsePolygon(0, 0, 10, 0.5f, 1.5707964f + 6.2831855f, 32, wrapped);
  EXPECT_NEAR(turned[0].X2, 0, 1e-4);
  EXPECT_NEAR(turned[0].Y2, 10, 1e-4);
  // Adding 2 pi in single precision costs some accuracy, hence the wider tolerance.
  EXPECT_NEAR(wrapped[0].Y2, 10, 1e-3);
}

TEST(EngineAngleFromSides, AnswersTheLimitsForNoTriangle) {
  // The angle is the one opposite the second side: (9 + 16 - 25) / 24 = 0 is the cosine of pi / 2.
  EXPECT_NEAR(Cad::AngleFromSides(3, 5, 4), 1.5707964f, 1e-6);
  EXPECT_EQ(Cad::AngleFromSides(1, 2, 1), 3.1415927f);
  EXPECT_EQ(Cad::AngleFromSides(1, 0, 1), 0);
  // The cosine would be (1 + 1 - 81) / 2 = -39.5, which no angle has; the answer is 0, not the pi
  // of the flat triangle 1, 2, 1.
  EXPECT_EQ(Cad::AngleFromSides(1, 9, 1), 0);
}

}  // namespace
}  // namespace Tessaly
