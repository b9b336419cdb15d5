// Moving, copying and rotating the selection: every kind against computed
// coordinates, polyline chains, texts, the capacity of the copy, the canvas
// after a move and the dragged previews.
#include <cmath>

#include "tessaly/store/app_globals.h"
#include "tessaly/engine/move_copy_rotate.h"
#include "edit_canvas_fixture.h"
#include "tessaly/engine/selection_transform.h"

namespace Tessaly {
namespace {

struct Geom {
  float x1, y1, x2, y2, x3, y3;
};

void ExpectGeometry(const EntityGeometry& g, const Geom& e, float tol = 1e-3f) {
  EXPECT_NEAR(g.X1, e.x1, tol);
  EXPECT_NEAR(g.Y1, e.y1, tol);
  EXPECT_NEAR(g.X2, e.x2, tol);
  EXPECT_NEAR(g.Y2, e.y2, tol);
  EXPECT_NEAR(g.X3, e.x3, tol);
  EXPECT_NEAR(g.Y3, e.y3, tol);
}

class MoveCopyRotateTest : public EditCanvasTest {
 protected:
  // The canvas as the point phase leaves it for the operations: copy pen,
  // persistent drawing.
  void PersistentPen() {
    surface().AutoRedraw = true;
    surface().DrawMode = 13;
  }
  void Select(int entity) { Cad::EntityFlags[std::size_t(entity)] = "1"; }
  void SelectText(int text) { Cad::TextFlags[std::size_t(text)] = "1"; }
};

// One entity of each kind, its stored geometry, and what a move by (5, -3)
// and a quarter turn about (10, 20) leave: (x, y) -> (30 - y, x + 10).
struct KindCase {
  i16 kind;
  Geom stored, moved, turned;
};
const KindCase kKindCases[] = {
    {EntityKind::Line, {10, 10, 50, 10, 0, 0}, {15, 7, 55, 7, 0, 0}, {20, 20, 20, 60, 0, 0}},
    // The band's signed width goes along unchanged.
    {EntityKind::Rectangle, {10, 10, 50, 10, -20, 0}, {15, 7, 55, 7, -20, 0}, {20, 20, 20, 60, -20, 0}},
    {EntityKind::Circle, {30, 30, 8, 0, 0, 0}, {35, 27, 8, 0, 0, 0}, {0, 40, 8, 0, 0, 0}},
    {EntityKind::Arc3P, {10, 10, 20, 20, 30, 10}, {15, 7, 25, 17, 35, 7}, {20, 20, 10, 30, 20, 40}},
    {EntityKind::Ellipse, {30, 30, 10, 0.5f, 0.3f, 0}, {35, 27, 10, 0.5f, 0.3f, 0}, {0, 40, 10, 0.5f, 1.8707964f, 0}},
    {EntityKind::DimensionLine, {10, 10, 50, 10, 30, 20}, {15, 7, 55, 7, 35, 17}, {20, 20, 20, 60, 10, 40}},
    {EntityKind::Dimension, {10, 10, 50, 10, 30, 20}, {15, 7, 55, 7, 35, 17}, {20, 20, 20, 60, 10, 40}},
    // The arrow keeps its head placement.
    {EntityKind::Arrow, {10, 10, 50, 10, 0, 3}, {15, 7, 55, 7, 0, 3}, {20, 20, 20, 60, 0, 3}},
    // The centre arc's angles follow its turned end points (degrees, 3 decimals).
    {EntityKind::CenterArc, {30, 30, 10, 0, 0, 90}, {35, 27, 10, 0, 0, 90}, {0, 40, 10, 0, 90, 180}},
    {EntityKind::Leader, {10, 10, 20, 20, 40, 20}, {15, 7, 25, 17, 45, 17}, {20, 20, 10, 30, 10, 50}},
};

TEST_F(MoveCopyRotateTest, MoveAndRotateChangeEachKindAsComputed) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.kind);
    Cad::EntityCount = 0;
    const Geom& s = c.stored;
    AddTestEntity(c.kind, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);
    AddTestEntity(c.kind, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3);  // not selected
    Select(1);
    PersistentPen();
    Cad::Modified = 0;
    Cad::MoveSelection(0, 0, 5, -3);
    ExpectGeometry(Cad::EntityGeom[1], c.moved);
    ExpectGeometry(Cad::EntityGeom[2], c.stored);
    EXPECT_EQ(Cad::Modified, -1);
    EXPECT_EQ(Cad::EntityFlags[1], "1");

