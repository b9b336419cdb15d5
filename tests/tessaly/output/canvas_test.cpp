// The canvas redraw, the selection highlight, deletion with compaction and
// the trim result, on a real drawing window offscreen.
#include <gtest/gtest.h>

#include <functional>

#include "tessaly/output/canvas.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "store_entities.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

class CanvasTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    platform::SaveSetting("Scale", "GridX", "10");
    platform::SaveSetting("Scale", "GridY", "10");
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    DrawForm->resize(800, 600);
    surface().Resize(800, 600);
    // 100 x 75 world units on 800 x 600 pixels: 8 pixels a unit.
    Cad::SetView(0, 0, 100, 75);
    Cad::RedrawAll();
  }
  platform::Surface& surface() { return DrawForm->surface(); }
  std::uint32_t At(double x, double y) { return surface().Point(x, y); }
  int Add(i16 kind, float x1, float y1, float x2, float y2, float x3 = 0, float y3 = 0) {
    return AddTestEntity(kind, x1, y1, x2, y2, x3, y3);
  }
  static constexpr std::uint32_t kRed = Cad::Rgb(255, 0, 0);
  static constexpr std::uint32_t kWhite = Cad::Rgb(255, 255, 255);
};

TEST_F(CanvasTest, RedrawDrawsEntitiesOfShownLayersAndRestoresTheCanvasState) {
  Add(EntityKind::Line, 10, 10, 40, 10);
  Add(EntityKind::Line, 10, 30, 40, 30);
  Cad::Entities[2].LayerNo = 2;
  Cad::Layers[2].Visible = 0;
  platform::Surface& s = surface();
  s.DrawMode = 7;
  s.AutoRedraw = false;
  s.DrawStyle = 3;
  s.DrawWidth = 2;
  Cad::RedrawAll();
  EXPECT_EQ(s.DrawMode, 7);
  EXPECT_FALSE(s.AutoRedraw);
  EXPECT_EQ(s.DrawStyle, 3);
  EXPECT_EQ(s.DrawWidth, 2);
  EXPECT_EQ(Cad::Output.Redrawing, 0);
  EXPECT_EQ(At(25, 10), kRed);
  EXPECT_EQ(At(25, 30), kWhite);  // hidden layer
}

// The window is told once that the canvas changed, after everything is on
// it, not once a figure (each notice schedules a repaint).
TEST_F(CanvasTest, ARedrawTellsTheWindowOnceWhenItIsDone) {
  for (int i = 0; i < 20; ++i) Add(EntityKind::Line, 10, float(i), 40, float(i));
  Add(EntityKind::Circle, 50, 40, 10, 0);
  platform::Surface& s = surface();
  const std::function<void()> window = s.onChanged;
  int notices = 0;
  std::uint32_t seen = 0;
  s.onChanged = [&] {
    ++notices;
    seen = At(25, 19);
  };
  Cad::RedrawAll();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(seen, kRed);  // the last line was already drawn when the window was told
  s.onChanged = [&] { ++notices; };
  Cad::DrawEntity(1, 4, 1, "");
  EXPECT_EQ(notices, 2);  // a single figure still tells the window itself
  s.onChanged = window;
}

// A drawing whose stored view gave no scale stays in pixels; a larger
// window is drawn whole, not only where the first redraw reached.
TEST_F(CanvasTest, AWindowInPixelsIsDrawnWholeWhenItGrows) {
  platform::Surface& s = surface();
  s.ScaleMode = 3;
  s.Resize(640, 480);
  DrawForm->resize(640, 480);
  Add(EntityKind::Line, 850, 650, 950, 650);
  Cad::RedrawAll();
  DrawForm->resize(1000, 700);
  ASSERT_EQ(s.PixelWidth(), 1000);
  EXPECT_EQ(At(900, 650), kRed);
}

