// The canvas's picks that interrupt any command: the zoom window, the pan
// and the centre mode.
#include <QString>

#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "platform/message_box.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using Cad::PanStep;
using Cad::ZoomStep;

namespace {
void Prompt(const QString& text) {
  if (MainForm) MainForm->lblMsg->setText(text);
}
}  // namespace

// Returns true when the click was used up by a view mode and false when it is left for the caller.
// The zoom window is tested first, then the pan, then the centre button, so only one of them can
// take a click.
bool frmDraw::ViewPick(float x, float y) {
  using namespace Cad;
  platform::Surface& s = *surface_;
  if (View.ZoomWinState == ZoomStep::FirstCorner) {
    ZoomX1 = ZoomX2 = x;
    ZoomY1 = ZoomY2 = y;
    s.Cls();
    s.DrawMode = platform::PenMode::Xor;
    View.ZoomWinState = ZoomStep::SecondCorner;
    Prompt("'拡大'  もう一方のｺｰﾅｰを指示して下さい。");
    return true;
  }
  if (View.ZoomWinState == ZoomStep::SecondCorner) {
    View.ZoomWinState = ZoomStep::Off;
    ZoomX2 = x;
    ZoomY2 = y;
    // The corners are sorted, so the window may be drawn in any direction: (80, 60) then (20, 90)
    // gives (20, 60) to (80, 90).
    if (ZoomX1 > ZoomX2) std::swap(ZoomX1, ZoomX2);
    if (ZoomY1 > ZoomY2) std::swap(ZoomY1, ZoomY2);
    // The diagonal must reach 1 drawing unit. Sides of 0.6 and 0.6 give about 0.85, which is
    // refused with a message and leaves the view as it was.
    if (std::hypot(ZoomX2 - ZoomX1, ZoomY2 - ZoomY1) >= 1.0) {
      s.AutoRedraw = true;
      SetView(ZoomX1, ZoomY1, ZoomX2, ZoomY2);
      RedrawAll();
      s.AutoRedraw = false;
      s.DrawMode = platform::PenMode::Xor;
      Bands.RubberBand.X2 = Bands.RubberBand.X1;
      Bands.RubberBand.Y2 = Bands.RubberBand.Y1;
    } else {
      s.Cls();
      platform::MsgBox("これ以上は'拡大'できません。", platform::mb::Exclamation | platform::mb::SetForeground,
                       "範囲拡大");
    }
    // Both outcomes come here, so a refused zoom leaves the mode too.
    if (MainForm) Cad::SetModeChecked(Cad::MenuItem::ViewZoom, false);
    SaveRestoreMode("RESET");
    SetCanvasCursor();
    return true;
  }
  if (View.PanState == PanStep::Armed) {
    View.PanStartX = x;
    View.PanStartY = y;
    Bands.RubberBand.X2 = Bands.RubberBand.X1;
    Bands.RubberBand.Y2 = Bands.RubberBand.Y1;
    View.PanState = PanStep::Dragging;
    s.AutoRedraw = true;
    s.Cls();
    return true;
  }
  if (View.PanState == PanStep::Dragging) {
    // The fields change meaning here, from the start point to the distance moved: start 100 and
    // end 130 leave 30.
    View.PanStartX = x - View.PanStartX;
    View.PanStartY = y - View.PanStartY;
    EndPan(View.PanStartX, View.PanStartY);
    View.PanState = PanStep::Off;
    return true;
  }
  if (MainForm && MainForm->tbToolBar->Pressed(26)) {
    CenterView(x, y);
    ResetViewModeUI();
    ReleaseViewButton();
    return true;
  }
  return false;
}
}  // namespace Tessaly

