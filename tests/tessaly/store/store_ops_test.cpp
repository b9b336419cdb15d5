// Adding entities and texts: capacity, size tests, stored values by kind,
// the polyline close, byte-counted fields and the width rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "tessaly/store/app_globals.h"
#include "common/cp932.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"
#include "test_env.h"

namespace Tessaly {
namespace {

const QString kCapacity = QString::fromUtf8("入力できる容量を超えました、これ以上入力できません。");

// Each test sets up the global store and layer table, calls AddEntity or AddText, and checks the
// slot just filled. Slots count from 1. Text slot 0 is the working record that AddText copies, so
// tests fill it before calling.
class StoreOps : public ::testing::Test {
 protected:
  void SetUp() override {
    Cad::ResetStore();
    savedEdition_ = EditionName;
    // The capacity box uses the edition name as its title. A fixed name lets the tests expect it
    // exactly, and TearDown puts the old one back.
    EditionName = "Tessaly Test";
    UseLayer("外形線", 4);
    Cad::CurColor = 3;
    Cad::CurLineType = 2;
    Cad::CurLineWidth = 2;
  }
  void TearDown() override {
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(env.boxes->failures.empty()) << env.boxes->failures.front().toStdString();
    EXPECT_TRUE(env.boxes->AllSeen());
    Cad::DrawingLayers.Reset({});
    EditionName = savedEdition_;
    Cad::ResetStore();
  }
  // A store already holding n entities (or texts), as imports leave it.
  static void FillEntities(int n) {
    for (int i = 1; i <= n; ++i) Cad::Entities[i].Kind = EntityKind::Line;
    Cad::EntityCount = static_cast<i16>(n);
  }

  TestEnv env;
  // The layer table with `name` current at `index`.
  static void UseLayer(const std::string& name, int index) {
    // The table needs index + 1 names for the position to exist. Fillers take the earlier places
    // and the wanted name goes last, so UseLayer("外形線", 4) gives layer number 5 in the records.
    std::vector<std::string> names(std::size_t(index + 1), "x");
    names.back() = name;
    Cad::DrawingLayers.Reset(names, index);
  }

