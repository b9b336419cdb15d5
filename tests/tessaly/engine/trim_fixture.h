// Trim and extend on an open drawing: boundaries marked "3", picks handed
// over the way the canvas does (before the pick offset), and the store read
// back as figures for comparing with a table's expected results.
#pragma once

#include <cmath>
#include <ostream>
#include <vector>

#include "open_drawing_fixture.h"
#include "tessaly/engine/trim.h"

namespace Tessaly {
// An entity as the tables write it: a line or open chain as its points, any
// other kind as its six values.
struct Figure {
  i16 kind = 0;
  std::vector<float> values;
};
inline std::ostream& operator<<(std::ostream& os, const Figure& f) {
  os << "kind " << f.kind << ":";
  for (float v : f.values) os << " " << v;
  return os;
}

constexpr i16 kLine = EntityKind::Line, kChain = EntityKind::PolylineSegment, kArc3P = EntityKind::Arc3P,
              kCentreArc = EntityKind::CenterArc, kCircle = EntityKind::Circle;

struct Shape {
  i16 kind;
  std::vector<float> g;  // geometry as stored, zero-filled to six
};

class TrimTest : public OpenDrawingTest {
 protected:
  void SetUp() override {
    OpenDrawingTest::SetUp();
    // 200 x 100 world units on 800 x 400 pixels: 4 pixels a unit.
    Cad::SetView(-50, -50, 150, 50);
    Cad::RedrawAll();
  }
  // An empty drawing again for the next row of a table.
  void Reset() {
    Cad::EntityCount = 0;
    Cad::Ui().SetSelectionCount(0);
    Cad::RedrawAll();
  }
  static int Add(const Shape& s) {
    std::vector<float> g = s.g;
    g.resize(6, 0.0f);
    return AddTestEntity(s.kind, g[0], g[1], g[2], g[3], g[4], g[5]);
  }
  // A boundary, marked as the canvas marks it while trim or extend runs.
  int Boundary(const Shape& s) {
    const int i = Add(s);
    Cad::EntityFlags[i] = "3";
    Cad::Ui().SetSelectionCount(Cad::Ui().SelectionCount() + 1);
    return i;
  }
  // A polyline chain through the points, from ordinal 1; closed on request.
  static int AddChain(const std::vector<float>& xy, bool closed = false) {
    int first = 0;
    const std::size_t n = xy.size() / 2;
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const bool last = j + 2 == n;
      const int i = AddTestEntity(EntityKind::PolylineSegment, xy[2 * j], xy[2 * j + 1], xy[2 * j + 2], xy[2 * j + 3],
                                  float(j + 1), closed && last ? 1.0f : 0.0f);
      if (j == 0) first = i;
    }
    return first;
  }
  void Trim(int index, float px, float py) {
    Cad::TrimEntity(static_cast<i16>(index), px - Cad::View.PickOffset, py + Cad::View.PickOffset);
  }
  void Extend(int index, int ordinal, float px, float py) {
    Cad::ExtendEntity(static_cast<i16>(index), static_cast<i16>(ordinal), px - Cad::View.PickOffset,
                      py + Cad::View.PickOffset);
  }

  // The entities that are not boundaries, in store order; a chain as one figure.
  static std::vector<Figure> Figures() {
    std::vector<Figure> out;
    for (int i = 1; i <= Cad::EntityCount; ++i) {
      if (Cad::EntityFlags[i] == "3") continue;
      const EntityGeometry& g = Cad::EntityGeom[i];
      Figure f{Cad::Entities[i].Kind, {}};
      if (f.kind == EntityKind::Line) {
        f.values = {g.X1, g.Y1, g.X2, g.Y2};
      } else if (f.kind == EntityKind::PolylineSegment) {
        f.values = {g.X1, g.Y1, g.X2, g.Y2};
        while (i + 1 <= Cad::EntityCount && Cad::Entities[i + 1].Kind == EntityKind::PolylineSegment &&
               Cad::EntityGeom[i + 1].X3 == Cad::EntityGeom[i].X3 + 1) {
          ++i;
          f.values.push_back(Cad::EntityGeom[i].X2);
          f.values.push_back(Cad::EntityGeom[i].Y2);
        }
      } else {
        f.values = {g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3};
      }
      out.push_back(f);
    }
    return out;
  }
  static void ExpectFigures(const std::vector<Figure>& expected, float tol = 2e-3f) {
    const std::vector<Figure> got = Figures();
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].kind, expected[k].kind) << "figure " << k << ": " << got[k];
      ASSERT_EQ(got[k].values.size(), expected[k].values.size()) << "figure " << k << ": " << got[k];
      for (std::size_t v = 0; v < got[k].values.size(); ++v)
        EXPECT_NEAR(got[k].values[v], expected[k].values[v], tol) << "figure " << k << ": " << got[k];
    }
  }
  std::uint32_t At(float x, float y) { return surface().Point(x, y); }
};

inline float Deg(float d) { return static_cast<float>(d * 3.14159265358979 / 180); }
inline float CosD(float d) { return static_cast<float>(std::cos(Deg(d))); }
inline float SinD(float d) { return static_cast<float>(std::sin(Deg(d))); }
}  // namespace Tessaly
