// The redraw bench's drawing: 20000 mixed figures and 2000 texts of their
// own (station names and numbers, most level, some along turned alignments)
// over a 1920 x 1080 view, as the store holds it and as the painter draws it.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/geometry.h"

namespace Tessaly {
namespace redraw_scene {

// Builds one fixed random drawing in two forms, as figures and text records in world units and as
// the pixel shapes and strings a bare painter draws, so that two ways of drawing can be timed on
// the same figures. TheScene makes each figure, turns it into its pixel form with ToBare and keeps
// the result for the life of the process. It copies colours out of Cad::Palette on its first call,
// so SetPalette must run before that call for its colours to count. FillStore empties the global
// Cad store and copies a scene into it.
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFigures = 20000, kTexts = 2000;
constexpr float kUnitsPerPixel = 10;  // world millimetres per pixel
constexpr double kPi = 3.14159265358979;

enum class Kind { Line, Band, Circle, Arc3P, CentreArc, Ellipse, TurnedEllipse, Chain };
// TheScene casts i % kKinds to Kind, so this must match the number of enumerators; 20000 figures
// then give 2500 of each kind.
constexpr int kKinds = 8;

struct Figure {
  Kind kind;
  // x3 and y3 depend on the kind: x3 is a band's width, a radius, an ellipse's half axis, or a
  // sideways shift of an arc's middle point or a chain's corner; y3 is a turn, or the factor
  // behind a centre arc's angles.
  float x1, y1, x2, y2, x3, y3;
  // Red sits in the low byte and blue in the third, so 0x0000FF is red.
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
  // bare[i] is figures[i] in pixels and strings[i] is the string of texts[i]; the painter pairs
  // the last two by index, so they must grow together.
  std::vector<Figure> figures;
  std::vector<BareFigure> bare;
  std::vector<TextRecord> texts;
  std::vector<QString> strings;  // each text's string, for the floor
};

// The words of a site plan: stations with their pluses, points of the
// alignment, structures with their sizes, bench marks and widths.
inline std::string StationText(int i) {
  // For i = 9, n is "1" and 9 % 7 picks case 2, which gives "IP.1 R=159.000".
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

// Rounds to the nearest pixel; floor keeps this even left of the canvas, where a cast would round
// towards zero. x = 1234 gives floor(123.9) = 123.
inline double Px(double x) { return std::floor(x / kUnitsPerPixel + 0.5); }
// World y grows upwards and pixel y downwards, hence the subtraction: y = 1234 gives floor(957.1)
// = 957.
inline double Py(double y) { return std::floor(kHeight - y / kUnitsPerPixel + 0.5); }
inline QPointF P(double x, double y) { return QPointF(Px(x), Py(y)); }

inline BareFigure ToBare(const Figure& f) {
  BareFigure b{f.kind, QColor(int(f.color & 0xFF), int((f.color >> 8) & 0xFF), int((f.color >> 16) & 0xFF)), {}, {}};
  auto box = [](double cx, double cy, double rx, double ry) {
    // Only the centre is rounded, the radii keep their fractions. Centre (1000, 1000) with radius
    // 500 gives left 50, top 930 and sides of 100.
    return QRectF(Px(cx) - rx / kUnitsPerPixel, Py(cy) - ry / kUnitsPerPixel, 2 * rx / kUnitsPerPixel,
                  2 * ry / kUnitsPerPixel);
  };
  switch (f.kind) {
    case Kind::Line: b.points = {P(f.x1, f.y1), P(f.x2, f.y2)}; break;
    case Kind::Band: {
      // (nx, ny) is the unit normal to the left of the direction. From (0, 0) to (100, 0) with x3
      // = 20 it is (0, 1), so the far side runs at y = 20. The length must not be zero; TheScene
      // draws at least 50.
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
      // The sweep must be positive, so an end angle not beyond the start gets a full turn: a1 = 3
      // and a2 = 1 give 4.28 radians, about 245 degrees. Qt also counts arc angles
      // counter-clockwise, so the flipped y needs no change of sign.
      b.sweepDeg = (a2 > a1 ? a2 - a1 : a2 - a1 + 2 * kPi) * 180 / kPi;
      break;
    }
    case Kind::CentreArc:
      b.box = box(f.x1, f.y1, f.x3, f.x3);
      b.startDeg = f.y3 * 30;
      // The arc ends at y3 * 50 degrees, and 50 - 30 leaves this sweep.
      b.sweepDeg = f.y3 * 20;
      break;
    case Kind::Ellipse: b.box = box(f.x1, f.y1, f.x3, f.x3 / 2); break;
    case Kind::TurnedEllipse: {
      // drawEllipse takes only an upright box, so a turned ellipse becomes a ring of 32 points,
      // with the first one repeated to close the polyline.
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

inline const Scene& TheScene() {
  static const Scene scene = [] {
    Scene s;
    // The fixed seed repeats the drawing in each process. All values come from this one engine in
    // turn, so an added or moved draw changes everything after it, the texts included.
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
      // About a fifth of the texts are turned; the 12 in the index is the length of alignments.
      r.Angle = pick(rng) < 80 ? 0 : alignments[i % 12];
      r.FontName = "ＭＳ ゴシック/";
      r.Align = "10";
      const std::string text = StationText(i);
      // size() counts bytes, not characters: "No.1 +7.7" has 9 and gives 756.
      r.Width = 150 * 0.56f * float(text.size());
      // The suffix goes into the record only; the painter draws strings[i] as it stands and would
      // show it.
      r.Text = text + "null";
      s.texts.push_back(r);
      s.strings.push_back(QString::fromStdString(text));
    }
    return s;
  }();
  return scene;
}

inline void SetPalette() {
  Cad::Palette.Colors = {0,        0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0,
                         0x8000C0, 0x4080C0, 0x0080FF, 0x80C080, 0xFF8000, 0xFF4080, 0xC0C0C0, 0x808080};
}

// The store filled from the scene: a record per figure, the chains as three
// stored segments with the closing mark.
inline void FillStore(const Scene& scene) {
  Cad::ResetStore();
  int n = 0;
  // Rows start at 1. The colour argument goes unused: a row stores a palette index from 1 to 16
  // taken from its number, so row 15 gets 16 and row 16 gets 1.
  auto add = [&](i16 kind, std::uint32_t, EntityGeometry g) {
    ++n;
    Cad::Entities[n].Kind = kind;
    Cad::Entities[n].LayerNo = 1;
    Cad::Entities[n].Color = static_cast<i16>(1 + n % 16);
    Cad::Entities[n].LineWidth = 1;
    Cad::EntityGeom[n] = g;
  };
  for (const Figure& f : scene.figures) {
    // Stops while a figure of up to four rows still fits, so a chain is never cut short. Without a
    // stop the scene takes 25000 rows, which the i16 count can hold.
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
        // X3 numbers the segments within the chain and Y3 = 1 marks the last; the side back to the
        // start has no row.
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

}  // namespace redraw_scene
}  // namespace Tessaly
