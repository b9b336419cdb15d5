// One entity hit test, one object snap and one window selection over a
// full store of 20000 mixed figures on a 1920 x 1080 canvas, per call: the
// work of every mouse move during an object pick or a drawing command, and
// of every selection window. Each round also times a bare loop over the same
// geometry rows, the floor ("x_floor" is the ratio to it): the distance of
// the point to every row's segment for the hit test, to its two points for
// the snap, and the containment of its two points for the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "against_floor.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/shell_canvas_ui.h"
#include "tessaly/output/output_targets.h"

namespace Tessaly {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFigures = 20000;
constexpr float kUnitsPerPixel = 10;

void Add(i16 kind, float x1, float y1, float x2, float y2, float x3, float y3) {
  const int i = ++Cad::EntityCount;
  Cad::Entities[i] = EntityRecord{};
  Cad::Entities[i].Kind = kind;
  Cad::Entities[i].LayerNo = 1;
  Cad::Entities[i].Color = 1 + i % 15;
  Cad::Entities[i].LineWidth = 1;
  Cad::EntityGeom[i] = {x1, y1, x2, y2, x3, y3};
  Cad::EntityFlags[i].clear();
}

// Lines, bands, circles, arcs of both kinds, ellipses, dimensions, leaders
// and closed polyline chains of four segments, spread over the view.
void FillStore() {
  Cad::ResetStore();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, kWidth * kUnitsPerPixel), y(0, kHeight * kUnitsPerPixel);
  std::uniform_real_distribution<float> len(50, 2500), turn(0.1f, 6.2f);
  // Kinds in turn by figure, not by row: a chain takes four rows.
  for (int figure = 0; Cad::EntityCount < kFigures; ++figure) {
    const float x1 = x(rng), y1 = y(rng), l = len(rng), a = turn(rng);
    const float x2 = x1 + l * std::cos(a), y2 = y1 + l * std::sin(a), w = len(rng) / 3;
    switch (figure % 9) {
      case 0: Add(EntityKind::Line, x1, y1, x2, y2, 0, 0); break;
      case 1: Add(EntityKind::Rectangle, x1, y1, x2, y2, w, 0); break;
      case 2: Add(EntityKind::Circle, x1, y1, w, 0, 0, 0); break;
      case 3: Add(EntityKind::Arc3P, x1, y1, (x1 + x2) / 2 + w, (y1 + y2) / 2, x2, y2); break;
      case 4: Add(EntityKind::Ellipse, x1, y1, w, 0.5f, a, 0); break;
      case 5: Add(EntityKind::CenterArc, x1, y1, w, a * 30, a * 50, 0); break;
      case 6: Add(EntityKind::Dimension, x1, y1, x2, y2, x1 + w, y1 + w); break;
      case 7: Add(EntityKind::Leader, x1, y1, x2, y2, x2 + w, y2); break;
      default:
        Add(EntityKind::PolylineSegment, x1, y1, x2, y1, 1, 0);
        Add(EntityKind::PolylineSegment, x2, y1, x2, y2, 2, 0);
        Add(EntityKind::PolylineSegment, x2, y2, x1 + w, y2, 3, 0);
        Add(EntityKind::PolylineSegment, x1 + w, y2, x1, y1 + w, 4, 1);
        break;
    }
  }
  Cad::EntityCount = kFigures;
}

struct Canvas {
  frmDraw form;
  Canvas() {
    form.surface().Resize(kWidth, kHeight);
    form.surface().Scale(0, kHeight * kUnitsPerPixel, kWidth * kUnitsPerPixel, 0);
    form.surface().AutoRedraw = false;
    DrawForm = &form;
    // The editor's own seam: the selection is drawn on this canvas.
    InstallShellCanvasUi();
    Cad::SetTargetSurface(1, &form.surface());
    Cad::View.UnitsPerPixel = kUnitsPerPixel;
    Cad::View.PickOffset = 16 * kUnitsPerPixel;
  }
  ~Canvas() {
    Cad::ResetOutputTargets();
    DrawForm = nullptr;
  }
};

