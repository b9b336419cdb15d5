// A new drawing open on a canvas of 800 x 400 pixels, twice as wide as high,
// and helpers to read the view.
#pragma once

#include "tessaly/output/canvas.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "store_entities.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
class OpenDrawingTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    DrawForm->resize(800, 400);
    surface().Resize(800, 400);
  }
  platform::Surface& surface() { return DrawForm->surface(); }
  // The user scale as left, top, width, height.
  ViewRect Scale() {
    const platform::Surface& s = surface();
    return {float(s.ScaleLeft), float(s.ScaleTop), float(s.ScaleWidth), float(s.ScaleHeight)};
  }
  static constexpr std::uint32_t kRed = Cad::Rgb(255, 0, 0);
  static constexpr std::uint32_t kWhite = Cad::Rgb(255, 255, 255);
};

inline void ExpectRect(const ViewRect& got, float x1, float y1, float x2, float y2, float tol = 1e-3f) {
  EXPECT_NEAR(got.X1, x1, tol);
  EXPECT_NEAR(got.Y1, y1, tol);
  EXPECT_NEAR(got.X2, x2, tol);
  EXPECT_NEAR(got.Y2, y2, tol);
}
}  // namespace Tessaly
