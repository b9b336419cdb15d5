// Runs of the tool into the open editor's store: the records written, the
// layers they take, the error path, the undo and its guard, and the canvas
// waits of the known-point pick and the area table.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "platform/settings.h"
#include "store_entities.h"
#include "development_fixture.h"
#include "tessaly/development/development_run.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/output/canvas.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
using namespace Helon;

// Drives whole runs of the tool and checks what they leave in the global Cad store, whose entity
// and text records are counted from 1. SetUp writes the settings, loads them into the session and
// gives it two chained figures, which several tests replace with bad ones. Draw calls store
// outlines first, then markers and numbers, then dimensions, so a run that stops early can leave
// outlines alone. Calls that wait for the canvas block, so their answer is queued with OnNextTick
// beforehand; message boxes are likewise announced before the call that shows them.
class DevelopmentStoreTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform::SaveSetting("Dialog", "Unit", "1");
    platform::SaveSetting("Dialog", "DimText", "2.5");
    platform::SaveSetting("Dialog", "AreaText", "2.5");
    platform::SaveSetting("Param", "AreaDecimal", "2");
    platform::SaveSetting("Layer", "Helon", "D-BGD");
    platform::SaveSetting("Layer", "HelonNo", "no such layer");
    platform::SaveSetting("Color", "Helon", "9");
    platform::SaveSetting("Color", "HelonNo", "2");
    // The outlines take this current width, which the chain test finds again in their records.
    Cad::CurLineWidth = 2;
    // The settings above have to be written before this call, which reads them into the session.
    session.LoadSettings();
    // Figure 2 stands on side 2 of figure 1, and its own side 1 has the same length, 4, so the two
    // sides coincide and are dimensioned once.
    session.Grids = GridsOf({Anchored("3", "4", "5"), {"1", "2", "", "4", "3", "5"}});
  }

  // Runs tick() once on the virtual clock while a wait is pending.
  void OnNextTick(std::function<void()> tick) {
    // The callback needs the timer's number, which is known only once StartTimer has returned.
    // Sharing the int lets the callback see the value assigned later; a plain copy would still
    // hold 0.
    auto id = std::make_shared<int>(0);
    *id = env.clock->StartTimer(10, [this, id, tick] {
      // Stopped before tick() runs, so the answer is given once and cannot hit a later wait.
      env.clock->StopTimer(*id);
      tick();
    });
  }

  DevelopmentSession session;
};

TEST_F(DevelopmentStoreTest, ChainWritesOutlinesMarkersNumbersAndDimensions) {
  ASSERT_TRUE(DrawButton(session, false, 0));
  EXPECT_EQ(session.Message, RunFinishedText);
  ASSERT_EQ(Cad::EntityCount, 8);  // two outlines of three segments, two markers
  ASSERT_EQ(Cad::TextCount, 7);    // two numbers, five sides (the shared one once)
  const i16 outlineLayer = Cad::FindLayer("D-BGD");
  ASSERT_GE(outlineLayer, 1);
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Cad::Entities[i].Kind, EntityKind::PolylineSegment);
    EXPECT_EQ(Cad::Entities[i].LayerNo, outlineLayer);
    EXPECT_EQ(Cad::Entities[i].Color, 10);
    EXPECT_EQ(Cad::Entities[i].LineWidth, 2);
    // X3 counts the segments within an outline and Y3 marks its last one: record 5 has X3 = 2 and
    // Y3 = 0, record 6 has X3 = 3 and Y3 = 1.
    EXPECT_EQ(Cad::EntityGeom[i].X3, float((i - 1) % 3 + 1));
    EXPECT_EQ(Cad::EntityGeom[i].Y3, i % 3 == 0 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(Cad::EntityGeom[2].X1, 3000.0f);
  EXPECT_EQ(Cad::EntityGeom[2].Y2, -4000.0f);
  EXPECT_EQ(Cad::EntityGeom[4].X1, 3000.0f);  // figure 2 starts at figure 1's P3
  EXPECT_EQ(Cad::EntityGeom[4].Y1, -4000.0f);
  // The run also writes the areas back into column 8 of the list: 3 × 4 / 2 and 4 × 3 / 2.
  EXPECT_EQ(session.Grids.PlannedCell(1, 8), "6");
  EXPECT_EQ(session.Grids.PlannedCell(2, 8), "6");

  // The number layer is not in the table: the current layer, never -1.
  const EntityRecord& marker = Cad::Entities[7];
  EXPECT_EQ(marker.Kind, EntityKind::Circle);
  EXPECT_GE(marker.LayerNo, 1);
  EXPECT_EQ(marker.Color, 2);
  EXPECT_EQ(Cad::EntityGeom[7].X2, 2.5f);
  const TextRecord& number = Cad::Texts[1];
  EXPECT_EQ(number.Text.trimmed(), "1null");
  EXPECT_FLOAT_EQ(number.Width, 1.4f);
  // The number is centred in its circle: its origin lies half the text width (0.7) and half the
  // text size (1.25) from the centre.
  EXPECT_FLOAT_EQ(number.X, Cad::EntityGeom[7].X1 - 0.7f);
  EXPECT_FLOAT_EQ(number.Y, Cad::EntityGeom[7].Y1 - 1.25f);
  for (int t = 1; t <= Cad::TextCount; ++t) EXPECT_GE(Cad::Texts[t].LayerNo, 1);
  // Texts 1 and 2 are the figure numbers, so the dimensions start at 3.
  EXPECT_EQ(Cad::Texts[3].Align.str(), "10");
  EXPECT_EQ(Cad::Texts[3].Text.trimmed(), "3null");
}