    Cad::EntityGeom[1] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3};
    Cad::RotateSelection(10, 20, 20, 20, 10, 30);
    ExpectGeometry(Cad::EntityGeom[1], c.turned);
    ExpectGeometry(Cad::EntityGeom[2], c.stored);
  }
}

TEST_F(MoveCopyRotateTest, RotationAngleTurnsTheReferenceOntoTheDestination) {
  const struct {
    float x2, y2, x3, y3, theta;
  } cases[] = {
      {20, 0, 0, 10, 1.5707964f},    // a quarter turn counter-clockwise
      {0, 10, 10, 0, 4.712389f},     // from up to right: three quarters
      {10, 0, 20, 0, 6.2831855f},    // the same direction: a full turn
      {0, 10, 0, 0, 4.712389f},      // a destination on the centre counts as direction 0
      {-10, 0, 10, -10, 2.3561945f},  // from left to lower right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x2 << "," << c.y2 << " -> " << c.x3 << "," << c.y3);
    EXPECT_NEAR(Cad::RotationAngle(0, 0, c.x2, c.y2, c.x3, c.y3), c.theta, 1e-6);
  }
  // An ellipse's rotation beyond a full turn comes back by 2 pi.
  EXPECT_FLOAT_EQ(Cad::TurnedEllipseRotation(6.0f, 1.0f), 7.0f - 6.2831853f);
  EXPECT_FLOAT_EQ(Cad::TurnedEllipseRotation(1.0f, 2.0f), 3.0f);
}

