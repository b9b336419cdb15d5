// Object snap, hit tests and window selection on the real drawing window:
// which point or item each finds, how far they reach, the snap marker, the
// hover colour and the selection marks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tessaly/output/canvas.h"
#include "tessaly/shell/command_menus.h"
#include "tessaly/engine/commands.h"
#include "pick_fixture.h"
#include "store_entities.h"

namespace Tessaly {
namespace {

// Appends a text and returns its record number. The count is raised first, so records start at 1,
// and 0 stays free to mean no hit. The width is passed in rather than measured from the font, so a
// test can work out the text's box by hand. In align the first digit places the anchor vertically
// (1 bottom, 2 middle, 3 top) and the second horizontally (0 left, 1 centre, 2 right).
int AddTestText(float x, float y, float height, float width, i16 angle, const char* align, i16 layer = 1) {
  const int t = ++Cad::TextCount;
  TextRecord& r = Cad::Texts[t];
  r = TextRecord{};
  r.LayerNo = layer;
  r.Color = 1;
  r.X = x;
  r.Y = y;
  r.Height = r.Size = height;
  r.Width = width;
  r.Angle = angle;
  r.FontName = "ＭＳ ゴシック/";
  r.Align = align;
  r.Text = "測点null";
  // Tests reset TextCount to 0 and reuse slots, so a mark left from an earlier text would make the
  // new one count as selected.
  Cad::TextFlags[t].clear();
  return t;
}

// A polyline chain through the points, closed back to its first when asked.
int AddChain(const std::vector<std::pair<float, float>>& p, bool closed) {
  const int first = Cad::EntityCount + 1;
  for (std::size_t k = 1; k < p.size(); ++k)
    AddTestEntity(EntityKind::PolylineSegment, p[k - 1].first, p[k - 1].second, p[k].first, p[k].second, float(k),
                  closed && k + 1 == p.size() ? 1.0f : 0.0f);
  return first;
}

// 440 short steps along y = 280 from x = 10, then down to (318, 120): 441
// segments, far more than the point list holds.
std::vector<std::pair<float, float>> LongChain() {
  std::vector<std::pair<float, float>> p;
  // The bound is inclusive: k = 440 lands on x = 10 + 0.7 * 440 = 318, so the point added after
  // the loop makes the last segment run straight down.
  for (int k = 0; k <= 440; ++k) p.push_back({10 + 0.7f * k, 280});
  p.push_back({318, 120});
  return p;
}

// Snapping with everything it needs switched on: the mode itself and a running draw command. Tests
// that expect no snap take one of these away again.
class SnapTest : public CanvasPickTest {
 protected:
  void SetUp() override {
    CanvasPickTest::SetUp();
    Cad::Mode.SnapMode = -1;
    StartDrawCommand(Cad::DrawCommand::Line);
  }
  // The snap at (x, y); the point it gives, or none.
  bool Snap(float& x, float& y, const char* mode = "MOVE") { return F().SnapToObject(x, y, mode); }
  // The marker is drawn on the screen layer only and leaves the image below untouched, so any
  // difference between the two means that it is showing.
  bool Marked() const { return DrawForm->surface().Screen() != DrawForm->surface().Image(); }
};

// Between entities the nearest point decides, and a tie stays with the earlier record. At (11, 11)
// the point (10, 10) is 1.41 away and (12, 13) is 2.24 away, so record 1 is taken. Record 2 offers
// the same (10, 10), which is not strictly nearer and so does not replace it.
TEST_F(SnapTest, FirstEntityWinsAndALaterOneOnlyWithAStrictlyNearerPoint) {
  AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  AddTestEntity(EntityKind::Line, 10, 10, 10, 50);  // shares (10, 10)
  AddTestEntity(EntityKind::Line, 12, 13, 80, 80);
  float x = 11, y = 11;
  ASSERT_TRUE(Snap(x, y));
  EXPECT_FLOAT_EQ(x, 10);
  EXPECT_FLOAT_EQ(y, 10);
  EXPECT_EQ(F().HitEntity[0], 1);
  EXPECT_EQ(F().SnapPointNo, 1);
  EXPECT_FLOAT_EQ(F().CandX[0], 10);
  EXPECT_FLOAT_EQ(F().CandY[0], 10);
  EXPECT_EQ(Cad::Pointer.SnapMarkOn, -1);
  // Slot 0 holds the entity found by the latest call, slot 1 the one whose marker is on the
  // screen.
  EXPECT_EQ(F().HitEntity[1], 1);
  EXPECT_TRUE(Marked());

  // Moving within the reach of the same point leaves the marker alone.
  const QImage shown = F().surface().Screen();
  x = 10.5f, y = 11.5f;  // (12, 13) is farther than (10, 10)
  ASSERT_TRUE(Snap(x, y));
  EXPECT_EQ(F().HitEntity[0], 1);
  EXPECT_EQ(F().surface().Screen(), shown);

  // Both points are still within the reach of 4, but (12, 13) is now 0.45 away against 3.16 for
  // (10, 10), so the third record replaces the first and the marker moves.
  x = 11.8f, y = 12.6f;
  ASSERT_TRUE(Snap(x, y));
  EXPECT_EQ(F().HitEntity[0], 3);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 13);
  EXPECT_EQ(Cad::Pointer.SnapMarkOn, -1);