 private:
  std::string savedEdition_;
};

TEST_F(StoreOps, AddEntityTakesTheCurrentLayerAndProperties) {
  // A line has no third point, so the 5 and 6 passed here must be stored as zeros.
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 0, 5, 6);
  ASSERT_EQ(Cad::EntityCount, 1);
  const EntityRecord& e = Cad::Entities[1];
  EXPECT_EQ(e.Kind, EntityKind::Line);
  EXPECT_EQ(e.LayerName.str(), "外形線      ") << "12 bytes: 3 double-byte characters and 6 blanks";
  EXPECT_EQ(e.LayerName.bytes().size(), 12u);
  EXPECT_EQ(e.LayerNo, 5);
  EXPECT_EQ(e.Color, 3);
  EXPECT_EQ(e.LineType, 2);
  EXPECT_EQ(e.LineWidth, 2);
  EXPECT_EQ(Cad::EntityFlags[1], "");
  EXPECT_EQ(Cad::EntityGeom[1].X3, 0);
  EXPECT_EQ(Cad::EntityGeom[1].Y3, 0);
  EXPECT_EQ(Cad::Modified, -1);
}

TEST_F(StoreOps, AddingTakesThePropertiesGivenNotTheCurrentOnes) {
  // The fixture's current layer is number 5 with colour 3, and these values all differ from it.
  // The list position 1 becomes layer number 2.
  const Cad::ItemProperties given{{"寸法線", 1}, 7, 3, 4};
  Cad::AddEntity(EntityKind::Circle, given, 0, 0, 10, 0, 0, 0);
  Cad::Texts[0].Text = "A";
  Cad::AddText(0, 0, given);
  ASSERT_EQ(Cad::EntityCount, 1);
  ASSERT_EQ(Cad::TextCount, 1);
  const EntityRecord& e = Cad::Entities[1];
  EXPECT_EQ(e.LayerName.trimmed(), "寸法線");
  EXPECT_EQ(e.LayerNo, 2);
  EXPECT_EQ(e.Color, 7);
  EXPECT_EQ(e.LineType, 3);
  EXPECT_EQ(e.LineWidth, 4);
  EXPECT_EQ(Cad::Texts[1].LayerNo, 2);
  EXPECT_EQ(Cad::Texts[1].Color, 7);
}

TEST_F(StoreOps, LongLayerNamesAreCutBetweenCharactersAt12Bytes) {
  // 11 bytes plus 2 would make 13. Half a character would be unreadable, so it is dropped whole
  // and a blank fills the twelfth byte.
  UseLayer("ABCDEFGHIJK図", 4);  // 11 bytes, then a double-byte character that does not fit
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(Cad::Entities[1].LayerName.bytes(), "ABCDEFGHIJK ");
  EXPECT_EQ(Cad::Entities[1].LayerName.str(), "ABCDEFGHIJK ");
}

TEST_F(StoreOps, WithoutALayerSourceTheFirstLayerIsCurrent) {
  // An empty table still reports list position 0 as current, which becomes layer number 1 with a
  // name of 12 blanks.
  Cad::DrawingLayers.Reset({});
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(Cad::Entities[1].LayerNo, 1);
  EXPECT_EQ(Cad::Entities[1].LayerName.str(), std::string(12, ' '));
}

struct SizeCase {
  i16 kind;
  float x1, y1, x2, y2, x3, y3;
  bool kept;
};

TEST_F(StoreOps, SmallFiguresAreDroppedButMarkTheDrawingModified) {
  // A figure is kept only if its size is greater than 1; exactly 1 is dropped. Rectangles are
  // measured along the diagonal: 0.5 by 0.8 gives about 0.94 and is dropped, 0.5 by 0.9 gives
  // about 1.03 and stays. Circles and ellipses are measured by X2, and the two arc kinds are not
  // measured at all.
  const SizeCase cases[] = {
      {EntityKind::Line, 0, 0, 1, 0, 0, 0, false},
      {EntityKind::Line, 0, 0, 1, 0.01f, 0, 0, true},
      {EntityKind::Rectangle, 0, 0, 0.5f, 0.8f, 0, 0, false},
      {EntityKind::Rectangle, 0, 0, 0.5f, 0.9f, 0, 0, true},
      {EntityKind::Circle, 5, 5, 1, 0, 0, 0, false},
      {EntityKind::Circle, 5, 5, 1.001f, 0, 0, 0, true},
      {EntityKind::Ellipse, 5, 5, 1, 2, 0, 0, false},
      {EntityKind::DimensionLine, 0, 0, 0, 1, 5, 5, false},
      {EntityKind::Dimension, 0, 0, 0, 2, 5, 5, true},
      {EntityKind::Arrow, 0, 0, 0.5f, 0.5f, 0, 3, false},
      {EntityKind::Leader, 0, 0, 1, 1, 3, 3, true},
      {EntityKind::Arc3P, 0, 0, 0, 0, 0, 0, true},
      {EntityKind::CenterArc, 0, 0, 0, 0, 0, 0, true},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " to " << c.x2 << "," << c.y2);
    Cad::EntityCount = 0;
    // The flag is cleared for each case, so the -1 below comes from this call even when nothing
    // was stored.
    Cad::Modified = 0;
    Cad::AddEntity(c.kind, Cad::CurrentProperties(), c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_EQ(Cad::EntityCount, c.kept ? 1 : 0);
    EXPECT_EQ(Cad::Modified, -1);
  }
}

TEST_F(StoreOps, StoresTheGeometryEachKindKeeps) {
  // A rectangle comes in as two opposite corners but is stored as one side plus a signed width in
  // X3: from y 5 to y 20 it is 15, and from 20 to 5 it is -15. The other rows put stray values in
  // fields their kind does not keep and expect zeros there.
  struct Case {
    i16 kind;
    EntityGeometry in, stored;
  } cases[] = {
      {EntityKind::Rectangle, {10, 5, 30, 20, 7, 7}, {10, 5, 30, 5, 15, 0}},
      {EntityKind::Rectangle, {10, 20, 30, 5, 0, 0}, {10, 20, 30, 20, -15, 0}},
      {EntityKind::PolylineSegment, {0, 0, 5, 5, 2, 0}, {0, 0, 5, 5, 2, 0}},
      {EntityKind::Circle, {1, 2, 30, 9, 9, 9}, {1, 2, 30, 0, 0, 0}},
      {EntityKind::Arc3P, {0, 0, 5, 5, 10, 0}, {0, 0, 5, 5, 10, 0}},
      {EntityKind::Ellipse, {1, 2, 30, 0.5f, 1.2f, 9}, {1, 2, 30, 0.5f, 0, 0}},
      {EntityKind::Dimension, {0, 0, 10, 0, 5, 8}, {0, 0, 10, 0, 5, 8}},
      {EntityKind::Arrow, {0, 0, 10, 0, 4, 2}, {0, 0, 10, 0, 0, 2}},
      {EntityKind::CenterArc, {0, 0, 10, 0, 30, 120}, {0, 0, 10, 0, 30, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    Cad::EntityCount = 0;
    Cad::AddEntity(c.kind, Cad::CurrentProperties(), c.in.X1, c.in.Y1, c.in.X2, c.in.Y2, c.in.X3, c.in.Y3);
    ASSERT_EQ(Cad::EntityCount, 1);
    const EntityGeometry& g = Cad::EntityGeom[1];
    EXPECT_EQ(g.X1, c.stored.X1);
    EXPECT_EQ(g.Y1, c.stored.Y1);
    EXPECT_EQ(g.X2, c.stored.X2);
    EXPECT_EQ(g.Y2, c.stored.Y2);
    EXPECT_EQ(g.X3, c.stored.X3);
    EXPECT_EQ(g.Y3, c.stored.Y3);
  }
}

TEST_F(StoreOps, KindsOutsideTheTableAreNotStored) {
  Cad::AddEntity(0, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  Cad::AddEntity(12, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(Cad::EntityCount, 0);
}

TEST_F(StoreOps, ClosingAPolylineMarksOnlyTheLastSegmentOfTheChain) {
  // The seventh argument is the segment's ordinal in its chain and the eighth its closing flag.
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 0, 0, 10, 0, 1, 0);
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 10, 0, 10, 10, 2, 0);
  Cad::Modified = 0;
  // Ordinal 0 with the flag set is a request to close, not a segment. It takes no slot and sets Y3
  // of the last stored entity, so the first segment stays unmarked.
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 0, 0, 0, 0, 0, 1.0f);
  EXPECT_EQ(Cad::EntityCount, 2);
  EXPECT_EQ(Cad::EntityGeom[1].Y3, 0);
  EXPECT_EQ(Cad::EntityGeom[2].Y3, 1.0f);
  EXPECT_EQ(Cad::Modified, -1);

  // A line after the chain is no segment to close.
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 10, 0, 0);
  // The close looks only at the last entity and does not search back past the line for the chain.
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 0, 0, 0, 0, 0, 1.0f);
  EXPECT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(Cad::EntityGeom[3].Y3, 0);

