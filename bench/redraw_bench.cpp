// The redraw of a full canvas: 20000 mixed figures and 2000 rotated texts on
// a 1920 x 1080 image, through the output primitives and, as the floor, the
// same figures with bare QPainter calls on the same kind of image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <random>
#include <vector>

#include "cad_state.h"
#include "cad_store.h"
#include "output_primitives.h"
#include "output_targets.h"
#include "surface.h"
#include "text_output.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFigures = 20000, kTexts = 2000;
constexpr float kUnitsPerPixel = 10;  // world millimetres per pixel
constexpr double kPi = 3.14159265358979;

struct Figure {
  int kind;  // 0 line, 1 band, 2 circle, 3 three-point arc, 4 centre arc, 5 ellipse, 6 polyline chain
  float x1, y1, x2, y2, x3, y3;
  std::uint32_t color;
};

struct Scene {
  std::vector<Figure> figures;
  std::vector<TextRecord> texts;
};

const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> x(0, kWidth * kUnitsPerPixel), y(0, kHeight * kUnitsPerPixel);
    std::uniform_real_distribution<float> len(50, 2500), turn(0, 6.2831853f);
    std::uniform_int_distribution<int> colour(1, 16);
    for (int i = 0; i < kFigures; ++i) {
      Figure f{};
      f.kind = i % 7;
      f.x1 = x(rng);
      f.y1 = y(rng);
      const float l = len(rng), a = turn(rng);
      f.x2 = f.x1 + l * std::cos(a);
      f.y2 = f.y1 + l * std::sin(a);
      f.x3 = len(rng) / 3;
      f.y3 = turn(rng);
      f.color = Cad::Colors[std::size_t(colour(rng))];
      s.figures.push_back(f);
    }
    for (int i = 0; i < kTexts; ++i) {
      TextRecord r;
      r.LayerNo = 1;
      r.X = x(rng);
      r.Y = y(rng);
      r.Size = r.Height = 150;
      r.Width = 150 * 0.56f * 12;
      r.Angle = static_cast<i16>(i * 37 % 360);
      r.FontName = "ＭＳ ゴシック/";
      r.Align = "10";
      r.Text = "測点No.12 +35.0null";
      s.texts.push_back(r);
    }
    return s;
  }();
  return scene;
}

