#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/canvas_state.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Reads the development tool's two known points; set while that tool is open.
std::function<bool(float&, float&, float&, float&)> KnownPointSource;

namespace {

constexpr i16 kCanvas = OutputTarget::Canvas;

bool IsChainStart(int i) { return Entities[i].Kind == EntityKind::PolylineSegment && EntityGeom[i].X3 == 1.0f; }

// The segments after a chain's first one, with the closing stroke; returns
// the index of the chain's last segment.
int DrawChainRest(int first, i16 colorIndex) {
  ChainStart chain{EntityGeom[first].X1, EntityGeom[first].Y1};
  int i = first;
  while (i + 1 <= EntityCount && Entities[i + 1].Kind == EntityKind::PolylineSegment && !IsChainStart(i + 1)) {
    ++i;
    OutEntity(Entities[i], EntityGeom[i], colorIndex, kCanvas, &chain);
    if (EntityGeom[i].Y3 == 1.0f) break;
  }
  return i;
}

// The last segment of the chain whose segment first is, as DrawChainRest
// walks it.
int ChainEnd(int first) {
  int i = first;
  while (i + 1 <= EntityCount && Entities[i + 1].Kind == EntityKind::PolylineSegment && !IsChainStart(i + 1)) {
    ++i;
    if (EntityGeom[i].Y3 == 1.0f) break;
  }
  return i;
}

long SelectionCount() { return Ui().SelectionCount(); }

// Everything the redraw puts on the canvas, in its order.
void DrawWholeCanvas(platform::Surface& s) {
  CanvasStateGuard keep(s);

  s.DrawMode = platform::PenMode::Copy;
  s.Cls();
  s.AutoRedraw = true;
  s.Cls();

  s.DrawStyle = 2;
  s.DrawWidth = 1;
  const ViewRect& paper = ViewRects[1];
  s.Box(paper.X1, paper.Y1, paper.X2, paper.Y2, Rgb(0xC0, 0xC0, 0xC0));

  ChainStart chain;
  for (int i = 1; i <= EntityCount; ++i) {
    const EntityRecord& e = Entities[i];
    const std::string& mark = EntityFlags[i];
    const bool shown = EntityLayerShown(e.LayerNo);
    if (mark == "1" || mark == "3" || !shown) {
      // The rest of a skipped chain goes with it.
      if (shown && IsChainStart(i)) i = ChainEnd(i);
      continue;
    }
    s.DrawStyle = e.LineType;
    s.DrawWidth = e.LineWidth;
    OutEntity(e, EntityGeom[i], e.Color, kCanvas, &chain);
  }

  for (int t = 1; t <= TextCount; ++t)
    if (TextFlags[t] != "1" && TextFlags[t] != "3") DrawTextOnCanvas(static_cast<i16>(t), Texts[t].Color, 0, 0);

  if (Cmd.ActiveToolName == "frmHelon") DrawKnownPointArrow(1);

  if (SelectionCount() > 0) {
    DrawSelection(Palette.ColorRoles[1], "点線");
    for (int t = 1; t <= TextCount; ++t)
      if (TextFlags[t] == "1" || TextFlags[t] == "3")
        DrawTextOnCanvas(static_cast<i16>(t), Palette.ColorRoles[1], 2, 0);
  }

  if (Mode.GridMode) DrawGrid(Palette.ColorRoles[1]);
}

}  // namespace

void RedrawAll() {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  Output.Redrawing = 1;
  Pointer.SnapMarkOn = 0;
  // The window is asked to show the canvas once for the whole redraw, not once a figure.
  std::function<void()> changed = std::exchange(s.onChanged, nullptr);
  DrawWholeCanvas(s);
  s.onChanged = std::move(changed);
  if (s.onChanged) s.onChanged();
  Output.Redrawing = 0;
}

void DrawEntity(i16 index, i16 colorIndex, i16 persist, const std::string& style) {
  platform::Surface* canvas = Ui().Canvas();
  if (index <= 0 || index > EntityCount || !canvas) return;
  platform::Surface& s = *canvas;
  CanvasStateGuard keep(s);
  if (persist != 0) {
    s.DrawMode = platform::PenMode::Copy;
    s.AutoRedraw = true;
  }
  const EntityRecord& e = Entities[index];
  s.DrawStyle = e.LineType;
  s.DrawWidth = e.LineWidth;
  if (style == "点線") {
    s.DrawStyle = 2;
    s.DrawWidth = 1;
  }
  // A picked segment draws alone, with the rest of the chain after it.
  OutEntity(e, EntityGeom[index], colorIndex, kCanvas);
  if (e.Kind == EntityKind::PolylineSegment) DrawChainRest(index, colorIndex);
}

