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

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFigures = 20000, kTexts = 2000;
constexpr float kUnitsPerPixel = 10;  // world millimetres per pixel
constexpr double kPi = 3.14159265358979;

enum class Kind { Line, Band, Circle, Arc3P, CentreArc, Ellipse, TurnedEllipse, Chain };
constexpr int kKinds = 8;

struct Figure {
  Kind kind;
  float x1, y1, x2, y2, x3, y3;
  std::uint32_t color;
};

// A figure as the painter draws it, in pixels.
struct BareFigure {
  Kind kind;
  QColor color;
  std::vector<QPointF> points;  // lines, bands, chains, turned ellipses
  QRectF box;                   // circles, ellipses, arcs
  double startDeg = 0, sweepDeg = 0;
};

struct Scene {
  std::vector<Figure> figures;
  std::vector<BareFigure> bare;
  std::vector<TextRecord> texts;
  std::vector<QString> strings;  // each text's string, for the floor
};

// The words of a site plan: stations with their pluses, points of the
// alignment, structures with their sizes, bench marks and widths.
std::string StationText(int i) {
  const std::string n = std::to_string(i / 7), plus = std::to_string(i % 20) + "." + std::to_string(i % 10);
  switch (i % 7) {
    case 0: return "No." + n + " +" + plus;
    case 1: return "測点No." + n;
    case 2: return "IP." + n + " R=" + std::to_string(150 + i % 450) + ".000";
    case 3: return "側溝 U-300 L=" + plus + "m";
    case 4: return "KBM-" + n + " H=" + std::to_string(10 + i % 40) + "." + std::to_string(100 + i % 900);
    case 5: return "擁壁工 H=" + std::to_string(1 + i % 5) + "." + std::to_string(i % 10) + "m";
    default: return "幅員 W=" + std::to_string(3 + i % 9) + "." + std::to_string(i % 100) + " (No." + n + ")";
  }
}

double Px(double x) { return std::floor(x / kUnitsPerPixel + 0.5); }
double Py(double y) { return std::floor(kHeight - y / kUnitsPerPixel + 0.5); }
QPointF P(double x, double y) { return QPointF(Px(x), Py(y)); }

BareFigure ToBare(const Figure& f) {
  BareFigure b{f.kind, QColor(int(f.color & 0xFF), int((f.color >> 8) & 0xFF), int((f.color >> 16) & 0xFF)), {}, {}};
  auto box = [](double cx, double cy, double rx, double ry) {
    return QRectF(Px(cx) - rx / kUnitsPerPixel, Py(cy) - ry / kUnitsPerPixel, 2 * rx / kUnitsPerPixel,
                  2 * ry / kUnitsPerPixel);
  };
  switch (f.kind) {
    case Kind::Line: b.points = {P(f.x1, f.y1), P(f.x2, f.y2)}; break;
    case Kind::Band: {
      const double l = std::hypot(f.x2 - f.x1, f.y2 - f.y1), nx = -(f.y2 - f.y1) / l, ny = (f.x2 - f.x1) / l;
      b.points = {P(f.x1, f.y1), P(f.x2, f.y2), P(f.x2 + f.x3 * nx, f.y2 + f.x3 * ny),
                  P(f.x1 + f.x3 * nx, f.y1 + f.x3 * ny), P(f.x1, f.y1)};
      break;
    }
    case Kind::Circle: b.box = box(f.x1, f.y1, f.x3, f.x3); break;
    case Kind::Arc3P: {
      float cx, cy, r, a1, a2;
      Cad::CircleFrom3Points(f.x1, f.y1, (f.x1 + f.x2) / 2 + f.x3, (f.y1 + f.y2) / 2, f.x2, f.y2, cx, cy, r, a1, a2);
      b.box = box(cx, cy, r, r);
      b.startDeg = a1 * 180 / kPi;
      b.sweepDeg = (a2 > a1 ? a2 - a1 : a2 - a1 + 2 * kPi) * 180 / kPi;
      break;
    }
    case Kind::CentreArc:
      b.box = box(f.x1, f.y1, f.x3, f.x3);
      b.startDeg = f.y3 * 30;
      b.sweepDeg = f.y3 * 20;
      break;
    case Kind::Ellipse: b.box = box(f.x1, f.y1, f.x3, f.x3 / 2); break;
    case Kind::TurnedEllipse: {
      std::array<EntityGeometry, 32> ring;
      Cad::EllipsePolygon(f.x1, f.y1, f.x3, 0.5f, f.y3, 32, ring);
      for (const EntityGeometry& c : ring) b.points.push_back(P(c.X1, c.Y1));
      b.points.push_back(b.points.front());
      break;
    }
    case Kind::Chain:
      b.points = {P(f.x1, f.y1), P(f.x2, f.y1), P(f.x2, f.y2), P(f.x1 + f.x3, f.y2), P(f.x1, f.y1)};
      break;
  }
  return b;
}