TEST_F(DevelopmentStoreTest, BadFigureStopsWithItsMessageAndKeepsEarlierOutlines) {
  // Sides 1, 2 and 10 cannot close. Figure 1 has already been stored by then, so its three
  // segments stay, but no number or dimension has been written.
  session.Grids = GridsOf({Anchored("3", "4", "5"), {"1", "1", "", "1", "2", "10"}});
  env.boxes->Expect(QString::fromUtf8(" 2番のデータに誤りがあり、実行できません。"), platform::mb::OK,
                    QString::fromUtf8("データエラー"));
  EXPECT_FALSE(DrawButton(session, false, 0));
  EXPECT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(Cad::TextCount, 0);
  // A run that failed offers nothing to undo, even though it stored an outline.
  EXPECT_FALSE(UndoLastRun(session));

  // Figure 2 names itself as its neighbour. Connections are checked before any drawing, so the
  // count stays at 3 and does not grow by another outline of figure 1.
  session.Grids = GridsOf({Anchored("3", "4", "5"), {"2", "1", "", "3", "4", "5"}});
  env.boxes->Expect(QString::fromUtf8(" 2番の接続番号に誤りがあり、実行できません。"));
  EXPECT_FALSE(DrawAllFigures(session, false));
  EXPECT_EQ(Cad::EntityCount, 3);
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(DevelopmentStoreTest, AFigureBeyondTheStoresRangeIsRefusedBeforeAnythingIsStored) {
  // Typed or read from a workbook, 1E+300 cannot be laid out to single-precision corners.
  session.Grids = GridsOf({Anchored("1E+300", "1E+300", "1E+300")});
  // One message for each of the two runs below, which both refuse the figure.
  for (int run = 0; run < 2; ++run)
    env.boxes->Expect(QString::fromUtf8(" 1番のデータに誤りがあり、実行できません。"), platform::mb::OK,
                      QString::fromUtf8("データエラー"));
  EXPECT_FALSE(DrawButton(session, false, 0));
  EXPECT_EQ(DrawOneFigure(session, false, 1), 0);
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_EQ(session.Grids.PlannedCell(1, 8), "") << "no area of a figure that was not laid out";
  EXPECT_TRUE(env.boxes->AllSeen());
}

TEST_F(DevelopmentStoreTest, UndoRestoresTheCountsOnlyWhileTheStoreIsAsTheRunLeftIt) {
  AddTestEntity(EntityKind::Line, 0, 0, 100, 100);
  ASSERT_TRUE(DrawButton(session, false, 0));
  EXPECT_TRUE(UndoLastRun(session));
  EXPECT_EQ(Cad::EntityCount, 1);
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_FALSE(UndoLastRun(session));  // once

  // With true the button draws the chosen figure alone: three segments and one marker, hence the 4
  // in the counts below.
  ASSERT_TRUE(DrawButton(session, true, 2));
  AddTestEntity(EntityKind::Line, 0, 0, 50, 50);
  EXPECT_FALSE(UndoLastRun(session));
  EXPECT_EQ(Cad::EntityCount, 1 + 4 + 1);

  ASSERT_TRUE(DrawButton(session, true, 2));
  // Comparing counts would not notice this, so the guard has to look at the records themselves.
  // The refused undo leaves all ten entities in place.
  Cad::EntityGeom[Cad::EntityCount].X1 += 10;  // the same counts, another record
  EXPECT_FALSE(UndoLastRun(session));
  EXPECT_EQ(Cad::EntityCount, 1 + 4 + 1 + 4);
}

TEST_F(DevelopmentStoreTest, KnownPointPickAnswersThroughTheCanvasCommand) {
  OnNextTick([] {
    EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::KnownPoint);
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4. Length follows the rounded boxes: 1002
    // - 2 = 1000 mm shows as 1 m, although the picked span is 999.9.
    Cad::Bands.RubberBand = {2.5f, 3.5f, 1002.4f, 3.5f};
    Cad::Cmd.DrawCmd = Cad::DrawCommand::Answered;
  });
  ASSERT_TRUE(PickKnownPointsFor(session, false));
  EXPECT_EQ(session.Boxes.X1, "2");
  EXPECT_EQ(session.Boxes.Y1, "4");
  EXPECT_EQ(session.Boxes.X2, "1002");
  EXPECT_EQ(session.Boxes.Angle, "180");
  EXPECT_EQ(session.Boxes.Leng, "1");
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::None);

  // Ending the command without an answer counts as a cancel and leaves the boxes as they were.
  OnNextTick([] { Cad::EndDrawCommand(); });
  EXPECT_FALSE(PickKnownPointsFor(session, false));
  EXPECT_EQ(session.Boxes.X1, "2");

  // No tick is queued for this call, so the empty length has to be refused before the canvas wait
  // begins.
  session.Boxes.Leng = "";
  env.boxes->Expect(QString::fromUtf8(ZeroDistanceText));
  EXPECT_FALSE(PickKnownPointsFor(session, true));

  // The overlay reads the boxes only while a session is installed.
  InstallKnownPointSource(&session);
  session.Boxes = {"1", "2", "3", "4", "", ""};
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(Cad::KnownPointSource(x1, y1, x2, y2));
  EXPECT_EQ(y2, 4.0f);
  // Removing the source empties the global hook, which would otherwise still refer to this test's
  // session.
  InstallKnownPointSource(nullptr);
  EXPECT_FALSE(Cad::KnownPointSource);
}

