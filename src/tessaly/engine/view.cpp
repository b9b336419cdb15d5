#include "tessaly/engine/view.h"

#include <QImage>

#include <algorithm>
#include <cmath>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "platform/surface.h"
#include "common/calsub.h"
#include "tessaly/output/canvas.h"
#include "tessaly/engine/commands.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/store/geometry.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

namespace {

// The zoom step and the margin of a fit, as single-precision values.
constexpr float kZoomStep = 1.3f;
constexpr float kFitMargin = 1.1f;
constexpr double kPi = 3.14159265358979;

// Slots 0 and 3 hold the user scale itself: left, top, width, height.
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

void SetPrompt(const std::string& text) { Ui().SetPrompt(QString::fromStdString(text)); }

// The number a read-out caption shows.
float CaptionNumber(const QString& caption) { return static_cast<float>(CalSub::LeadingNumber(caption.toStdString())); }

// Back from the pixel scale of a pan to the view at its start, optionally
// moved by a travel in pixels; the view reached is recorded only for a pan
// that ends, not for one that is broken off.
void FinishPan(float dx, float dy, bool record) {
  platform::Surface& s = *Ui().Canvas();
  Ui().HidePanPicture();
  const float sw = static_cast<float>(s.PixelWidth());
  const float sh = static_cast<float>(s.PixelHeight());
  ViewRect v = ViewRects[3];
  v.X1 = v.X1 - (v.X2 / sw) * dx;
  v.Y1 = v.Y1 - (v.Y2 / sh) * dy;
  ApplyScale(s, v);
  if (record) {
    ViewRects[2] = {v.X1, v.Y1 + v.Y2, v.X1 + v.X2, v.Y1};
    ViewRects[5] = ViewRects[2];
  }
  RedrawAll();
  SetModeChecked(MenuItem::ViewMove, false);
  SetPrompt(View.PanSavedPrompt);
  SaveRestoreMode("RESET");
  SetCanvasCursor();
}

void Widen(float x, float y, float& minX, float& minY, float& maxX, float& maxY) {
  minX = std::min(minX, x);
  minY = std::min(minY, y);
  maxX = std::max(maxX, x);
  maxY = std::max(maxY, y);
}

// P turned about C by a counter-clockwise angle in radians.
void Turn(float cx, float cy, float dx, float dy, double angle, float& x, float& y) {
  const double c = std::cos(angle), s = std::sin(angle);
  x = static_cast<float>(cx + dx * c - dy * s);
  y = static_cast<float>(cy + dx * s + dy * c);
}

template <typename Add>
void EntityPoints(const EntityRecord& e, const EntityGeometry& g, Add add) {
  switch (e.Kind) {
    case EntityKind::Line:
    case EntityKind::PolylineSegment:
    case EntityKind::Arrow:
      add(g.X1, g.Y1);
      add(g.X2, g.Y2);
      break;
    case EntityKind::Rectangle: {
      float x3, y3, x4, y4;
      if (!OffsetSegment(g.X1, g.Y1, g.X2, g.Y2, g.X3, x3, y3, x4, y4)) break;
      add(g.X1, g.Y1);
      add(g.X2, g.Y2);
      add(x3, y3);
      add(x4, y4);
      break;
    }
    case EntityKind::Circle:
      add(g.X1 - g.X2, g.Y1 - g.X2);
      add(g.X1 + g.X2, g.Y1 + g.X2);
      break;
    case EntityKind::Arc3P:
    case EntityKind::Leader:
      add(g.X1, g.Y1);
      add(g.X2, g.Y2);
      add(g.X3, g.Y3);
      break;
    case EntityKind::Ellipse: {
      const float r = g.X2, a = g.Y2;
      const float hx = a > 1 ? r / a : r;
      const float hy = a > 1 ? r : r * a;
      const float ends[4][2] = {{hx, 0}, {-hx, 0}, {0, hy}, {0, -hy}};
      for (const auto& d : ends) {
        float x, y;
        Turn(g.X1, g.Y1, d[0], d[1], g.X3, x, y);
        add(x, y);
      }
      break;
    }
    case EntityKind::DimensionLine:
    case EntityKind::Dimension: {
      // A placement on the measured line gives no ends: the measured points stand in.
      float xs[5] = {0, 0, 0, g.X1, g.X2}, ys[5] = {0, 0, 0, g.Y1, g.Y2};
      DimensionLineEnds(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, xs, ys);
      add(g.X1, g.Y1);
      add(g.X2, g.Y2);
      add(xs[3], ys[3]);
      add(xs[4], ys[4]);
      break;
    }
    case EntityKind::CenterArc: {
      float sx, sy, ex, ey;
      ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
      add(sx, sy);
      add(ex, ey);
      break;
    }
    default:
      break;
  }
}

// The start of a zoom or a re-centring, which marks the drawing modified;
// answers the view shown as left, bottom, right, top.
ViewRect BeginViewChange() {
  const platform::Surface& s = *Ui().Canvas();
  Modified = -1;
  SaveRestoreMode("SET");
  const float left = static_cast<float>(s.ScaleLeft), top = static_cast<float>(s.ScaleTop);
  return {left, top + static_cast<float>(s.ScaleHeight), left + static_cast<float>(s.ScaleWidth), top};
}

// Zoom in (true) or out about the centre or the cursor read-outs.
void Zoom(bool in, const std::string& mode) {
  // During a pan the canvas is in pixels and the read-outs show pixels:
  // the picture is being moved, so the zoom waits for the pan's end.
  if (!Ui().Canvas() || View.PanState != PanStep::Off) return;
  const ViewRect v = BeginViewChange();
  const float left = v.X1, bottom = v.Y1, right = v.X2, top = v.Y2;
  float hw = (right - left) / 2, hh = (top - bottom) / 2;
  hw = in ? hw / kZoomStep : hw * kZoomStep;
  hh = in ? hh / kZoomStep : hh * kZoomStep;
  float cx = (left + right) / 2, cy = (bottom + top) / 2;
  float ox = 0, oy = 0;
  if (mode == "WHEEL" && Ui().MainWindow()) {
    const float px = CaptionNumber(Ui().PointerReadoutX()), py = CaptionNumber(Ui().PointerReadoutY());
    ox = in ? (px - cx) / kZoomStep : (px - cx) * kZoomStep;
    oy = in ? (py - cy) / kZoomStep : (py - cy) * kZoomStep;
    cx = px;
    cy = py;
  }
  const float x1 = cx - hw - ox, x2 = cx + hw - ox;
  const float y1 = cy - hh - oy, y2 = cy + hh - oy;
  const float d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  const float paperWidth = ViewRects[1].X2;
  if (in ? d >= paperWidth / 80.0f : d <= paperWidth * 50.0f) {
    SetView(x1, y1, x2, y2);
    RedrawAll();
  }
  SaveRestoreMode("RESET");
}

}  // namespace