TEST_F(MoveCopyRotateTest, RotatedTextsTurnTheirAngleInWholeDegrees) {
  const struct {
    i16 angle;
    float x3, y3;  // destination about (0, 0) from the reference (10, 0)
    i16 turned;
  } cases[] = {
      {350, 10 * std::cos(20 * 3.14159265f / 180), 10 * std::sin(20 * 3.14159265f / 180), 10},
      {-90, 10, 10, -45},
      {30, 10, 0, 30},   // a full turn keeps the angle
      {0, 0, 10, 90},
      {300, -10, 0, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Cad::TextCount = 0;
    AddTestText(20, 0, c.angle);
    SelectText(1);
    PersistentPen();
    Cad::RotateSelection(0, 0, 10, 0, c.x3, c.y3);
    EXPECT_EQ(Cad::Texts[1].Angle, c.turned);
    const double a = std::atan2(double(c.y3), double(c.x3));
    EXPECT_NEAR(Cad::Texts[1].X, 20 * std::cos(a), 1e-3);
    EXPECT_NEAR(Cad::Texts[1].Y, 20 * std::sin(a), 1e-3);
    EXPECT_FLOAT_EQ(Cad::Texts[1].Height, 8);
    EXPECT_EQ(Cad::Texts[1].Text.trimmed(), "ABCnull");
  }
  Cad::TextCount = 0;
  AddTestText(20, 30, 45);
  SelectText(1);
  Cad::MoveSelection(0, 0, -5, 2.5f);
  EXPECT_FLOAT_EQ(Cad::Texts[1].X, 15);
  EXPECT_FLOAT_EQ(Cad::Texts[1].Y, 32.5f);
  EXPECT_EQ(Cad::Texts[1].Angle, 45);
}

// A closed or open chain of three segments selected through its first, a
// selected line right behind it, an unselected line before, and a second
// chain that ends the store with a stray segment in the free slot behind.
class ChainTest : public MoveCopyRotateTest {
 protected:
  void SetUp() override {
    MoveCopyRotateTest::SetUp();
    AddTestEntity(EntityKind::Line, 0, 90, 20, 90);
    AddTestEntity(EntityKind::PolylineSegment, 10, 10, 30, 10, 1, 0);
    AddTestEntity(EntityKind::PolylineSegment, 30, 10, 30, 30, 2, 0);
    AddTestEntity(EntityKind::PolylineSegment, 30, 30, 10, 30, 3, 0);
    AddTestEntity(EntityKind::Line, 50, 50, 60, 50);
    AddTestEntity(EntityKind::PolylineSegment, 70, 10, 90, 10, 1, 0);
    AddTestEntity(EntityKind::PolylineSegment, 90, 10, 90, 30, 2, 0);
    Cad::Entities[8].Kind = EntityKind::PolylineSegment;
    Cad::EntityGeom[8] = {1, 1, 2, 2, 3, 0};
    Select(2);
    Select(5);
    Select(6);
    PersistentPen();
  }
};

TEST_F(ChainTest, AChainMovesAndRotatesWholeAndTheEntityAfterItToo) {
  Cad::MoveSelection(10, 10, 15, 7);
  ExpectGeometry(Cad::EntityGeom[2], {15, 7, 35, 7, 1, 0});
  ExpectGeometry(Cad::EntityGeom[3], {35, 7, 35, 27, 2, 0});
  ExpectGeometry(Cad::EntityGeom[4], {35, 27, 15, 27, 3, 0});
  ExpectGeometry(Cad::EntityGeom[5], {55, 47, 65, 47, 0, 0});
  ExpectGeometry(Cad::EntityGeom[6], {75, 7, 95, 7, 1, 0});
  ExpectGeometry(Cad::EntityGeom[7], {95, 7, 95, 27, 2, 0});
  ExpectGeometry(Cad::EntityGeom[1], {0, 90, 20, 90, 0, 0});
  ExpectGeometry(Cad::EntityGeom[8], {1, 1, 2, 2, 3, 0});

  // A quarter turn about (15, 7): (x, y) -> (22 - y, x - 8).
  Cad::RotateSelection(15, 7, 25, 7, 15, 17);
  ExpectGeometry(Cad::EntityGeom[2], {15, 7, 15, 27, 1, 0});
  ExpectGeometry(Cad::EntityGeom[3], {15, 27, -5, 27, 2, 0});
  ExpectGeometry(Cad::EntityGeom[4], {-5, 27, -5, 7, 3, 0});
  ExpectGeometry(Cad::EntityGeom[5], {-25, 47, -25, 57, 0, 0});
  ExpectGeometry(Cad::EntityGeom[7], {15, 87, -5, 87, 2, 0});
  ExpectGeometry(Cad::EntityGeom[1], {0, 90, 20, 90, 0, 0});
  ExpectGeometry(Cad::EntityGeom[8], {1, 1, 2, 2, 3, 0});
}

TEST_F(ChainTest, CopiesAreAppendedUnmarkedAndEveryClickCopiesTheSelectionOnly) {
  Cad::Entities[2].Color = 5;
  Cad::Entities[2].LineType = 3;
  Cad::Entities[2].Spare = 77;
  Cad::EntityGeom[4].Y3 = 1;  // closed
  Cad::Modified = 0;
  Cad::CopySelection(10, 10, 15, 7);
  ASSERT_EQ(Cad::EntityCount, 13);
  ExpectGeometry(Cad::EntityGeom[8], {15, 7, 35, 7, 1, 0});
  ExpectGeometry(Cad::EntityGeom[9], {35, 7, 35, 27, 2, 0});
  ExpectGeometry(Cad::EntityGeom[10], {35, 27, 15, 27, 3, 1});
  ExpectGeometry(Cad::EntityGeom[11], {55, 47, 65, 47, 0, 0});
  ExpectGeometry(Cad::EntityGeom[12], {75, 7, 95, 7, 1, 0});
  ExpectGeometry(Cad::EntityGeom[13], {95, 7, 95, 27, 2, 0});
  EXPECT_EQ(Cad::Entities[8].Color, 5);
  EXPECT_EQ(Cad::Entities[8].LineType, 3);
  EXPECT_EQ(Cad::Entities[8].Spare, 77);
  for (int i = 8; i <= 13; ++i) EXPECT_EQ(Cad::EntityFlags[i], "") << i;
  for (int i : {2, 5, 6}) EXPECT_EQ(Cad::EntityFlags[i], "1") << i;
  ExpectGeometry(Cad::EntityGeom[2], {10, 10, 30, 10, 1, 0});
  EXPECT_EQ(Cad::Modified, -1);

  Cad::CopySelection(10, 10, 10, 40);
  ASSERT_EQ(Cad::EntityCount, 19);
  ExpectGeometry(Cad::EntityGeom[14], {10, 40, 30, 40, 1, 0});
  ExpectGeometry(Cad::EntityGeom[17], {50, 80, 60, 80, 0, 0});
  // The copy shows on the canvas in its own colour.
  EXPECT_EQ(surface().Point(55, 80), kRed);
}

TEST_F(MoveCopyRotateTest, CopyStopsAtTheCapacityWithItsMessageAndCopiesTextsStill) {
  AddTestEntity(EntityKind::Line, 10, 10, 50, 10);
  AddTestEntity(EntityKind::Line, 10, 20, 50, 20);
  Select(1);
  Select(2);
  AddTestText(10, 50, 0);
  SelectText(1);
  Cad::EntityCount = 20000;
  env.boxes->Expect(QString::fromUtf8("データの容量が範囲を超えました、これ以上複写できません。"), platform::mb::OK,
                    QString::fromStdString(EditionName));
  Cad::CopySelection(0, 0, 0, 5);
  EXPECT_EQ(Cad::EntityCount, 20001);
  ExpectGeometry(Cad::EntityGeom[20001], {10, 15, 50, 15, 0, 0});
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style,
            platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground);
  EXPECT_EQ(Cad::TextCount, 2);
  EXPECT_FLOAT_EQ(Cad::Texts[2].Y, 55);
  EXPECT_EQ(Cad::Modified, -1);

  // Texts stop the same way, past 2000.
  Cad::EntityCount = 0;
  AddTestText(10, 60, 0);
  SelectText(3);
  Cad::TextCount = 2000;
  env.boxes->Expect(QString::fromUtf8("データの容量が範囲を超えました、これ以上複写できません。"));
  Cad::CopySelection(0, 0, 0, 5);
  EXPECT_EQ(Cad::TextCount, 2001);
  EXPECT_FLOAT_EQ(Cad::Texts[2001].Y, 55);
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(MoveCopyRotateTest, AChainThatWouldPassTheCapacityIsNotCopiedAtAll) {
  for (int start : {19998, 19999}) {
    SCOPED_TRACE(start);
    Cad::EntityCount = 0;
    AddTestEntity(EntityKind::PolylineSegment, 10, 10, 30, 10, 1, 0);
    AddTestEntity(EntityKind::PolylineSegment, 30, 10, 30, 30, 2, 0);
    AddTestEntity(EntityKind::PolylineSegment, 30, 30, 10, 30, 3, 0);
    Select(1);
    Cad::EntityCount = static_cast<i16>(start);
    const bool fits = start + 2 <= 20000;
    if (!fits) env.boxes->Expect(QString::fromUtf8("データの容量が範囲を超えました、これ以上複写できません。"));
    Cad::CopySelection(0, 0, 0, 5);
    EXPECT_EQ(Cad::EntityCount, fits ? start + 3 : start);
    if (fits) ExpectGeometry(Cad::EntityGeom[std::size_t(start + 3)], {30, 35, 10, 35, 3, 0});
    EXPECT_TRUE(env.boxes->AllSeen());
  }
}

TEST_F(MoveCopyRotateTest, MoveErasesTheHighlightedItemAndDrawsItAtItsNewPlace) {
  const int line = AddTestEntity(EntityKind::Line, 20, 50, 180, 50);
  Cad::Entities[line].LineType = 1;  // dashed: the dotted highlight has dots in its gaps
  AddTestText(60, 80, 0);
  Select(line);
  SelectText(1);
  Cad::Ui().SetSelectionCount(2);
  Cad::RedrawAll();
  ASSERT_NE(surface().Point(100, 50), kWhite);
  PersistentPen();
  Cad::MoveSelection(0, 0, 0, -20);
  for (float x = 20; x <= 180; x += 0.25f) ASSERT_EQ(surface().Point(x, 50), kWhite) << x;
  EXPECT_GT(Inked(20, 30, 180, 30, kRed), 100);
  EXPECT_GT(Inked(60, 59, 75, 69), 0);
  EXPECT_EQ(Inked(56, 77, 80, 91), 0) << "the text and its dotted frame are gone";
}

TEST_F(MoveCopyRotateTest, APreviewDrawsOnTheTemporaryLayerAndChangesNothing) {
  // An arrow with its head at the end, and a text.
  Cad::DimStyle.ArrowSize = 10;
  AddTestEntity(EntityKind::Arrow, 40, 50, 160, 50, 0, 3);
  AddTestText(60, 20, 15);
  Select(1);
  SelectText(1);
  Cad::RedrawAll();  // the selection count is 0: nothing of the selection is drawn
  const EntityGeometry stored = Cad::EntityGeom[1];
  const TextRecord text = Cad::Texts[1];
  Cad::Modified = 0;
  surface().AutoRedraw = false;
  surface().DrawMode = 7;

  auto headShown = [&] { return Inked(151, 50.75f, 158, 53) > 0; };
  Cad::DragPreviewMove(0, 0, 0, 0);
  EXPECT_NE(surface().Point(100, 50), kWhite);
  EXPECT_TRUE(headShown());
  surface().Cls();
  // A full turn leaves the arrow where it is, but its preview has no heads.
  Cad::DragPreviewRotate(0, 0, 10, 0, 10, 0);
  EXPECT_NE(surface().Point(100, 50), kWhite);
  EXPECT_FALSE(headShown());
  surface().Cls();
  Cad::DragPreviewMove(0, 0, 0, 20);
  EXPECT_NE(surface().Point(100, 70), kWhite);
  EXPECT_EQ(surface().Point(100, 50), kWhite);
  EXPECT_EQ(surface().Image().pixel(400, 200) & 0xFFFFFF, 0xFFFFFFu) << "the persistent image stays";

  EXPECT_EQ(Cad::EntityGeom[1].X1, stored.X1);
  EXPECT_EQ(Cad::EntityGeom[1].Y2, stored.Y2);
  EXPECT_EQ(Cad::Texts[1].X, text.X);
  EXPECT_EQ(Cad::Texts[1].Y, text.Y);
  EXPECT_EQ(Cad::Texts[1].Angle, text.Angle);
  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_EQ(Cad::EntityCount, 1);
}

TEST_F(ChainTest, APreviewShowsTheWholeChainAndTheEntityAfterIt) {
  Cad::EntityGeom[4].Y3 = 1;
  Cad::Ui().SetSelectionCount(0);
  Cad::RedrawAll();
  surface().AutoRedraw = false;
  surface().DrawMode = 7;
  Cad::DragPreviewMove(0, 0, 100, 0);
  EXPECT_NE(surface().Point(130, 20), kWhite);  // the chain's second segment
  EXPECT_NE(surface().Point(110, 20), kWhite);  // its closing edge
  EXPECT_NE(surface().Point(155, 50), kWhite);  // the line after it
  EXPECT_NE(surface().Point(190, 20), kWhite);  // the chain that ends the store
  EXPECT_EQ(surface().Point(101.5f, 1.5f), kWhite);  // not the stray record behind it
}

}  // namespace
}  // namespace Tessaly
