// The redraw of a full canvas: 20000 mixed figures and 2000 texts of their
// own (station names and numbers, most level, some along turned alignments)
// on a 1920 x 1080 image, through the output primitives and, as the floor,
// the same figures and strings with bare QPainter calls on the same kind of
// image, in turns ("x_floor" is the ratio). Each runs whole, figures only
// and texts only, repeated and as the first redraw of a fresh process.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <memory>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "against_floor.h"
#include "redraw_scene.h"
#include "first_in_process.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/output/canvas.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/shell_canvas_ui.h"
#include "tessaly/engine/view.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/geometry.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "platform/surface.h"
#include "tessaly/output/text_output.h"

namespace Tessaly {
namespace {

using namespace redraw_scene;

// What a run draws: everything, the figures alone or the texts alone.
enum Part { kAll = 0, kFiguresOnly = 1, kTextsOnly = 2 };
bool Figures(const benchmark::State& state) { return state.range(0) != kTextsOnly; }
bool Texts(const benchmark::State& state) { return state.range(0) != kFiguresOnly; }
void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) == kAll ? "all" : state.range(0) == kFiguresOnly ? "figures" : "texts");
}

void DrawFigure(const Figure& f) {
  switch (f.kind) {
    case Kind::Line: Cad::OutLine(f.x1, f.y1, f.x2, f.y2, f.color, 1); break;
    case Kind::Band: Cad::OutBand(f.x1, f.y1, f.x2, f.y2, f.x3, f.color, 1); break;
    case Kind::Circle: Cad::OutCircle(f.x1, f.y1, f.x3, f.color, 1); break;
    case Kind::Arc3P:
      Cad::OutArc3P(f.x1, f.y1, (f.x1 + f.x2) / 2 + f.x3, (f.y1 + f.y2) / 2, f.x2, f.y2, f.color, 1);
      break;
    case Kind::CentreArc: Cad::OutArc(f.x1, f.y1, f.x3, f.y3 * 30, f.y3 * 50, f.color, 1); break;
    case Kind::Ellipse: Cad::OutEllipse(f.x1, f.y1, f.x3, 0.5f, 0, f.color, 1); break;
    case Kind::TurnedEllipse: Cad::OutEllipse(f.x1, f.y1, f.x3, 0.5f, f.y3, f.color, 1); break;
    case Kind::Chain:  // four segments of a closed polyline chain, each its own stroke
      Cad::OutLine(f.x1, f.y1, f.x2, f.y1, f.color, 1);
      Cad::OutLine(f.x2, f.y1, f.x2, f.y2, f.color, 1);
      Cad::OutLine(f.x2, f.y2, f.x1 + f.x3, f.y2, f.color, 1);
      Cad::OutLine(f.x1 + f.x3, f.y2, f.x1, f.y1, f.color, 1);
      break;
  }
}


// The same figures already in pixels, one painter and nothing in between: the floor.
void DrawBare(const Scene& scene, QImage& image, bool figures, bool texts) {
  static const QFont font = [] {
    QFont f(QStringLiteral("Noto Sans Mono CJK JP"));
    f.setPixelSize(16);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
  }();
  image.fill(Qt::black);
  QPainter p(&image);
  QPen pen;
  pen.setCosmetic(true);
  pen.setWidth(0);
  if (figures) {
    for (const BareFigure& b : scene.bare) {
      pen.setColor(b.color);
      p.setPen(pen);
      switch (b.kind) {
        case Kind::Circle:
        case Kind::Ellipse: p.drawEllipse(b.box); break;
        case Kind::Arc3P:
        case Kind::CentreArc: p.drawArc(b.box, int(b.startDeg * 16), int(b.sweepDeg * 16)); break;
        case Kind::Chain:
          for (std::size_t i = 1; i < b.points.size(); ++i) p.drawLine(b.points[i - 1], b.points[i]);
          break;
        default: p.drawPolyline(b.points.data(), int(b.points.size())); break;
      }
    }
  }
  if (texts) {
    p.setFont(font);
    p.setPen(Qt::white);
    for (std::size_t i = 0; i < scene.texts.size(); ++i) {
      const TextRecord& t = scene.texts[i];
      p.save();
      p.translate(Px(t.X), Py(t.Y));
      p.rotate(-t.Angle);
      p.drawText(QPointF(0, 14), scene.strings[i]);
      p.restore();
    }
  }
  p.end();
  benchmark::DoNotOptimize(image.constBits());
}

void BM_BareQPainter(benchmark::State& state) {
  SetPalette();
  const Scene& scene = TheScene();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) DrawBare(scene, image, Figures(state), Texts(state));
  Label(state);
}
BENCHMARK(BM_BareQPainter)->Arg(kAll)->Arg(kFiguresOnly)->Arg(kTextsOnly)->Unit(benchmark::kMillisecond);

// The output primitives' canvas: the scene's world on the whole image, black behind.
void UseCanvas(platform::Surface& canvas) {
  canvas.Scale(0, kHeight * kUnitsPerPixel, kWidth * kUnitsPerPixel, 0);
  canvas.BackColor = 0;
  Cad::SetTargetSurface(1, &canvas);
  Cad::View.UnitsPerPixel = kUnitsPerPixel;
}