void UpdatePixelScale() {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  const platform::Surface& s = *canvas;
  View.UnitsPerPixel = static_cast<float>(s.ScaleWidth) / static_cast<float>(s.PixelWidth());
  View.PickOffset = View.UnitsPerPixel * 16.0f;
}

void SetView(float x1, float y1, float x2, float y2) {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  // Corners in either order show the same rectangle, y always upward.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const float k = std::fabs(static_cast<float>(s.PixelHeight()) / static_cast<float>(s.PixelWidth()));
  float w = x2 - x1;
  float h = y2 - y1;
  if (w * k > h) h = w * k;
  else w = h / k;
  // A point, or values no view can hold (a damaged file), leave the view as it was.
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(x1) || !std::isfinite(y1))
    return;
  if (View.PanState == PanStep::Off) ViewRects[0] = CurrentScale(s);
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
  if (Ui().MainWindow() && !Ui().Enabled(MenuItem::ViewBefore)) {
    Ui().EnablePreviousView();
    ViewRects[0] = CurrentScale(s);
  }
}

void PreviousView() {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  s.ScaleMode = 0;
  s.Cls();
  const ViewRect was = CurrentScale(s);
  ApplyScale(s, ViewRects[0]);
  ViewRects[0] = was;
  UpdatePixelScale();
}

void SetPaperOutline() {
  if (!Ui().MainWindow()) return;
  static const struct {
    const char* name;
    float w, h;
  } papers[] = {{"A0", 1189, 841}, {"A1", 841, 594},   {"A2", 594, 420},   {"A3", 420, 297},
                {"A4 横", 297, 210}, {"A4 縦", 210, 297}, {"A5 横", 210, 148}, {"A5 縦", 148, 210}};
  const QString paper = QString::fromStdString(View.PaperSize);
  float w = 0, h = 0;
  for (const auto& p : papers)
    if (paper == QString::fromUtf8(p.name)) w = p.w, h = p.h;
  const QString scale = QString::fromStdString(View.Scale);
  const int slash = scale.indexOf('/');
  const QString number = slash >= 0 ? scale.mid(slash + 1) : scale;
  const float n = static_cast<float>(CalSub::LeadingNumber(number.toStdString()));
  ViewRects[1] = {0, 0, w * n, h * n};
}