void SetPalette() {
  Cad::Colors = {0,        0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0,
                 0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
}

// What a run draws: everything, the figures alone or the texts alone.
enum Part { kAll = 0, kFiguresOnly = 1, kTextsOnly = 2 };
bool Figures(const benchmark::State& state) { return state.range(0) != kTextsOnly; }
bool Texts(const benchmark::State& state) { return state.range(0) != kFiguresOnly; }
void Label(benchmark::State& state) {
  state.SetLabel(state.range(0) == kAll ? "all" : state.range(0) == kFiguresOnly ? "figures" : "texts");
}

void DrawThroughPrimitives(const Scene& scene, bool figures, bool texts) {
  if (figures)
  for (const Figure& f : scene.figures) {
    switch (f.kind) {
      case 0: Cad::OutLine(f.x1, f.y1, f.x2, f.y2, f.color, 1); break;
      case 1: Cad::OutBand(f.x1, f.y1, f.x2, f.y2, f.x3, f.color, 1); break;
      case 2: Cad::OutCircle(f.x1, f.y1, f.x3, f.color, 1); break;
      case 3: Cad::OutArc3P(f.x1, f.y1, (f.x1 + f.x2) / 2 + f.x3, (f.y1 + f.y2) / 2, f.x2, f.y2, f.color, 1); break;
      case 4: Cad::OutArc(f.x1, f.y1, f.x3, f.y3 * 30, f.y3 * 50, f.color, 1); break;
      case 5: Cad::OutEllipse(f.x1, f.y1, f.x3, 0.5f, int(f.y3 * 10) % 2 ? 0 : f.y3, f.color, 1); break;  // half turned
      default:  // a chain of four segments, closed
        Cad::OutLine(f.x1, f.y1, f.x2, f.y1, f.color, 1);
        Cad::OutLine(f.x2, f.y1, f.x2, f.y2, f.color, 1);
        Cad::OutLine(f.x2, f.y2, f.x1 + f.x3, f.y2, f.color, 1);
        Cad::OutLine(f.x1 + f.x3, f.y2, f.x1, f.y1, f.color, 1);
        break;
    }
  }
  if (texts)
    for (const TextRecord& t : scene.texts) Cad::OutText(t, 0xFFFFFF, 1);
}

void BM_PrimitivesOnSurface(benchmark::State& state) {
  Cad::ResetStore();
  SetPalette();
  const Scene& scene = TheScene();
  platform::Surface canvas(kWidth, kHeight);
  canvas.Scale(0, kHeight * kUnitsPerPixel, kWidth * kUnitsPerPixel, 0);
  canvas.BackColor = 0;
  Cad::SetTargetSurface(1, &canvas);
  Cad::UnitsPerPixel = kUnitsPerPixel;
  for (auto _ : state) {
    canvas.Cls();
    DrawThroughPrimitives(scene, Figures(state), Texts(state));
    benchmark::DoNotOptimize(canvas.Screen().constBits());
  }
  Cad::ResetOutputTargets();
  Label(state);
}
BENCHMARK(BM_PrimitivesOnSurface)->Arg(kAll)->Arg(kFiguresOnly)->Arg(kTextsOnly)->Unit(benchmark::kMillisecond);

// The same geometry in pixels with one painter and no output layer: the floor.
void BM_BareQPainter(benchmark::State& state) {
  SetPalette();
  const Scene& scene = TheScene();
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  auto px = [](float x) { return std::floor(x / kUnitsPerPixel + 0.5); };
  auto py = [](float y) { return std::floor(kHeight - y / kUnitsPerPixel + 0.5); };
  QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
  font.setPixelSize(17);
  font.setStyleStrategy(QFont::NoAntialias);
  const QString text = QStringLiteral("測点No.12 +35.0");
  for (auto _ : state) {
    image.fill(Qt::black);
    QPainter p(&image);
    QPen pen;
    pen.setCosmetic(true);
    pen.setWidth(0);
    for (const Figure& f : scene.figures) {
      if (!Figures(state)) break;
      pen.setColor(QColor(f.color & 0xFF, (f.color >> 8) & 0xFF, (f.color >> 16) & 0xFF));
      p.setPen(pen);
      const QPointF a(px(f.x1), py(f.y1)), b(px(f.x2), py(f.y2));
      const double r = f.x3 / kUnitsPerPixel;
      switch (f.kind) {
        case 0: p.drawLine(a, b); break;
        case 1: {
          const QPointF n(-(b.y() - a.y()), b.x() - a.x());
          const double k = r / std::hypot(n.x(), n.y());
          const QPointF q[5] = {a, b, b + n * k, a + n * k, a};
          p.drawPolyline(q, 5);
          break;
        }
        case 2: p.drawEllipse(a, r, r); break;
        case 3:
        case 4: p.drawArc(QRectF(a.x() - r, a.y() - r, 2 * r, 2 * r), int(f.y3 * 30 * 16), int(f.y3 * 20 * 16)); break;
        case 5: p.drawEllipse(a, r, r / 2); break;
        default: {
          const QPointF q[5] = {a, QPointF(b.x(), a.y()), b, QPointF(a.x() + r, b.y()), a};
          p.drawPolyline(q, 5);
          break;
        }
      }
    }
    p.setFont(font);
    p.setPen(Qt::white);
    for (const TextRecord& t : scene.texts) {
      if (!Texts(state)) break;
      p.save();
      p.translate(px(t.X), py(t.Y));
      p.rotate(-t.Angle);
      p.drawText(QPointF(0, 15), text);
      p.restore();
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  Label(state);
}
BENCHMARK(BM_BareQPainter)->Arg(kAll)->Arg(kFiguresOnly)->Arg(kTextsOnly)->Unit(benchmark::kMillisecond);

// The full canvas redraw (Cad::RedrawAll over a store of 20000 entities and
// 2000 texts on the drawing window) goes here once it can run without the
// window: fill Cad::Entities / Cad::Texts from TheScene() and time RedrawAll.

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