// Each round draws the floor and then the same scene through the output
// primitives; "x_floor" is the ratio of the two.
void BM_PrimitivesOnSurface(benchmark::State& state) {
  Cad::ResetStore();
  SetPalette();
  const Scene& scene = TheScene();
  platform::Surface canvas(kWidth, kHeight);
  UseCanvas(canvas);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  bench::AgainstFloor(
      state, [&] { DrawBare(scene, image, Figures(state), Texts(state)); },
      [&] {
        canvas.Cls();
        if (Figures(state))
          for (const Figure& f : scene.figures) DrawFigure(f);
        if (Texts(state))
          for (const TextRecord& t : scene.texts) Cad::OutText(t, 0xFFFFFF, 1);
        benchmark::DoNotOptimize(canvas.Screen().constBits());
      });
  // What the kept glyphs of the whole drawing take.
  state.counters["glyph_kb"] = double(canvas.TextCache().bytes) / 1024;
  Cad::ResetOutputTargets();
  Label(state);
}
BENCHMARK(BM_PrimitivesOnSurface)
    ->Arg(kAll)
    ->Arg(kFiguresOnly)
    ->Arg(kTextsOnly)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The drawing window as the redraw finds it: its canvas at the bench's size
// with the scene's world in view.
void ShowOn(frmDraw& canvas) {
  DrawForm = &canvas;
  // The editor's own seam, so that the redraw finds the drawing window's canvas.
  InstallShellCanvasUi();
  canvas.surface().Resize(kWidth, kHeight);
  Cad::SetTargetSurface(1, &canvas.surface());
  Cad::ViewRects[1] = {0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel};
  Cad::SetView(0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel);
}

// The whole canvas redraw of the editor: paper outline, every entity of the
// store (the chains as stored segments) and every text, on the drawing
// window's 1920 x 1080 surface, in turns with the floor of the whole scene.
void BM_RedrawAll(benchmark::State& state) {
  const Scene& scene = TheScene();
  FillStore(scene);
  frmDraw canvas;
  ShowOn(canvas);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  bench::AgainstFloor(
      state, [&] { DrawBare(scene, image, true, true); },
      [&] {
        Cad::RedrawAll();
        benchmark::DoNotOptimize(canvas.surface().Image().constBits());
      });
  state.counters["entities"] = Cad::EntityCount;
  state.counters["texts"] = Cad::TextCount;
  Cad::ResetOutputTargets();
  DrawForm = nullptr;
}
BENCHMARK(BM_RedrawAll)->UseManualTime()->Unit(benchmark::kMillisecond);

// A drawing whose stored view is broken (a rectangle of a unit or far less,
// as damaged or half-written files carry) redraws beside the same drawing in a
// good view, in turns ("x_floor" is broken against good): its curves pass
// the view millions of pixels wide and must not cost more than the good view.
void BM_RedrawBrokenView(benchmark::State& state) {
  FillStore(TheScene());
  frmDraw canvas;
  ShowOn(canvas);
  // A side of 10^-n units about a point of the drawing.
  const float side = float(std::pow(10.0, -double(state.range(0))));
  bench::AgainstFloor(
      state,
      [&] {
        Cad::SetView(0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel);
        Cad::RedrawAll();
      },
      [&] {
        Cad::SetView(1, 1, 1 + side, 1 + side);
        Cad::RedrawAll();
        benchmark::DoNotOptimize(canvas.surface().Image().constBits());
      });
  Cad::ResetOutputTargets();
  DrawForm = nullptr;
}
BENCHMARK(BM_RedrawBrokenView)->Arg(0)->Arg(3)->Arg(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first redraw after a start, each side in a process of its own: the
// floor's strings and figures, and the editor's whole redraw of the store.
struct FirstRedraw {
  QImage image{kWidth, kHeight, QImage::Format_RGB32};
  std::unique_ptr<frmDraw> canvas;
};
FirstRedraw& First() {
  static FirstRedraw f;
  return f;
}
const bench::NameFirstAction kFirstBare(
    "bare", [] { SetPalette(), TheScene(); }, [] { DrawBare(TheScene(), First().image, true, true); });
const bench::NameFirstAction kFirstRedraw(
    "redraw",
    [] {
      SetPalette();
      FillStore(TheScene());
      First().canvas = std::make_unique<frmDraw>();
      ShowOn(*First().canvas);
    },
    [] {
      Cad::RedrawAll();
      benchmark::DoNotOptimize(First().canvas->surface().Image().constBits());
    });

void BM_FirstRedrawAll(benchmark::State& state) { bench::FirstAgainstFloor(state, "bare", "redraw"); }
BENCHMARK(BM_FirstRedrawAll)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The texts alone, first written in a fresh process: the strings by the
// painter, and the records through the text output.
std::unique_ptr<platform::Surface>& FirstSurface() {
  static std::unique_ptr<platform::Surface> s;
  return s;
}
const bench::NameFirstAction kFirstBareTexts(
    "bare_texts", [] { SetPalette(), TheScene(); }, [] { DrawBare(TheScene(), First().image, false, true); });
const bench::NameFirstAction kFirstTexts(
    "texts",
    [] {
      SetPalette();
      TheScene();
      FirstSurface() = std::make_unique<platform::Surface>(kWidth, kHeight);
      UseCanvas(*FirstSurface());
    },
    [] {
      FirstSurface()->Cls();
      for (const TextRecord& t : TheScene().texts) Cad::OutText(t, 0xFFFFFF, 1);
      benchmark::DoNotOptimize(FirstSurface()->Screen().constBits());
    });

void BM_FirstTexts(benchmark::State& state) { bench::FirstAgainstFloor(state, "bare_texts", "texts"); }
BENCHMARK(BM_FirstTexts)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tessaly