  // Nor is slot 0 of an empty store.
  Cad::EntityCount = 0;
  // With a count of 0 the last entity would be slot 0, which holds no figure. It is cleared first
  // so that a stray write would show.
  Cad::EntityGeom[0] = {};
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 0, 0, 0, 0, 0, 1.0f);
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::EntityGeom[0].Y3, 0);
}

TEST_F(StoreOps, EntityCapacityAllowsThe20001stAndRefusesMore) {
  // The add is refused only once the count has passed 20000, so a store holding exactly 20000
  // takes one more and ends at 20001.
  FillEntities(20000);
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(Cad::EntityCount, 20001);
  EXPECT_TRUE(env.boxes->shown.empty());

  env.boxes->Expect(kCapacity, platform::mb::OK, "Tessaly Test");
  // Cleared so the check below can tell a refused add, which leaves the flag alone, from a figure
  // dropped for its size, which sets it.
  Cad::Modified = 0;
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), 0, 0, 10, 0, 0, 0);
  EXPECT_EQ(Cad::EntityCount, 20001);
  EXPECT_EQ(Cad::Modified, 0) << "a refused add changes nothing";
  ASSERT_EQ(env.boxes->shown.size(), 1u);
  EXPECT_EQ(env.boxes->shown[0].style,
            platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground);

  // The capacity test comes before the close, so a full store leaves the chain open.
  Cad::Entities[20001].Kind = EntityKind::PolylineSegment;
  Cad::EntityGeom[20001].Y3 = 0;
  env.boxes->Expect(kCapacity, platform::mb::OK, "Tessaly Test");
  Cad::AddEntity(EntityKind::PolylineSegment, Cad::CurrentProperties(), 0, 0, 0, 0, 0, 1.0f);
  EXPECT_EQ(Cad::EntityGeom[20001].Y3, 0);
}

