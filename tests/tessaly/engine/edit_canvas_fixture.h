// A new drawing viewed 200 x 100 world units on its 800 x 400 canvas (a
// quarter unit a pixel), and texts appended straight into the store.
#pragma once

#include "open_drawing_fixture.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
class EditCanvasTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    Cad::SetView(0, 0, 200, 100);
    Cad::RedrawAll();
  }
  // Pixels of the screen in the world rectangle that are not white (or
  // that are the colour given).
  int Inked(float x1, float y1, float x2, float y2, std::uint32_t color = 0) {
    int n = 0;
    for (float x = x1; x <= x2; x += 0.25f)
      for (float y = y1; y <= y2; y += 0.25f) {
        const std::uint32_t p = surface().Point(x, y);
        n += color ? p == color : p != kWhite;
      }
    return n;
  }
};

// A text of height 8 anchored bottom left, unmarked, on a layer of the
// layer list (1-based) in a colour index.
inline int AddTestText(float x, float y, i16 angle = 0, i16 layerNo = 1, i16 color = 2) {
  const int n = ++Cad::TextCount;
  TextRecord& t = Cad::Texts[std::size_t(n)];
  t = TextRecord{};
  t.LayerNo = layerNo;
  if (MainForm && layerNo >= 1 && layerNo <= MainForm->cmbLayer->count())
    t.LayerName = MainForm->cmbLayer->List(layerNo - 1).toStdString();
  t.Color = color;
  t.X = x;
  t.Y = y;
  t.Angle = angle;
  t.Size = t.Height = 8;
  t.Width = Cad::TextWidth("ABC", 8);
  t.FontName = "ＭＳ ゴシック/";
  t.Align = "10";
  t.Text = "ABCnull";
  Cad::TextFlags[std::size_t(n)].clear();
  return n;
}
}  // namespace Tessaly