float BareSegmentLoop(float px, float py) {
  float best = 1e30f;
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityGeometry& g = Cad::EntityGeom[i];
    const float ex = g.X2 - g.X1, ey = g.Y2 - g.Y1, len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? (ex * (px - g.X1) + ey * (py - g.Y1)) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float dx = px - (g.X1 + t * ex), dy = py - (g.Y1 + t * ey);
    best = std::min(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

float BarePointLoop(float px, float py) {
  float best = 1e30f;
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityGeometry& g = Cad::EntityGeom[i];
    const float d1 = std::hypot(g.X1 - px, g.Y1 - py), d2 = std::hypot(g.X2 - px, g.Y2 - py);
    best = std::min(best, std::min(d1, d2));
  }
  return best;
}

int BareContainmentLoop(float left, float bottom, float right, float top) {
  int n = 0;
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityGeometry& g = Cad::EntityGeom[i];
    n += left <= g.X1 && g.X1 <= right && bottom <= g.Y1 && g.Y1 <= top && left <= g.X2 && g.X2 <= right &&
         bottom <= g.Y2 && g.Y2 <= top;
  }
  return n;
}

using bench::AgainstFloor;

// The hover found at the first call stays, so each later call is the scan.
void BM_HitTestEntity(benchmark::State& state) {
  FillStore();
  Canvas canvas;
  const float x = kWidth * kUnitsPerPixel / 2, y = kHeight * kUnitsPerPixel / 2;
  const float px = x + Cad::View.PickOffset, py = y - Cad::View.PickOffset;
  AgainstFloor(
      state, [&] { benchmark::DoNotOptimize(BareSegmentLoop(px, py)); },
      [&] { benchmark::DoNotOptimize(canvas.form.HitTestEntity(x, y, "MOVE")); });
  state.SetLabel(canvas.form.HitEntity[0] ? "over an entity" : "over nothing");
}
BENCHMARK(BM_HitTestEntity)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The snap of a mouse move while a line is drawn, away from every point.
void BM_SnapToObject(benchmark::State& state) {
  FillStore();
  Canvas canvas;
  Cad::Mode.SnapMode = -1;
  Cad::Cmd.DrawCmd = Cad::DrawCommand::Line;
  const float x0 = kWidth * kUnitsPerPixel / 2, y0 = kHeight * kUnitsPerPixel / 2;
  AgainstFloor(
      state, [&] { benchmark::DoNotOptimize(BarePointLoop(x0, y0)); },
      [&] {
        float x = x0, y = y0;
        benchmark::DoNotOptimize(canvas.form.SnapToObject(x, y, "MOVE"));
      });
  Cad::Cmd.DrawCmd = Cad::DrawCommand::None;
  Cad::Mode.SnapMode = 0;
}
BENCHMARK(BM_SnapToObject)->UseManualTime()->Unit(benchmark::kMicrosecond);

int Marked() {
  int marked = 0;
  for (int i = 1; i <= Cad::EntityCount; ++i) marked += !Cad::EntityFlags[i].empty();
  return marked;
}

void ClearMarks() {
  for (int i = 1; i <= Cad::EntityCount; ++i) Cad::EntityFlags[i].clear();
}

// A window over a quarter of the view, marking only; the marks are cleared
// between calls (outside the timing).
void BM_MarkInWindow(benchmark::State& state) {
  FillStore();
  Canvas canvas;
  const float right = kWidth * kUnitsPerPixel / 2, top = kHeight * kUnitsPerPixel / 2;
  AgainstFloor(
      state, [&] { benchmark::DoNotOptimize(BareContainmentLoop(0, 0, right, top)); },
      [&] { canvas.form.MarkInWindow(0, 0, right, top); }, ClearMarks);
  state.counters["selected"] = Marked();
}
BENCHMARK(BM_MarkInWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole window selection: the marking and the selection drawn dotted.
void BM_SelectInWindow(benchmark::State& state) {
  FillStore();
  Canvas canvas;
  for (auto _ : state) {
    state.PauseTiming();
    ClearMarks();
    state.ResumeTiming();
    float x1 = 0, y1 = 0, x2 = kWidth * kUnitsPerPixel / 2, y2 = kHeight * kUnitsPerPixel / 2;
    canvas.form.SelectInWindow(x1, y1, x2, y2);
  }
  state.counters["selected"] = Marked();
}
BENCHMARK(BM_SelectInWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tessaly