TEST_F(StoreOps, AddTextCopiesTheWorkingRecordAtThePoint) {
  TextRecord& w = Cad::Texts[0];
  w.Text = "ABC";
  w.Size = 10;
  w.FontName = "ＭＳ ゴシック/";
  w.Align = "22";
  w.Angle = 30;
  w.Bold = -1;
  w.Color = 9;
  // The point and the properties come from the arguments and the rest from the working record. The
  // size becomes the height, and the width is 3 bytes * 10 * 0.56 = 16.8, without counting the
  // "null" added to the text.
  Cad::AddText(12.5f, -3, Cad::CurrentProperties());
  ASSERT_EQ(Cad::TextCount, 1);
  const TextRecord& t = Cad::Texts[1];
  EXPECT_EQ(t.X, 12.5f);
  EXPECT_EQ(t.Y, -3);
  EXPECT_EQ(t.Height, 10);
  EXPECT_FLOAT_EQ(t.Width, 16.8f);
  EXPECT_EQ(t.Color, 3) << "the current colour, not the working record's";
  EXPECT_EQ(t.LayerNo, 5);
  EXPECT_EQ(t.LayerName.trimmed(), "外形線");
  EXPECT_EQ(t.Angle, 30);
  EXPECT_EQ(t.Bold, -1);
  EXPECT_EQ(t.Align.str(), "22");
  EXPECT_EQ(t.FontName.trimmed(), "ＭＳ ゴシック/");
  EXPECT_EQ(t.Text.trimmed(), "ABCnull");
  EXPECT_EQ(Cad::TextFlags[1], "");
  EXPECT_EQ(Cad::Modified, -1);
}

TEST_F(StoreOps, ABlankWorkingTextAddsNothingButMarksTheDrawing) {
  // Blanks count as no text, yet the drawing is still marked modified, as with figures that are
  // too small.
  Cad::Texts[0].Text = "    ";
  Cad::AddText(0, 0, Cad::CurrentProperties());
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_EQ(Cad::Modified, -1);
}

// The marker goes right after the text and is cut where the 128 byte field ends: 124 bytes leave
// room for all of it, 126 for "nu" and 128 for nothing. Readers therefore cannot count on finding
// a whole marker.
TEST_F(StoreOps, TheEndMarkerKeepsWhatFitsIn128Bytes) {
  struct Case {
    std::string text;
    std::string stored;  // trimmed
  } cases[] = {
      {std::string(124, 'a'), std::string(124, 'a') + "null"},
      {std::string(126, 'a'), std::string(126, 'a') + "nu"},
      {std::string(128, 'a'), std::string(128, 'a')},
  };
  std::string kanji62, kanji63;
  for (int i = 0; i < 62; ++i) kanji62 += "漢";
  kanji63 = kanji62 + "字";
  for (const Case& c : cases) {
    Cad::TextCount = 0;
    Cad::Texts[0].Text = c.text;
    Cad::Texts[0].Size = 1;
    Cad::AddText(0, 0, Cad::CurrentProperties());
    EXPECT_EQ(Cad::Texts[1].Text.trimmed(), c.stored) << c.text.size();
  }
  // The field counts CP932 bytes: 62 double-byte characters leave room for the marker.
  Cad::TextCount = 0;
  Cad::Texts[0].Text = kanji62;
  Cad::AddText(0, 0, Cad::CurrentProperties());
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), kanji62 + "null");
  EXPECT_EQ(Cad::Texts[1].Text.bytes().size(), 128u);
  Cad::TextCount = 0;
  // 63 characters of two bytes fill 126 bytes, leaving two for the marker. The width counts those
  // 126 bytes at size 1, which is still set from the loop above.
  Cad::Texts[0].Text = kanji63;
  Cad::AddText(0, 0, Cad::CurrentProperties());
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), kanji63 + "nu");
  EXPECT_FLOAT_EQ(Cad::Texts[1].Width, 126 * 0.56f);
  // A double-byte character that would straddle the end is left out whole.
  std::string odd = std::string(127, 'a');
  Cad::TextCount = 0;
  Cad::Texts[0].Text = std::string(127, 'a');
  Cad::AddText(0, 0, Cad::CurrentProperties());
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), odd + "n");
}