TEST_F(DevelopmentStoreTest, AreaTableIsPlacedAtTheClickOrCancelled) {
  // A reset during the wait cancels the placement. Nothing is stored, yet Modified still ends at
  // -1.
  OnNextTick([] { Cad::ResetCommandState(); });
  Cad::Modified = 0;
  EXPECT_FALSE(PlaceAreaTable(session, false));
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::TextCount, 0);
  EXPECT_EQ(Cad::Modified, -1);

  OnNextTick([] {
    EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::AreaTablePlacement);
    EXPECT_GT(Cad::Bands.RubberBand.X2, 0);
    // The preview covers four rows: title, two figures and total.
    EXPECT_FLOAT_EQ(Cad::Bands.RubberBand.Y2, -4 * 3.5f - 0.25f);
    Cad::Bands.RubberBand.X1 = 100, Cad::Bands.RubberBand.Y1 = 200;
    Cad::Cmd.SheetPlaceState = Cad::PlaceState::Placed;
  });
  ASSERT_TRUE(PlaceAreaTable(session, false));
  EXPECT_EQ(Cad::Cmd.DrawCmd, Cad::DrawCommand::AreaTablePlacement);
  EXPECT_EQ(Cad::Cmd.SheetPlaceState, Cad::PlaceState::None);
  // One frame, four horizontal rules and five column edges.
  EXPECT_EQ(Cad::EntityCount, 1 + 4 + 5);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Rectangle);
  EXPECT_EQ(Cad::EntityGeom[1].X1, 100.0f);
  // Six titles, six texts for each of the two figures, then the total's label and value.
  ASSERT_EQ(Cad::TextCount, 6 + 2 * 6 + 2);
  // "No" centred on the number column: (x - width / 2) at the title baseline.
  EXPECT_FLOAT_EQ(Cad::Texts[1].X, 100 + Cad::TextWidth("No ", 2.5f) / 2 - Cad::TextWidth("No", 2.5f) / 2);
  EXPECT_FLOAT_EQ(Cad::Texts[1].Y, 200 - 3.5f + 0.35f);
  EXPECT_EQ(Cad::Texts[Cad::TextCount].Text.trimmed(), "12.00null");
  EXPECT_GE(Cad::Texts[1].LayerNo, 1);
}

TEST_F(DevelopmentStoreTest, FullTextStoreStillTakesOutlinesAndMeasuredRunsWriteTextsOnly) {
  // With the text store full, the run still succeeds and stores its eight entities, while its
  // seven texts are dropped. Undo then takes back the entities and leaves the 2000 texts alone.
  Cad::TextCount = 2000;
  ASSERT_TRUE(DrawButton(session, false, 0));
  EXPECT_EQ(Cad::EntityCount, 8);
  EXPECT_EQ(Cad::TextCount, 2000);
  EXPECT_TRUE(UndoLastRun(session));
  EXPECT_EQ(Cad::EntityCount, 0);
  EXPECT_EQ(Cad::TextCount, 2000);

  Cad::TextCount = 0;
  session.Grids.SetMeasuredCell(3, 2, "3.05");  // figure 2, side 2
  EXPECT_EQ(DrawOneFigure(session, true, 2), 2);
  EXPECT_EQ(Cad::EntityCount, 0);
  ASSERT_EQ(Cad::TextCount, 1);
  // A measured value is written in brackets and rounded to the dimension decimals, so 3.05 becomes
  // (3).
  EXPECT_EQ(Cad::Texts[1].Text.trimmed(), "(3)null");
  EXPECT_EQ(Cad::Texts[1].Color, 2);
}
}  // namespace Tessaly