const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> x(0, kWidth * kUnitsPerPixel), y(0, kHeight * kUnitsPerPixel);
    std::uniform_real_distribution<float> len(50, 2500), turn(0.1f, 6.2f);
    std::uniform_int_distribution<int> colour(1, 16);
    for (int i = 0; i < kFigures; ++i) {
      Figure f{};
      f.kind = static_cast<Kind>(i % kKinds);
      f.x1 = x(rng);
      f.y1 = y(rng);
      const float l = len(rng), a = turn(rng);
      f.x2 = f.x1 + l * std::cos(a);
      f.y2 = f.y1 + l * std::sin(a);
      f.x3 = len(rng) / 3;
      f.y3 = turn(rng);
      f.color = Cad::Palette.Colors[std::size_t(colour(rng))];
      s.figures.push_back(f);
      s.bare.push_back(ToBare(f));
    }
    // Most texts level; the rest along a dozen alignments and upright.
    const i16 alignments[] = {90, 270, 12, 27, 41, 63, 118, 152, 205, 238, 311, 346};
    std::uniform_int_distribution<int> pick(0, 99);
    for (int i = 0; i < kTexts; ++i) {
      TextRecord r;
      r.LayerNo = 1;
      r.X = x(rng);
      r.Y = y(rng);
      r.Size = r.Height = 150;
      r.Angle = pick(rng) < 80 ? 0 : alignments[i % 12];
      r.FontName = "ＭＳ ゴシック/";
      r.Align = "10";
      const std::string text = StationText(i);
      r.Width = 150 * 0.56f * float(text.size());
      r.Text = text + "null";
      s.texts.push_back(r);
      s.strings.push_back(QString::fromStdString(text));
    }
    return s;
  }();
  return scene;
}

void SetPalette() {
  Cad::Palette.Colors = {0,        0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0,
                         0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
}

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

// The store filled from the scene: a record per figure, the chains as three
// stored segments with the closing mark.
void FillStore(const Scene& scene) {
  Cad::ResetStore();
  int n = 0;
  auto add = [&](i16 kind, std::uint32_t, EntityGeometry g) {
    ++n;
    Cad::Entities[n].Kind = kind;
    Cad::Entities[n].LayerNo = 1;
    Cad::Entities[n].Color = static_cast<i16>(1 + n % 16);
    Cad::Entities[n].LineWidth = 1;
    Cad::EntityGeom[n] = g;
  };
  for (const Figure& f : scene.figures) {
    if (n + 4 > Cad::MaxEntitySlots) break;
    switch (f.kind) {
      case Kind::Line: add(1, f.color, {f.x1, f.y1, f.x2, f.y2, 0, 0}); break;
      case Kind::Band: add(2, f.color, {f.x1, f.y1, f.x2, f.y2, f.x3, 0}); break;
      case Kind::Circle: add(4, f.color, {f.x1, f.y1, f.x3, 0, 0, 0}); break;
      case Kind::Arc3P: add(5, f.color, {f.x1, f.y1, (f.x1 + f.x2) / 2 + f.x3, (f.y1 + f.y2) / 2, f.x2, f.y2}); break;
      case Kind::CentreArc: add(10, f.color, {f.x1, f.y1, f.x3, 0, f.y3 * 30, f.y3 * 50}); break;
      case Kind::Ellipse: add(6, f.color, {f.x1, f.y1, f.x3, 0.5f, 0, 0}); break;
      case Kind::TurnedEllipse: add(6, f.color, {f.x1, f.y1, f.x3, 0.5f, f.y3, 0}); break;
      case Kind::Chain:
        add(3, f.color, {f.x1, f.y1, f.x2, f.y1, 1, 0});
        add(3, f.color, {f.x2, f.y1, f.x2, f.y2, 2, 0});
        add(3, f.color, {f.x2, f.y2, f.x1 + f.x3, f.y2, 3, 1});
        break;
    }
  }
  Cad::EntityCount = static_cast<i16>(n);
  int t = 0;
  for (const TextRecord& r : scene.texts) Cad::Texts[++t] = r;
  Cad::TextCount = static_cast<i16>(t);
}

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
