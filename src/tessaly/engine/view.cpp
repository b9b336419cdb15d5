#include "view.h"

#include <cmath>

#include "cad_state.h"
#include "frm_draw.h"
#include "frm_main.h"
#include "module1.h"

namespace Cad {
namespace {

// Slot 0 holds the user scale itself: left, top, width, height.
ViewRect CurrentScale(const platform::Surface& s) {
  return {static_cast<float>(s.ScaleLeft), static_cast<float>(s.ScaleTop), static_cast<float>(s.ScaleWidth),
          static_cast<float>(s.ScaleHeight)};
}

void ApplyScale(platform::Surface& s, const ViewRect& r) {
  s.ScaleMode = 0;
  s.ScaleLeft = r.X1;
  s.ScaleTop = r.Y1;
  s.ScaleWidth = r.X2;
  s.ScaleHeight = r.Y2;
}

}  // namespace

void UpdatePixelScale() {
  if (!DrawForm) return;
  const platform::Surface& s = DrawForm->surface();
  UnitsPerPixel = static_cast<float>(s.ScaleWidth) / static_cast<float>(std::max(1, s.PixelWidth()));
  PickOffset = UnitsPerPixel * 16.0f;
}

void SetView(float x1, float y1, float x2, float y2) {
  if (!DrawForm) return;
  platform::Surface& s = DrawForm->surface();
  if (PanState == 0) ViewRects[0] = CurrentScale(s);
  const float k = std::fabs(static_cast<float>(s.PixelHeight()) / static_cast<float>(std::max(1, s.PixelWidth())));
  float w = x2 - x1;
  float h = y2 - y1;
  if (w * k > h) h = w * k;
  else w = h / k;
  float left, top;
  if (x1 == 0 && y1 == 0) {
    left = 0;
    top = h;
  } else {
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    left = cx - w / 2;
    top = cy + h / 2;
    const float bottom = cy - h / 2;
    w = (cx + w / 2) - left;
    h = top - bottom;
  }
  s.ScaleMode = 0;
  s.Cls();
  ApplyScale(s, {left, top, w, -h});
  ViewRects[5] = {left, top - h, left + w, top};
  UpdatePixelScale();
  if (MainForm && !MainForm->mnuViewBefore->isEnabled()) {
    MainForm->mnuViewBefore->setEnabled(true);
    MainForm->tbToolBar->SetButtonEnabled(29, true);
    ViewRects[0] = CurrentScale(s);
  }
}

void PreviousView() {
  if (!DrawForm) return;
  platform::Surface& s = DrawForm->surface();
  s.ScaleMode = 0;
  s.Cls();
  const ViewRect was = CurrentScale(s);
  ApplyScale(s, ViewRects[0]);
  ViewRects[0] = was;
  UpdatePixelScale();
}

void SetPaperOutline() {
  if (!MainForm) return;
  static const struct {
    const char* name;
    float w, h;
  } papers[] = {{"A0", 1189, 841}, {"A1", 841, 594},   {"A2", 594, 420},   {"A3", 420, 297},
                {"A4 横", 297, 210}, {"A4 縦", 210, 297}, {"A5 横", 210, 148}, {"A5 縦", 148, 210}};
  const QString paper = MainForm->cmbPaperSize->Text();
  float w = 0, h = 0;
  for (const auto& p : papers)
    if (paper == QString::fromUtf8(p.name)) w = p.w, h = p.h;
  const QString scale = MainForm->cmbScale->Text();
  const int slash = scale.indexOf('/');
  const float n = slash >= 0 ? scale.mid(slash + 1).toFloat() : 0.0f;
  ViewRects[1] = {0, 0, w * n, h * n};
}

}  // namespace Cad