  // Out of every reach the marker goes.
  x = 200, y = 200;
  EXPECT_FALSE(Snap(x, y));
  EXPECT_EQ(Cad::Pointer.SnapMarkOn, 0);
  EXPECT_EQ(F().HitEntity[1], 0);
  EXPECT_FALSE(Marked());
}

// Inside a single entity the order of its points decides, not the distance. The cursor is 2 from
// the start and only 1 from the end at (3, 0), both within reach, and the start is still taken.
TEST_F(SnapTest, WithinOneEntityTheFirstPointInReachWins) {
  AddTestEntity(EntityKind::Line, 0, 0, 3, 0);
  float x = 2, y = 0;
  ASSERT_TRUE(Snap(x, y, "DOWN"));
  EXPECT_FLOAT_EQ(x, 0);
  EXPECT_EQ(F().SnapPointNo, 1);
}

// The view is 400 wide, so the reach is 4: 3.9 off the line's end snaps and 4.1 does not. At a
// width of 200 the reach drops to 2, which turns 3 into a miss while 1.9 still snaps.
TEST_F(SnapTest, ReachIsAHundredthOfTheViewWidth) {
  AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
  float x = 103.9f, y = 100;
  EXPECT_TRUE(Snap(x, y, "DOWN"));
  // The cursor has to be set anew after a successful snap, because Snap writes the point it found
  // back into x and y.
  x = 104.1f, y = 100;
  EXPECT_FALSE(Snap(x, y, "DOWN"));
  Cad::SetView(0, 0, 200, 150);
  x = 103, y = 100;
  EXPECT_FALSE(Snap(x, y, "DOWN"));
  x = 101.9f, y = 100;
  EXPECT_TRUE(Snap(x, y, "DOWN"));
}

TEST_F(SnapTest, NothingSnapsWithoutACommandWhileOffOrWhileTrimOrExtendIsChecked) {
  AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  // Starts from fresh coordinates at each call, exactly on the line's end, so a refusal can only
  // come from the state set before it and not from the distance.
  auto snaps = [&] {
    float x = 10, y = 10;
    return Snap(x, y);
  };
  ASSERT_TRUE(snaps());
  Cad::Mode.SnapMode = 0;
  EXPECT_FALSE(snaps());
  Cad::Mode.SnapMode = -1;
  // The checked menu item is enough to stop the snap, although snapping is on and the line command
  // is still running.
  Cad::SetModeChecked(Cad::MenuItem::ModifiExtend, true);
  EXPECT_FALSE(snaps());
  Cad::SetModeChecked(Cad::MenuItem::ModifiExtend, false);
  Cad::EndDrawCommand();
  EXPECT_FALSE(snaps());
  StartEditCommand(Cad::EditCommand::Copy);  // picking objects: no snap
  EXPECT_FALSE(snaps());
  // The edit command now asks for a point instead of objects, so snapping is wanted again even
  // though no draw command is running.
  Cad::Cmd.PickMode = "データの移動";
  EXPECT_TRUE(snaps());
}

// A press takes the point over as the pending one, here the line's second end, 1.41 from the
// cursor. Only the MOVE mode shows a marker.
TEST_F(SnapTest, DownMovesThePendingPointWithoutAMarker) {
  AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  float x = 49, y = 11;
  ASSERT_TRUE(Snap(x, y, "DOWN"));
  EXPECT_FLOAT_EQ(F().CandX[0], 50);
  EXPECT_FLOAT_EQ(F().CandY[0], 10);
  EXPECT_EQ(Cad::Pointer.SnapMarkOn, 0);
  EXPECT_FALSE(Marked());
}

TEST_F(SnapTest, MarkerComesBackAfterARedrawWipedIt) {
  AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  float x = 11, y = 11;
  ASSERT_TRUE(Snap(x, y));
  Cad::RedrawAll();  // clears the marker and its flag
  ASSERT_EQ(Cad::Pointer.SnapMarkOn, 0);
  x = 11, y = 10.5f;
  // The point is the same as before the redraw, so a check for a changed target alone would leave
  // the marker missing. The cleared flag is what brings it back.
  ASSERT_TRUE(Snap(x, y));
  EXPECT_EQ(Cad::Pointer.SnapMarkOn, -1);
  EXPECT_TRUE(Marked());
  // The click now takes the marked point.
  F().Form_MouseDown(1, 0, 11, 10.5f);
  // The rubber band starts at the snapped (10, 10), not at the pressed (11, 10.5).
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.X1, 10);
  EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.Y1, 10);
}