TEST_F(CanvasTest, ClosedChainDrawsItsClosingStrokeAndASelectedLineIsDrawnOnceDotted) {
  Add(EntityKind::PolylineSegment, 10, 10, 50, 10, 1, 0);
  Add(EntityKind::PolylineSegment, 50, 10, 50, 50, 2, 0);
  Add(EntityKind::PolylineSegment, 50, 50, 10, 50, 3, 1);
  Cad::RedrawAll();
  EXPECT_EQ(At(10, 30), kRed);  // the closing edge back to the first point

  const int line = Add(EntityKind::Line, 60, 20, 90, 20);
  Cad::Entities[line].LineWidth = 3;
  Cad::EntityFlags[line] = "1";
  Cad::Ui().SetSelectionCount(1);
  Cad::RedrawAll();
  // Dotted, one pixel, in the foreground: not red, and gaps along it.
  int lit = 0, gaps = 0;
  for (int px = 0; px < 40; ++px) {
    const std::uint32_t c = At(70 + px / 8.0, 20);
    EXPECT_NE(c, kRed);
    (c == kWhite ? gaps : lit)++;
  }
  EXPECT_GT(lit, 5);
  EXPECT_GT(gaps, 5);
  EXPECT_EQ(At(75, 20 + 1.5 / 8), kWhite);  // width 1, not 3
}

TEST_F(CanvasTest, GridIsLeftOutAtThreeHundredStepsAndCountsItsSteps) {
  Cad::Mode.GridMode = -1;
  Cad::SetView(0, 0, 3000, 2250);
  Cad::Mode.GridX = Cad::Mode.GridY = 10;
  Cad::RedrawAll();
  const QImage with300 = surface().Image();
  Cad::Mode.GridX = Cad::Mode.GridY = 10.1f;
  Cad::RedrawAll();
  EXPECT_NE(surface().Image(), with300);
  Cad::Mode.GridMode = 0;
  Cad::RedrawAll();
  EXPECT_EQ(surface().Image(), with300);
  // Survey coordinates with a step that vanishes in single precision: ends.
  Cad::Mode.GridMode = -1;
  Cad::SetView(1e7f, 1e7f, 1e7f + 200, 1e7f + 150);
  Cad::Mode.GridX = Cad::Mode.GridY = 0.6f;
  Cad::RedrawAll();
  Cad::Mode.GridX = Cad::Mode.GridY = 0;
  Cad::RedrawAll();
  SUCCEED();
}

TEST_F(CanvasTest, DeletingAChainStartTakesTheChainAndKeepsTheRestInOrder) {
  Add(EntityKind::Line, 1, 1, 9, 1);
  Add(EntityKind::PolylineSegment, 10, 10, 20, 10, 1, 0);
  Add(EntityKind::PolylineSegment, 20, 10, 20, 20, 2, 0);
  Add(EntityKind::PolylineSegment, 20, 20, 10, 20, 3, 0);
  Add(EntityKind::Rectangle, 30, 30, 40, 30, 4, 0);
  Add(EntityKind::Circle, 50, 50, 5, 0);
  Cad::EntityFlags[2] = "1";
  Cad::EntityFlags[6] = "2";
  Cad::RedrawAll();

  Cad::Ui().SetSelectionCount(0);
  Cad::DeleteEntities(1, Cad::EntityCount);  // count 0: nothing happens
  EXPECT_EQ(Cad::EntityCount, 6);

  Cad::Ui().SetSelectionCount(2);
  Cad::DeleteEntities(1, Cad::EntityCount);
  ASSERT_EQ(Cad::EntityCount, 2);
  EXPECT_EQ(Cad::Entities[1].Kind, EntityKind::Line);
  EXPECT_EQ(Cad::Entities[2].Kind, EntityKind::Rectangle);
  EXPECT_EQ(Cad::Modified, -1);
  EXPECT_EQ(At(15, 10), kWhite);  // erased from the canvas
  EXPECT_EQ(At(55, 50), kWhite);
}