void ZoomIn(const std::string& mode) { Zoom(true, mode); }

void ZoomOut(const std::string& mode) { Zoom(false, mode); }

void CenterView(float px, float py) {
  if (!Ui().Canvas()) return;
  const ViewRect v = BeginViewChange();
  const float left = v.X1, bottom = v.Y1, right = v.X2, top = v.Y2;
  const float dx = (left + right) / 2 - px, dy = (bottom + top) / 2 - py;
  SetView(left - dx, bottom - dy, right - dx, top - dy);
  RedrawAll();
  SaveRestoreMode("RESET");
}

bool ComputeExtents() {
  if (EntityCount <= 0 && TextCount <= 0) return false;
  bool found = false;
  float minX = 9999999.0f, minY = 9999999.0f, maxX = -9999999.0f, maxY = -9999999.0f;
  auto add = [&](float x, float y) {
    Widen(x, y, minX, minY, maxX, maxY);
    found = true;
  };
  const int entities = std::clamp<int>(EntityCount, 0, static_cast<int>(Entities.size()) - 1);
  for (int i = 1; i <= entities; ++i) EntityPoints(Entities[i], EntityGeom[i], add);
  const int texts = std::clamp<int>(TextCount, 0, static_cast<int>(Texts.size()) - 1);
  for (int i = 1; i <= texts; ++i) {
    const TextRecord& t = Texts[i];
    const double angle = t.Angle * kPi / 180;
    // The insertion point is the upper-left corner of the box.
    const float corners[4][2] = {{0, 0}, {t.Width, 0}, {t.Width, -t.Height}, {0, -t.Height}};
    for (const auto& c : corners) {
      float x, y;
      Turn(t.X, t.Y, c[0], c[1], angle, x, y);
      add(x, y);
    }
  }
  // Figures without a single point (rectangles on a base shorter than 1)
  // would leave the starting values, which span no figure: keep the slot.
  if (!found) return false;
  ViewRects[2] = {minX, minY, maxX, maxY};
  return true;
}

void ZoomExtents() {
  if (EntityCount <= 0 && TextCount <= 0) return;
  // A pan in progress is broken off first, so that the command state saved
  // here is the command's and not the pan's.
  CancelPan();
  SaveRestoreMode("SET");
  ResetViewModeUI();
  ReleaseViewButton();
  if (!ComputeExtents()) {
    SaveRestoreMode("RESET");
    return;
  }
  const ViewRect e = ViewRects[2];
  const float cx = (e.X1 + e.X2) / 2, cy = (e.Y1 + e.Y2) / 2;
  const float hw = (e.X2 - e.X1) / 2 * kFitMargin, hh = (e.Y2 - e.Y1) / 2 * kFitMargin;
  SetView(cx - hw, cy - hh, cx + hw, cy + hh);
  ViewRects[2] = {cx - hw, cy - hh, cx + hw, cy + hh};
  RedrawAll();
  SaveRestoreMode("RESET");
}

void BeginPan() {
  // A second start while the picture is shown would take the pan's pixel
  // scale for the view: break the first one off.
  CancelPan();
  if (Ui().MainWindow()) {
    SetModeChecked(MenuItem::ViewMove, true);
    View.PanSavedPrompt = Ui().Prompt().toStdString();
  }
  Modified = -1;
  SaveRestoreMode("SET");
  Pointer.SnapMarkOn = 0;
  View.PanState = PanStep::Armed;
  SetCanvasCursor();
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  ViewRects[0] = CurrentScale(s);
  ViewRects[3] = ViewRects[0];
  s.ScalePixels();
  // The picture is copied in memory: the user's clipboard stays as it was.
  Ui().ShowPanPicture(s.Image());
  s.AutoRedraw = true;
  s.Cls();
}

void EndPan(float dx, float dy) {
  if (!Ui().Canvas()) return;
  FinishPan(dx, dy, true);
}

void CancelPan() {
  if (View.PanState == PanStep::Off) return;
  if (Ui().Canvas()) FinishPan(0, 0, false);
  View.PanState = PanStep::Off;
}

void LeavePanMode() {
  if (View.PanState == PanStep::Off) return;
  if (platform::Surface* canvas = Ui().Canvas()) {
    Ui().HidePanPicture();
    // The exchange below would otherwise keep the pan's pixel scale as the
    // previous view; with the start view in place both are the view before.
    ApplyScale(*canvas, ViewRects[3]);
    PreviousView();
    RedrawAll();
  }
  View.PanState = PanStep::Off;
}

}  // namespace Cad
}  // namespace Tessaly