// Runs one entity of a kind at a time and checks which numbered point is taken. The number matters
// as well as the place, since it tells which of the entity's candidates was meant.
TEST_F(SnapTest, CandidatePointsByKind) {
  struct Case {
    const char* what;
    i16 kind;
    EntityGeometry g;
    float x, y;    // the cursor
    // Where this is 0 the expected position is not looked at.
    int no;        // the point taken, 0 none
    float ex, ey;  // where
  };
  const float quarter = 1.5707963f;
  // How the six values read differs by kind. A band is a base line with its depth in the fifth
  // value: from (50, 50) to (90, 50) with 20 its far corners lie at y = 70. An ellipse has its
  // long half axis, then a ratio: 40 and 0.5 put the top 20 above the centre, while a ratio of 2
  // puts the 40 upright. Its turn is in radians, whereas a centre arc's start and end angles are
  // in degrees.
  const Case cases[] = {
      {"line end", 1, {10, 10, 50, 10, 0, 0}, 49, 11, 2, 50, 10},
      {"band far corner at end 2", 2, {50, 50, 90, 50, 20, 0}, 89, 69, 3, 90, 70},
      {"band far corner at end 1", 2, {50, 50, 90, 50, 20, 0}, 51, 69, 4, 50, 70},
      {"band shorter than 1", 2, {50, 50, 50.5f, 50, 20, 0}, 50, 50, 0, 0, 0},
      {"chain start at its first segment", 3, {10, 10, 50, 10, 1, 0}, 11, 10, 2, 10, 10},
      {"no start at a later segment", 3, {10, 10, 50, 10, 2, 0}, 11, 10, 0, 0, 0},
      {"circle centre", 4, {100, 100, 30, 0, 0, 0}, 101, 101, 1, 100, 100},
      {"circle quadrant below", 4, {100, 100, 30, 0, 0, 0}, 100, 71, 5, 100, 70},
      {"three-point arc end", 5, {10, 10, 20, 20, 30, 10}, 29, 11, 2, 30, 10},
      {"no through point of an arc", 5, {10, 10, 20, 20, 30, 10}, 20, 20, 0, 0, 0},
      {"ellipse top", 6, {200, 150, 40, 0.5f, 0, 0}, 201, 169, 1, 200, 170},
      {"ellipse right", 6, {200, 150, 40, 0.5f, 0, 0}, 239, 151, 2, 240, 150},
      {"no ellipse centre", 6, {200, 150, 40, 0.5f, 0, 0}, 200, 150, 0, 0, 0},
      {"turned ellipse top", 6, {200, 150, 40, 0.5f, quarter, 0}, 181, 151, 1, 180, 150},
      {"tall ellipse top", 6, {200, 150, 40, 2, 0, 0}, 200, 189, 1, 200, 190},
      {"centre arc end", 10, {100, 100, 20, 0, 0, 90}, 101, 119, 2, 100, 120},
      {"no centre arc centre", 10, {100, 100, 20, 0, 0, 90}, 100, 100, 0, 0, 0},
      {"leader knee", 11, {10, 10, 40, 40, 80, 40}, 41, 41, 2, 40, 40},
      {"dimension line end", 8, {100, 100, 140, 100, 120, 130}, 139, 129, 4, 140, 130},
      {"extension line end", 8, {100, 100, 140, 100, 120, 130}, 139, 134, 6, 140, 135},
      {"extension end of a dimension on its line", 7, {100, 100, 140, 100, 120, 100}, 101, 104, 5, 100, 105},
  };
  // Extension lines run this far past the dimension line, so with the line at y = 130 they end at
  // 135. The cursor at (139, 134) is 4.12 from the dimension line's end at (140, 130), just over
  // the reach of 4, which leaves only the extension's end to be found.
  Cad::DimStyle.DimAddline = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the store so that the case's entity is record 1 and no earlier one can be snapped
    // to.
    Cad::EntityCount = 0;
    AddTestEntity(c.kind, c.g.X1, c.g.Y1, c.g.X2, c.g.Y2, c.g.X3, c.g.Y3);
    float x = c.x, y = c.y;
    const bool found = Snap(x, y, "DOWN");
    EXPECT_EQ(found, c.no != 0);
    if (!found) continue;
    EXPECT_EQ(F().SnapPointNo, c.no);
    EXPECT_NEAR(x, c.ex, 1e-4);
    EXPECT_NEAR(y, c.ey, 1e-4);
  }
}