TEST_F(CanvasTest, DeletingTextsCompactsAndResetsCountAndPrompt) {
  for (int t = 1; t <= 3; ++t) {
    Cad::Texts[t] = TextRecord{};
    Cad::Texts[t].Text = std::string("t") + char('0' + t) + "null";
    Cad::Texts[t].Color = 1;
    Cad::Texts[t].LayerNo = 1;
  }
  Cad::TextCount = 3;
  Cad::TextFlags[2] = "1";
  Cad::Ui().SetSelectionCount(1);
  Cad::DeleteTexts(1, 3);
  ASSERT_EQ(Cad::TextCount, 2);
  EXPECT_EQ(Cad::Texts[2].Text.trimmed(), "t3null");
  EXPECT_EQ(MainForm->lblSelectNum->text(), "0");
  EXPECT_EQ(MainForm->lblMsg->text(), "'削除'  データを選択して下さい。 [消去(右クリック)]");
}

TEST_F(CanvasTest, ClearSelectionClearsEveryMarkOnlyWhenSomethingIsSelected) {
  Add(EntityKind::Line, 10, 10, 40, 10);
  Add(EntityKind::Line, 10, 20, 40, 20);
  Cad::EntityFlags[1] = "1";
  Cad::EntityFlags[2] = "4";
  Cad::Ui().SetSelectionCount(0);
  Cad::ClearSelection();
  EXPECT_EQ(Cad::EntityFlags[1], "1");
  Cad::Ui().SetSelectionCount(2);
  Cad::ClearSelection();
  EXPECT_EQ(Cad::EntityFlags[1], "");
  EXPECT_EQ(Cad::EntityFlags[2], "");
  EXPECT_EQ(MainForm->lblSelectNum->text(), "0");
  EXPECT_EQ(At(25, 10), kRed);  // drawn again in its own colour
}

TEST_F(CanvasTest, TrimResultsByKind) {
  const int circle = Add(EntityKind::Circle, 50, 40, 10, 0);
  const int arc = Add(EntityKind::Arc3P, 10, 10, 15, 15, 20, 10);
  Add(EntityKind::Line, 0, 60, 80, 60);
  Cad::Entities[arc].Color = 5;
  Cad::Ui().SetSelectionCount(3);
  surface().AutoRedraw = false;

  // A circle becomes a three-point arc whatever the mode.
  ASSERT_TRUE(Cad::ApplyTrimResult(1, static_cast<i16>(circle), 60, 40, 50, 50, 40, 40));
  EXPECT_EQ(Cad::Entities[circle].Kind, EntityKind::Arc3P);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[circle].Y2, 50);

  // Mode 2 on an arc appends a copy with the piece.
  ASSERT_TRUE(Cad::ApplyTrimResult(2, static_cast<i16>(arc), 1, 2, 3, 4, 5, 6));
  ASSERT_EQ(Cad::EntityCount, 4);
  EXPECT_EQ(Cad::Entities[4].Kind, EntityKind::Arc3P);
  EXPECT_EQ(Cad::Entities[4].Color, 5);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[4].Y3, 6);

  // Mode 0 on a line removes it and gives the count label back.
  ASSERT_TRUE(Cad::ApplyTrimResult(0, 3, 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(Cad::EntityCount, 3);
  EXPECT_EQ(MainForm->lblSelectNum->text(), "3");
  EXPECT_FALSE(surface().AutoRedraw);  // each call gives the canvas back as it found it
}

TEST_F(CanvasTest, TrimPieceIntoAFullStoreIsRefusedWithNothingChanged) {
  const int arc = Add(EntityKind::CenterArc, 50, 40, 10, 0, 90);
  Cad::EntityCount = Cad::InputEntityLimit + 1;
  const EntityGeometry before = Cad::EntityGeom[arc];
  Cad::Modified = 0;
  env.boxes->Expect("入力できる容量を超えました、これ以上入力できません。");
  EXPECT_FALSE(Cad::ApplyTrimResult(2, static_cast<i16>(arc), 1, 2, 3, 4, 5, 6));
  EXPECT_EQ(Cad::EntityCount, Cad::InputEntityLimit + 1);
  EXPECT_EQ(Cad::Modified, 0);
  EXPECT_FLOAT_EQ(Cad::EntityGeom[arc].Y3, before.Y3);
  Cad::EntityCount = 1;
}

}  // namespace
}  // namespace Tessaly