TEST_F(StoreOps, TextCapacityAllowsThe2001stAndRefusesMore) {
  Cad::Texts[0].Text = "X";
  // Only the count is raised. As with entities, the limit itself still lets one more in, so the
  // first add gives 2001 and the second is refused.
  Cad::TextCount = 2000;
  Cad::AddText(1, 1, Cad::CurrentProperties());
  EXPECT_EQ(Cad::TextCount, 2001);
  env.boxes->Expect(kCapacity, platform::mb::OK, "Tessaly Test");
  Cad::Modified = 0;
  Cad::AddText(1, 1, Cad::CurrentProperties());
  EXPECT_EQ(Cad::TextCount, 2001);
  EXPECT_EQ(Cad::Modified, 0);
}

TEST_F(StoreOps, TheAppendTakesOnlyWhatTheStoresFloatsHold) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // Past the largest float a value becomes the NaN no append takes.
  for (const auto& [v, fits] : {std::pair{1e308, false}, std::pair{-3.5e38, false}, std::pair{3.4e38, true},
                                std::pair{-1e30, true}, std::pair{double(inf), false}})
    EXPECT_EQ(std::isfinite(Cad::StoreFloat(v)), fits) << v;

  EntityRecord e;
  e.Kind = EntityKind::Line;
  Cad::EntityFlags[1] = "1";  // a mark left in the slot by an earlier drawing
  // An append returns the slot it filled, or 0 when it refuses. Slot 0 is not given out, so the
  // two cannot be confused. Filling a slot also clears its flag, or the new figure would inherit
  // the old mark.
  EXPECT_EQ(Cad::AppendEntity(e, {0, 0, 10, 0, 0, 0}), 1);
  EXPECT_EQ(Cad::EntityFlags[1], "");
  for (const EntityGeometry& g : {EntityGeometry{inf, 0, 10, 0, 0, 0}, EntityGeometry{0, 0, 10, 0, 0, nan},
                                  EntityGeometry{0, Cad::StoreFloat(1e308), 10, 0, 0, 0}})
    EXPECT_EQ(Cad::AppendEntity(e, g), 0);
  // The commands' add drops such a figure like a short one: no slot, no box.
  Cad::AddEntity(EntityKind::Circle, Cad::CurrentProperties(), 0, 0, inf, 0, 0, 0);
  Cad::AddEntity(EntityKind::Line, Cad::CurrentProperties(), nan, 0, 10, 0, 0, 0);
  // The one entity is the valid line appended above; none of the refused ones took a slot.
  EXPECT_EQ(Cad::EntityCount, 1);
  TextRecord t;
  t.Text = "A";
  t.X = inf;
  EXPECT_EQ(Cad::AppendText(t), 0);
  Cad::Texts[0].Text = "A";
  // The point is finite here, so it is the size, which becomes the height and width, that makes
  // the append refuse.
  Cad::Texts[0].Size = nan;
  Cad::AddText(0, 0, Cad::CurrentProperties());
  EXPECT_EQ(Cad::TextCount, 0);

  // Every slot taken: nothing more goes in, whatever the caller's own limit.
  FillEntities(Cad::MaxEntitySlots);
  EXPECT_EQ(Cad::AppendEntity(e, {0, 0, 10, 0, 0, 0}), 0);
  EXPECT_EQ(Cad::EntityCount, Cad::MaxEntitySlots);
  Cad::TextCount = Cad::MaxTextSlots;
  // The infinite coordinate is replaced, so the refusal below can only come from the full table.
  t.X = 0;
  EXPECT_EQ(Cad::AppendText(t), 0);
  EXPECT_EQ(Cad::TextCount, Cad::MaxTextSlots);
}

// The width is the number of CP932 bytes times the size times 0.56. Two kanji are 4 bytes, so at
// size 10 they give 22.4, while a letter and a kanji are 3 bytes and give 4.2 at size 2.5.
TEST(StoreTextWidth, CountsDoubleByteCharactersTwice) {
  EXPECT_FLOAT_EQ(Cad::TextWidth("ABC", 10), 16.8f);
  EXPECT_FLOAT_EQ(Cad::TextWidth("漢字", 10), 22.4f);
  EXPECT_FLOAT_EQ(Cad::TextWidth("ｱｲ", 10), 11.2f) << "half-width katakana count once";
  EXPECT_FLOAT_EQ(Cad::TextWidth("", 10), 0);
  EXPECT_FLOAT_EQ(Cad::TextWidth("A漢", 2.5f), 4.2f);
}

}  // namespace
}  // namespace Tessaly