// Hit tests for entities and texts. The helpers take the pick point and work back to the cursor,
// so the coordinates in the tests can be compared directly with the geometry.
class HitTest : public CanvasPickTest {
 protected:
  // The tests at the cursor position whose pick point is (x, y).
  bool EntityAt(float x, float y, const char* mode = "DOWN") {
    // The pick point lies up-left of nothing but down-right of the cursor: x grows and y shrinks
    // by the offset. With an offset of 8, picking (150, 102.5) needs the cursor at (142, 110.5).
    return F().HitTestEntity(x - Cad::View.PickOffset, y + Cad::View.PickOffset, mode);
  }
  bool TextAt(float x, float y, const char* mode = "DOWN") {
    return F().HitTestText(x - Cad::View.PickOffset, y + Cad::View.PickOffset, mode);
  }
  // The number of the record found by the latest test, or 0 for none.
  int Hit() const { return DrawForm->HitEntity[0]; }
  int HitText() const { return DrawForm->HitText[0]; }
  std::uint32_t Pixel(float x, float y) const { return DrawForm->surface().Point(x, y); }
};

// The reach is 400 / 150 = 2.67, so a pick point 2.5 from the line hits and one 2.8 away misses.
// With a view 200 wide it is 1.33: 2.5 now misses and 1.2 hits.
TEST_F(HitTest, PickPointLiesOffTheCursorAndReachesAHundredAndFiftiethOfTheView) {
  AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
  EXPECT_FLOAT_EQ(Cad::View.PickOffset, 8);
  // The pick point is then (158, 92), 8 below the line and well out of reach.
  F().HitTestEntity(150, 100, "DOWN");  // the cursor itself on the line
  EXPECT_EQ(Hit(), 0);
  EntityAt(150, 102.5f);
  EXPECT_EQ(Hit(), 1);
  EntityAt(150, 102.8f);
  EXPECT_EQ(Hit(), 0);
  Cad::SetView(0, 0, 200, 150);
  EntityAt(150, 102.5f);
  EXPECT_EQ(Hit(), 0);
  EntityAt(150, 101.2f);
  EXPECT_EQ(Hit(), 1);
}

// Both lines are within reach at both points, so the distance decides: 0.9 against 1.1 at first,
// and the reverse after the move.
TEST_F(HitTest, NearestEntityWins) {
  AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
  AddTestEntity(EntityKind::Line, 100, 102, 200, 102);
  EntityAt(150, 100.9f);
  EXPECT_EQ(Hit(), 1);
  EntityAt(150, 101.1f);
  EXPECT_EQ(Hit(), 2);
}

TEST_F(HitTest, HoverShowsTheEntityOnceAndGivesItsColourBack) {
  const int a = AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
  const int b = AddTestEntity(EntityKind::Line, 100, 150, 200, 150);
  Cad::Entities[a].Color = Cad::Entities[b].Color = 3;
  Cad::RedrawAll();
  StartEditCommand(Cad::EditCommand::Delete);
  // The role table holds an index into the palette, hence the double lookup. The two colours must
  // differ, or the pixel checks below would prove nothing.
  const std::uint32_t own = Cad::Palette.Colors[3], hover = Cad::Palette.Colors[Cad::Palette.ColorRoles[6]];
  ASSERT_NE(own, hover);
  ASSERT_EQ(Pixel(150, 100), own);

  // In MOVE mode true means that a new hover was shown. Staying on the same entity answers false,
  // just as finding none does, so a caller cannot take false for a miss.
  EXPECT_TRUE(EntityAt(150, 101, "MOVE"));
  EXPECT_EQ(F().HitEntity[1], a);
  EXPECT_EQ(Cad::Pointer.EntityHoverOn, -1);
  EXPECT_EQ(Pixel(150, 100), hover);
  EXPECT_FALSE(EntityAt(140, 100.5f, "MOVE"));  // still the same one

  // Going straight from one line to the other has to restore the first one's own colour as well as
  // colour the second.
  EXPECT_TRUE(EntityAt(150, 150, "MOVE"));
  EXPECT_EQ(Pixel(150, 100), own);
  EXPECT_EQ(Pixel(150, 150), hover);

  EXPECT_FALSE(EntityAt(150, 250, "MOVE"));
  EXPECT_EQ(F().HitEntity[1], 0);
  EXPECT_EQ(Cad::Pointer.EntityHoverOn, 0);
  EXPECT_EQ(Pixel(150, 150), own);

  // A selected entity takes no hover, but a click still finds it.
  Cad::EntityFlags[a] = "1";
  EXPECT_FALSE(EntityAt(150, 100, "MOVE"));
  EXPECT_EQ(Hit(), 0);
  EXPECT_TRUE(EntityAt(150, 100, "DOWN"));
  EXPECT_EQ(Hit(), a);
  F().HitTestEntity(150, 100, "ELSE");
  EXPECT_EQ(Hit(), 0);
}