void DrawGrid(i16 colorIndex) {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  CanvasStateGuard keep(s);
  s.AutoRedraw = true;
  s.DrawMode = platform::PenMode::Copy;
  const float gx = Mode.GridX, gy = Mode.GridY;
  // A step of 0 or less, or one lost in the coordinates' precision, draws nothing.
  if (!(gx > 0) || !(gy > 0)) return;
  const float xL = static_cast<float>(s.ScaleLeft);
  const float xR = static_cast<float>(s.ScaleLeft + s.ScaleWidth);
  const float yT = static_cast<float>(s.ScaleTop);
  const float yB = static_cast<float>(s.ScaleTop + s.ScaleHeight);
  if (!(static_cast<float>(s.ScaleWidth) / gx < 300) || !(std::fabs(static_cast<float>(s.ScaleHeight)) / gy < 300))
    return;
  const float x0 = std::floor(xL / gx + 0.5f) * gx;
  const float y0 = std::floor(yB / gy + 0.5f) * gy;
  const std::uint32_t color = EntityColor(colorIndex, kCanvas);
  // Counted steps: at survey coordinates x + gx may equal x in single precision.
  for (int ix = 0; ix <= 301; ++ix) {
    const float x = x0 + static_cast<float>(ix) * gx;
    if (x > xR) break;
    for (int iy = 0; iy <= 301; ++iy) {
      const float y = y0 + static_cast<float>(iy) * gy;
      if (y > yT) break;
      s.PSet(x, y, color);
    }
  }
}

void DrawKnownPointArrow(i16 colorIndex) {
  if (Cmd.ActiveToolName != "frmHelon" || !Ui().Canvas() || !KnownPointSource) return;
  float x1, y1, x2, y2;
  if (!KnownPointSource(x1, y1, x2, y2)) return;
  if (x1 == x2 && y1 == y2) return;
  platform::Surface& s = *Ui().Canvas();
  const double len = std::hypot(x2 - x1, y2 - y1);
  const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
  const double head = len / 10.0, wing = head / 3.0;
  const double bx = x2 - ux * head, by = y2 - uy * head;
  const double markRadius = len / 60.0;
  s.DrawMode = platform::PenMode::Copy;
  s.DrawStyle = 0;
  s.DrawWidth = 1;
  s.AutoRedraw = true;
  const std::uint32_t color = EntityColor(colorIndex, kCanvas);
  s.Line(x1, y1, x2, y2, color);
  s.Line(x2, y2, bx - uy * wing, by + ux * wing, color);
  s.Line(x2, y2, bx + uy * wing, by - ux * wing, color);
  s.Circle(x1, y1, markRadius, color);
}

void DrawSelection(i16 colorIndex, const std::string& style) { DrawSelectionPasses({{colorIndex, style}}); }

void DrawSelectionPasses(std::initializer_list<SelectionPass> passes) {
  platform::Surface* canvas = Ui().Canvas();
  if (!canvas) return;
  platform::Surface& s = *canvas;
  // The marked entities as each pass visits them, gathered once: a marked
  // segment draws the rest of its chain, which is then passed over.
  std::vector<int> marked;
  for (int i = 1; i <= EntityCount; ++i) {
    const std::string& mark = EntityFlags[i];
    if (mark != "1" && mark != "3") continue;
    marked.push_back(i);
    if (Entities[i].Kind == EntityKind::PolylineSegment) i = ChainEnd(i);
  }
  if (marked.empty()) return;
  // The window is asked to show the canvas once for all the strokes.
  std::function<void()> changed = std::exchange(s.onChanged, nullptr);
  {
    CanvasStateGuard keep(s);
    for (const SelectionPass& pass : passes) {
      s.DrawMode = platform::PenMode::Copy;
      s.AutoRedraw = true;
      const bool dotted = pass.style == "点線";
      if (dotted) {
        s.DrawStyle = 2;
        s.DrawWidth = 1;
      }
      for (int i : marked) {
        const EntityRecord& e = Entities[i];
        if (!dotted) {
          s.DrawStyle = e.LineType;
          s.DrawWidth = e.LineWidth;
        }
        const i16 c = pass.colorIndex == -1 ? e.Color : pass.colorIndex;
        OutEntity(e, EntityGeom[i], c, kCanvas);
        if (e.Kind == EntityKind::PolylineSegment) DrawChainRest(i, c);
      }
    }
  }
  s.onChanged = std::move(changed);
  if (s.onChanged) s.onChanged();
}

}  // namespace Cad
}  // namespace Tessaly
