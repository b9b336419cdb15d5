// The editor with a new drawing on a canvas of 800 x 600 pixels that shows
// (0, 0) .. (400, 300): two pixels a world unit.
#pragma once

#include <QApplication>

#include "tessaly/output/canvas.h"
#include "editor_fixture.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
class DrawingCanvasTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    FileNew();
    ASSERT_NE(DrawForm, nullptr);
    // The window's layout settles first, so that no later wait resizes the canvas.
    QApplication::processEvents();
    DrawForm->resize(800, 600);
    DrawForm->surface().Resize(800, 600);
    Cad::SetView(0, 0, 400, 300);
    Cad::RedrawAll();
  }
  // A click of the left button where the mouse has just moved to.
  void Click(float x, float y) {
    DrawForm->Form_MouseMove(0, 0, x, y);
    DrawForm->Form_MouseDown(1, 0, x, y);
    DrawForm->Form_MouseUp(1, 0, x, y);
  }
};
}  // namespace Tessaly