TEST_F(HitTest, HoverWipedByAClearedSelectionIsShownAgain) {
  const int a = AddTestEntity(EntityKind::Line, 100, 100, 200, 100);
  Cad::Entities[a].Color = 3;
  Cad::RedrawAll();
  ASSERT_TRUE(EntityAt(150, 100, "MOVE"));
  Cad::EntityFlags[a] = "1";
  F().CountSelection();
  Cad::ClearSelection();  // clears the temporary layer and the hover flag
  ASSERT_EQ(Cad::Pointer.EntityHoverOn, 0);
  // The entity under the cursor has not changed, yet the answer is true again: the hover flag was
  // cleared with the selection, so the colour has to be drawn once more.
  EXPECT_TRUE(EntityAt(150, 100, "MOVE"));
  EXPECT_EQ(Pixel(150, 100), Cad::Palette.Colors[Cad::Palette.ColorRoles[6]]);
}

// Only the drawn strokes can be hit, not the area they enclose. The arc through (100, 100), (130,
// 130) and (160, 100) has its centre at (130, 100), so (130, 70) is on its circle but not on the
// arc. Three points in a row define no circle, and such an arc is not hit even on its middle
// point.
TEST_F(HitTest, OutlinesAndCurvesByKind) {
  struct Case {
    const char* what;
    i16 kind;
    EntityGeometry g;
    float x, y;  // the pick point
    bool hit;
  };
  const double pi = 3.14159265358979;
  // The point at 330 degrees on the circle of radius 50 about (200, 150), about (243.3, 125). It
  // lies on the arc from 300 to 60 degrees, whose start is larger than its end, so a plain
  // start-to-end comparison would miss it.
  const float c330 = static_cast<float>(200 + 50 * std::cos(330 * pi / 180));
  const float s330 = static_cast<float>(150 + 50 * std::sin(330 * pi / 180));
  const Case cases[] = {
      {"band's far edge", 2, {50, 50, 90, 50, 20, 0}, 70, 70.5f, true},
      {"band's inside", 2, {50, 50, 90, 50, 20, 0}, 70, 60, false},
      {"circle", 4, {100, 100, 30, 0, 0, 0}, 130, 101, true},
      {"circle's centre", 4, {100, 100, 30, 0, 0, 0}, 100, 100, false},
      {"arc over its covered part", 5, {100, 100, 130, 130, 160, 100}, 130, 131, true},
      {"arc's circle where the arc is not", 5, {100, 100, 130, 130, 160, 100}, 130, 70, false},
      {"collinear arc", 5, {100, 100, 130, 100, 160, 100}, 130, 100, false},
      {"ellipse ring", 6, {200, 150, 40, 0.5f, 0, 0}, 240, 150, true},
      {"centre arc across 0 degrees at 0", 10, {200, 150, 50, 0, 300, 60}, 250, 150, true},
      {"centre arc across 0 degrees at 330", 10, {200, 150, 50, 0, 300, 60}, c330, s330, true},
      {"centre arc across 0 degrees at 180", 10, {200, 150, 50, 0, 300, 60}, 150, 150, false},
      {"centre arc across 0 degrees at 90", 10, {200, 150, 50, 0, 300, 60}, 200, 200, false},
      {"dimension line", 8, {100, 100, 140, 100, 120, 130}, 120, 131, true},
      {"extension line", 7, {100, 100, 140, 100, 120, 130}, 139, 115, true},
      {"leader tail", 11, {10, 10, 40, 40, 80, 40}, 60, 41, true},
      {"arrow", 9, {10, 10, 80, 10, 0, 2}, 40, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cad::EntityCount = 0;
    AddTestEntity(c.kind, c.g.X1, c.g.Y1, c.g.X2, c.g.Y2, c.g.X3, c.g.Y3);
    EntityAt(c.x, c.y);
    EXPECT_EQ(Hit(), c.hit ? 1 : 0);
  }
}

TEST_F(HitTest, TrimAndExtendPassOverArrowsDimensionsAndTexts) {
  AddTestEntity(EntityKind::Arrow, 10, 10, 80, 10, 0, 2);
  AddTestEntity(EntityKind::Dimension, 100, 100, 140, 100, 120, 130);
  AddTestText(200, 200, 10, 60, 0, "10");
  Cad::SetModeChecked(Cad::MenuItem::ModifiTrim, true);
  EntityAt(40, 10);
  EXPECT_EQ(Hit(), 0);
  EntityAt(120, 130);
  EXPECT_EQ(Hit(), 0);
  // A value no test here could find, to show that the text test returns before it touches the
  // result. The entity test differs: it answers with 0.
  F().HitText[0] = 5;
  EXPECT_FALSE(TextAt(230, 205));
  EXPECT_EQ(HitText(), 5);  // left as it was
  Cad::SetModeChecked(Cad::MenuItem::ModifiTrim, false);
  EntityAt(120, 130);
  EXPECT_EQ(Hit(), 2);
  TextAt(230, 205);
  EXPECT_EQ(HitText(), 1);
}

// Slot 0 gives the chain's first record, whichever edge was hit, and slot 2 gives the edge's
// number within the chain. The line added first makes the two differ, as the chain then starts at
// record 2.
TEST_F(HitTest, ChainIsHitAsOneAndAnswersWithItsFirstRecord) {
  AddTestEntity(EntityKind::Line, 300, 250, 380, 250);
  const int square = AddChain({{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true);
  EntityAt(10, 35);  // the closing edge
  EXPECT_EQ(Hit(), square);
  // The square has three records, so its closing edge counts as number 4.
  EXPECT_EQ(F().HitEntity[2], 4);
  EntityAt(60, 35);
  EXPECT_EQ(Hit(), square);
  EXPECT_EQ(F().HitEntity[2], 2);
  const int open = AddChain({{100, 10}, {150, 10}, {150, 60}}, false);
  EntityAt(125, 35);  // where a closing edge would be
  EXPECT_EQ(Hit(), 0);
  EntityAt(150, 30);
  EXPECT_EQ(Hit(), open);

  // A chain longer than the point list is measured in pieces, to its last
  // segment and its closing edge, and the store goes on after it.
  const int longChain = AddChain(LongChain(), true);
  const int after = AddTestEntity(EntityKind::Line, 300, 100, 380, 100);
  // On the last step down at x = 318, which is segment 441.
  EntityAt(318, 200);
  EXPECT_EQ(Hit(), longChain);
  EXPECT_EQ(F().HitEntity[2], 441);
  // The middle of the closing edge from (318, 120) back to (10, 280), counted as 442, one past the
  // last record.
  EntityAt(164, 200);
  EXPECT_EQ(Hit(), longChain);
  EXPECT_EQ(F().HitEntity[2], 442);
  EntityAt(149.6f, 280.5f);  // the step from point 200, where the second piece begins
  EXPECT_EQ(Hit(), longChain);
  EXPECT_EQ(F().HitEntity[2], 200);
  EntityAt(340, 100);
  EXPECT_EQ(Hit(), after);
}

TEST_F(HitTest, TextTurnedBy90IsHitInsideItsTurnedBox) {
  // Anchored bottom left at (100, 100) and turned upright: x 90..100, y 100..160.
  AddTestText(100, 100, 10, 60, 90, "10");
  // Well inside the turned box. The last pick, at x = 101, misses by 1 although an entity would be
  // hit from there: texts have no reach around their box.
  TextAt(95, 150);
  EXPECT_EQ(HitText(), 1);
  TextAt(130, 105);  // inside the box it would have unturned
  EXPECT_EQ(HitText(), 0);
  TextAt(101, 150);
  EXPECT_EQ(HitText(), 0);
}

TEST_F(HitTest, TextsByAlignmentAndTheFirstOfTwoOverlapping) {
  struct Case {
    const char* align;
    float x, y;  // a point inside the box of a text anchored at (100, 100), 60 x 10
  };
  const Case cases[] = {{"10", 101, 109}, {"20", 101, 104}, {"30", 101, 91}, {"11", 71, 109}, {"12", 41, 109}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    Cad::TextCount = 0;
    AddTestText(100, 100, 10, 60, 0, c.align);
    TextAt(c.x, c.y);
    EXPECT_EQ(HitText(), 1);
    // Two units to the left crosses the box's left edge in each case, for example from 101 to 99
    // with the edge at 100, or from 41 to 39 with the edge at 40.
    TextAt(c.x - 2, c.y);
    EXPECT_EQ(HitText(), 0);
  }
  Cad::TextCount = 0;
  AddTestText(100, 100, 10, 60, 0, "10");
  AddTestText(150, 100, 10, 60, 0, "10");
  // The boxes cover x 100 to 160 and 150 to 210, with middles at 130 and 180. The pick point is 28
  // from the first and 22 from the second, and the first record still wins, unlike with entities.
  TextAt(158, 105);  // nearer the second's middle
  EXPECT_EQ(HitText(), 1);
  TextAt(170, 105);
  EXPECT_EQ(HitText(), 2);
}

TEST_F(HitTest, TextHoverSkipsSelectedTextsWhileMoving) {
  AddTestText(100, 100, 10, 60, 0, "10");
  EXPECT_TRUE(TextAt(120, 105, "MOVE"));
  EXPECT_EQ(Cad::Pointer.TextHoverOn, -1);
  EXPECT_FALSE(TextAt(125, 105, "MOVE"));
  EXPECT_FALSE(TextAt(300, 105, "MOVE"));
  EXPECT_EQ(Cad::Pointer.TextHoverOn, 0);
  EXPECT_EQ(F().HitText[1], 0);
  // A selected text is passed over while moving, but a press still finds it.
  Cad::TextFlags[1] = "1";
  TextAt(120, 105, "MOVE");
  EXPECT_EQ(HitText(), 0);
  TextAt(120, 105, "DOWN");
  EXPECT_EQ(HitText(), 1);
}

// Window selection. Marks add up over calls, so the label counts what earlier windows selected
// too.
class WindowTest : public CanvasPickTest {
 protected:
  // Selects in the window and answers the count label.
  QString Select(float x1, float y1, float x2, float y2) {
    // Puts the corners in order through its reference parameters. Here that changes only the local
    // copies.
    F().SelectInWindow(x1, y1, x2, y2);
    F().CountSelection();
    return MainForm->lblSelectNum->text();
  }
  // Empty when not selected, "1" when selected, "3" when marked as an edge for trim or extend.
  const std::string& Mark(int i) const { return Cad::EntityFlags[i]; }
};

TEST_F(WindowTest, EdgesCountAsInsideAndTheCornersComeBackOrdered) {
  const int a = AddTestEntity(EntityKind::Line, 10, 10, 50, 30);
  const int b = AddTestEntity(EntityKind::Line, 10, 10, 51, 30);
  // Given from the upper right to the lower left on purpose, in variables because the call writes
  // the ordered corners back.
  float x1 = 50, y1 = 30, x2 = 10, y2 = 10;
  F().SelectInWindow(x1, y1, x2, y2);
  EXPECT_FLOAT_EQ(x1, 10);
  EXPECT_FLOAT_EQ(y1, 10);
  EXPECT_FLOAT_EQ(x2, 50);
  EXPECT_FLOAT_EQ(y2, 30);
  EXPECT_EQ(Mark(a), "1");
  EXPECT_EQ(Mark(b), "");  // one end outside: no crossing selection
  F().CountSelection();
  EXPECT_EQ(MainForm->lblSelectNum->text(), "1");
}

TEST_F(WindowTest, KindsAreInsideByTheirTestPoints) {
  struct Case {
    const char* what;
    i16 kind;
    EntityGeometry g;
    float x1, y1, x2, y2;
    bool inside;
  };
  // A circle and an ellipse are judged by their full extent, an arc through three points only by
  // those points. That arc rises to y = 122.5, above the window's top at 110, and still counts as
  // inside. A band shorter than 1 is refused even by a window over the whole view.
  const Case cases[] = {
      {"circle's bounding square", 4, {100, 100, 20, 0, 0, 0}, 80, 80, 120, 120, true},
      {"circle less than its square", 4, {100, 100, 20, 0, 0, 0}, 81, 80, 120, 120, false},
      {"arc by its points, bulge outside", 5, {100, 100, 105, 110, 160, 100}, 100, 100, 160, 110, true},
      {"centre arc with its centre", 10, {200, 100, 20, 0, 0, 90}, 200, 100, 220, 120, true},
      {"centre arc without its centre", 10, {200, 100, 20, 0, 0, 90}, 201, 100, 220, 120, false},
      {"band with its far corners", 2, {50, 50, 90, 50, 20, 0}, 50, 50, 90, 70, true},
      {"band without its far corners", 2, {50, 50, 90, 50, 20, 0}, 50, 50, 90, 69, false},
      {"band shorter than 1", 2, {50, 50, 50.5f, 50, 20, 0}, 0, 0, 400, 300, false},
      {"ellipse ring", 6, {200, 150, 40, 0.5f, 0, 0}, 160, 130, 240, 170, true},
      {"ellipse less than its ring", 6, {200, 150, 40, 0.5f, 0, 0}, 161, 130, 240, 170, false},
      {"dimension with its dimension line", 8, {100, 100, 140, 100, 120, 130}, 100, 100, 140, 130, true},
      {"dimension without it", 8, {100, 100, 140, 100, 120, 130}, 100, 100, 140, 129, false},
      {"leader", 11, {10, 10, 40, 40, 80, 40}, 10, 10, 80, 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cad::EntityCount = 0;
    AddTestEntity(c.kind, c.g.X1, c.g.Y1, c.g.X2, c.g.Y2, c.g.X3, c.g.Y3);
    Select(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Mark(1), c.inside ? "1" : "");
  }
}

TEST_F(WindowTest, ChainCountsOnceAndALongOneIsTestedWhole) {
  const int chain = AddChain({{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true);
  EXPECT_EQ(Select(0, 0, 70, 70), "1");
  EXPECT_EQ(Mark(chain), "1");
  EXPECT_EQ(Mark(chain + 1), "");
  EXPECT_EQ(Mark(chain + 2), "");

  const int longChain = AddChain(LongChain(), false);
  // The 1 is the square, still selected from before. The long chain leaves the window only at its
  // very end, so a test that stopped when the point list was full would wrongly select it.
  EXPECT_EQ(Select(0, 0, 317, 290), "1");  // its last point lies outside
  EXPECT_EQ(Mark(longChain), "");
  // The points at x = 318 now lie on the window's edge, which counts as inside. The chain of 441
  // records adds one to the count, and only its first record is marked.
  EXPECT_EQ(Select(0, 0, 318, 290), "2");
  EXPECT_EQ(Mark(longChain), "1");
  EXPECT_EQ(Mark(longChain + 440), "");
}

TEST_F(WindowTest, TrimAndExtendMarkEdgesThreeAndTextsStillOne) {
  const int a = AddTestEntity(EntityKind::Line, 10, 10, 50, 30);
  AddTestText(20, 20, 5, 20, 0, "10");
  Cad::SetModeChecked(Cad::MenuItem::ModifiTrim, true);
  EXPECT_EQ(Select(0, 0, 100, 100), "2");
  EXPECT_EQ(Mark(a), "3");
  EXPECT_EQ(Cad::TextFlags[1], "1");
  // Selected items stay as they are, whatever the mode now.
  Cad::SetModeChecked(Cad::MenuItem::ModifiTrim, false);
  // The window covers the same items again outside trim mode. The 3 must not turn into 1, and the
  // count stays at 2.
  EXPECT_EQ(Select(0, 0, 100, 100), "2");
  EXPECT_EQ(Mark(a), "3");
}

TEST_F(WindowTest, SelectionShowsDottedAndTwiceChangesNothing) {
  const int a = AddTestEntity(EntityKind::Line, 10, 100, 200, 100);
  Cad::RedrawAll();
  const std::uint32_t background = Cad::Palette.Colors[Cad::Palette.ColorRoles[0]];
  EXPECT_EQ(Select(0, 0, 300, 200), "1");
  // Dotted: some pixels along the line are now background.
  int gaps = 0;
  // Samples the line at 40 places, because where the gaps of the dotted stroke fall is not fixed
  // by the test.
  for (float x = 20; x < 40; x += 0.5f) gaps += F().surface().Point(x, 100) == background;
  EXPECT_GT(gaps, 0);
  const QImage shown = F().surface().Image();
  EXPECT_EQ(Select(0, 0, 300, 200), "1");
  EXPECT_EQ(Mark(a), "1");
  // Equal images show that an item already selected is not drawn over a second time.
  EXPECT_EQ(F().surface().Image(), shown);
}

TEST_F(WindowTest, TextsInsideByTheirWidenedBox) {
  // 60 x 10 above (100, 100), widened by margins of its size.
  AddTestText(100, 100, 10, 60, 0, "10");
  // Lies inside the text's box of x 100 to 160 and y 100 to 110, so it cannot hold it. The next
  // window leaves room for margins of up to 2 at the sides, 5 below and 3 above.
  EXPECT_EQ(Select(101, 101, 159, 109), "0");
  EXPECT_EQ(Select(98, 95, 162, 113), "1");
}

TEST_F(WindowTest, TurnedTextIsSelectedWhereItStands) {
  // Turned upright about its anchor at the bottom left: x 90..100, y 100..160.
  AddTestText(100, 100, 10, 60, 90, "10");
  EXPECT_EQ(Select(99, 107, 113, 170), "0");  // the box that forgets the turn of its anchor
  EXPECT_EQ(Select(85, 95, 105, 165), "1");
}

class HiddenLayerTest : public CanvasPickTest {};

// Snap, hit test and window are tried where they would succeed on a visible layer, with snapping
// on and a command running, so only the hidden layer can explain the empty results.
TEST_F(HiddenLayerTest, HiddenLayersAreNeitherSnappedHitNorSelected) {
  const int e = AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  Cad::Entities[e].LayerNo = 2;
  AddTestText(100, 100, 10, 60, 0, "10", 2);
  Cad::Layers[2].Visible = 0;
  Cad::Mode.SnapMode = -1;
  StartDrawCommand(Cad::DrawCommand::Line);
  float x = 10, y = 10;
  EXPECT_FALSE(F().SnapToObject(x, y, "DOWN"));
  // Places the pick point at (30, 10), on the line itself. The text test below does the same with
  // (120, 105), inside the text's box.
  F().HitTestEntity(30 - Cad::View.PickOffset, 10 + Cad::View.PickOffset, "DOWN");
  EXPECT_EQ(F().HitEntity[0], 0);
  F().HitTestText(120 - Cad::View.PickOffset, 105 + Cad::View.PickOffset, "DOWN");
  EXPECT_EQ(F().HitText[0], 0);
  float x1 = 0, y1 = 0, x2 = 400, y2 = 300;
  F().SelectInWindow(x1, y1, x2, y2);
  EXPECT_EQ(Cad::EntityFlags[e], "");
  EXPECT_EQ(Cad::TextFlags[1], "");
}

}  // namespace
}  // namespace Tessaly
