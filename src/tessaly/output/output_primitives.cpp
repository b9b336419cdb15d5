/*
 * Draws lines, bands, circles, arcs and ellipses by branching on the target: calls on the metafile
 * control, DXF records, or drawing calls on a platform surface. Derived geometry, such as a band's
 * corners or an arc's centre, is worked out before the branch, so the devices share it. The DXF
 * branches do not use the colour argument, and a band goes no further there than the polyline work
 * file. A target that has neither a branch nor a surface draws nothing. The colour functions at
 * the end turn a colour index into the RGB value for a target.
 */
#include "tessaly/output/output_primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "tessaly/store/cad_state.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "tessaly/store/geometry.h"
#include "tessaly/output/metafile_calls.h"
#include "common/plane_constants.h"
#include "platform/surface.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

namespace DispId = metafile::DispId;

// The picture devices the figure primitives draw on with the platform's drawing calls.
platform::Surface* FigureSurface(i16 target) {
  // The test relies on the numeric order of the target constants: a new target numbered up to
  // Sketch would be taken for one with a surface. Null makes the primitives skip the figure.
  return target == OutputTarget::Printer || target <= OutputTarget::Sketch ? TargetSurface(target) : nullptr;
}

// One vertex list reused by every closed figure on a surface.
std::vector<std::pair<double, double>>& Vertices() {
  // The list keeps its capacity between figures. Each call empties it, so a figure must be drawn
  // before the next one asks for the list.
  static std::vector<std::pair<double, double>> v;
  v.clear();
  return v;
}

// The control takes the circle's bounding box and the two end points instead of angles. Centre
// (10, 10), radius 5 and angles 0 to pi/2 give the box (5, 5) to (15, 15), the start (15, 10) and
// the end (10, 15).
void MetafileArc(float cx, float cy, float r, float a1, float a2) {
  const float sx = cx + static_cast<float>(r * std::cos(double(a1)));
  const float sy = cy + static_cast<float>(r * std::sin(double(a1)));
  const float ex = cx + static_cast<float>(r * std::cos(double(a2)));
  const float ey = cy + static_cast<float>(r * std::sin(double(a2)));
  metafile::Call(DispId::DrawArc, {cx - r, cy - r, cx + r, cy + r, sx, sy, ex, ey});
}

float ToDegrees(float radians) { return static_cast<float>(std::fabs(radians * 180 / plane::Pi)); }

}  // namespace

void OutLine(float x1, float y1, float x2, float y2, std::uint32_t color, i16 target) {
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(PaperColor(color));
    metafile::Call(DispId::DrawLine, {x1, y1, x2, y2});
  } else if (target == OutputTarget::Dxf) {
    CNV::WriteLine(x1, y1, x2, y2);
  } else if (platform::Surface* s = FigureSurface(target)) {
    // The printer gets the same white-to-black rule as the metafile; the other surfaces take the
    // colour as given.
    s->Line(x1, y1, x2, y2, target == OutputTarget::Printer ? PaperColor(color) : color);
  }
}

void OutBand(float x1, float y1, float x2, float y2, float w, std::uint32_t color, i16 target) {
  const float len = static_cast<float>(std::sqrt(double(x1 - x2) * (x1 - x2) + double(y1 - y2) * (y1 - y2)));
  // Negated so that a length that is not a number also returns here, ahead of the division. The
  // DXF export's WriteRectangle repeats this limit to know whether a work file was written, so
  // both must change together.
  if (!(len > 0.01f)) return;
  // The unit left normal of the base line. For (0, 0) to (4, 0) and w = 2 it is (0, 1), which puts
  // the far corners at (4, 2) and (0, 2).
  const float nx = -(y2 - y1) / len, ny = (x2 - x1) / len;
  const float x3 = x2 + w * nx, y3 = y2 + w * ny;
  const float x4 = x1 + w * nx, y4 = y1 + w * ny;
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(color);
    metafile::Call(DispId::DrawLine, {x1, y1, x2, y2});
    metafile::Call(DispId::DrawLineTo, {x3, y3});
    metafile::Call(DispId::DrawLineTo, {x4, y4});
    metafile::Call(DispId::DrawLineTo, {x1, y1});
  } else if (target == OutputTarget::Dxf) {
    const std::array<CNV::PolyVertex, 4> corners{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
    // This only fills the work file; the caller has to follow with WritePolylineRun to get the
    // POLYLINE into the export.
    CNV::WritePolylineWork(corners, true);
  } else if (platform::Surface* s = FigureSurface(target)) {
    // One closed figure, so that the XOR pen turns no corner pixel back.
    auto& v = Vertices();
    v.emplace_back(x1, y1);
    v.emplace_back(x2, y2);
    v.emplace_back(x3, y3);
    v.emplace_back(x4, y4);
    s->Polyline(v, color, true);
  }
}

void OutCircle(float x, float y, float r, std::uint32_t color, i16 target) {
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(color);
    metafile::Call(DispId::DrawCircle, {x, y, r});
  } else if (target == OutputTarget::Dxf) {
    CNV::WriteCircle(x, y, r);
  } else if (platform::Surface* s = FigureSurface(target)) {
    s->Circle(x, y, r, color);
  }
}

void OutArc3P(float x1, float y1, float x2, float y2, float x3, float y3, std::uint32_t color, i16 target) {
  float cx, cy, r, a1, a2;
  // The centre, radius and angles are uninitialised until this succeeds, so nothing may read them
  // before it.
  if (!CircleFrom3Points(x1, y1, x2, y2, x3, y3, cx, cy, r, a1, a2)) return;
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(color);
    MetafileArc(cx, cy, r, a1, a2);
  } else if (target == OutputTarget::Dxf) {
    CNV::WriteArc(cx, cy, r, ToDegrees(a1), ToDegrees(a2));
  } else if (platform::Surface* s = FigureSurface(target)) {
    s->Circle(cx, cy, r, color, a1, a2, 1, true);
  }
}

void OutArc(float x, float y, float r, float startDeg, float endDeg, std::uint32_t color, i16 target) {
  const float a1 = static_cast<float>(plane::Pi / 180 * startDeg);
  const float a2 = static_cast<float>(plane::Pi / 180 * endDeg);
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(color);
    MetafileArc(x, y, r, a1, a2);
  } else if (target == OutputTarget::Dxf) {
    // WriteArc takes degrees, so the given angles go through unconverted; the radians above serve
    // the other devices.
    CNV::WriteArc(x, y, r, startDeg, endDeg);
  } else if (platform::Surface* s = FigureSurface(target)) {
    s->Circle(x, y, r, color, a1, a2, 1, true);
  }
}

void OutEllipse(float x, float y, float r, float aspect, float rotation, std::uint32_t color, i16 target) {
  if (rotation == 0) {
    if (target == OutputTarget::Metafile) {
      metafile::ForeColor(color);
      // The radius is the longer semi-axis either way. Radius 10 with aspect 2 is 5 across and 10
      // up from the centre; with aspect 0.5 it is 10 across and 5 up.
      if (aspect > 1)
        metafile::Call(DispId::DrawEllipse, {x - r / aspect, y - r, x + r / aspect, y + r});
      else
        metafile::Call(DispId::DrawEllipse, {x - r, y - r * aspect, x + r, y + r * aspect});
    } else if (target == OutputTarget::Dxf) {
      CNV::WriteEllipse(x, y, r, aspect, 0);
    } else if (platform::Surface* s = FigureSurface(target)) {
      s->Circle(x, y, r, color, 0, 0, aspect);
    }
    return;
  }
  // Takes off a single turn, so 7 radians become about 0.717; negative rotations stay as they are.
  if (rotation > plane::TwoPiSingle) rotation = static_cast<float>(rotation - plane::TwoPi);
  if (target == OutputTarget::Dxf) {
    CNV::WriteEllipse(x, y, r, aspect, rotation);
    return;
  }
  platform::Surface* s = FigureSurface(target);
  // The metafile has no surface and is let through; past its branch below, s is therefore not
  // null.
  if (!s && target != OutputTarget::Metafile) return;
  // The 32 chords of the parameters -s, 0, s, ..., 30s, the ring closed on its first vertex.
  constexpr i16 kChords = 32;
  std::array<EntityGeometry, kChords> ring;
  EllipsePolygon(x, y, r, aspect, rotation, kChords, ring);
  if (target == OutputTarget::Metafile) {
    metafile::ForeColor(color);
    metafile::Call(DispId::DrawPixel, {ring[0].X1, ring[0].Y1});
    metafile::Call(DispId::DrawMoveTo, {ring[0].X1, ring[0].Y1});
    for (const EntityGeometry& chord : ring) metafile::Call(DispId::DrawLineTo, {chord.X2, chord.Y2});
    return;
  }
  auto& v = Vertices();
  // Start points are enough, since the closed polyline adds the side back to the first vertex.
  for (const EntityGeometry& chord : ring) v.emplace_back(chord.X1, chord.Y1);
  s->Polyline(v, color, true);
}

std::uint32_t OutputColor(i16 index) {
  if (index < 0 || index > 16) return 0;
  // Entry 1 is only tested, not returned: nonzero gives entry 8, zero gives black.
  if (index == 1) return Palette.Colors[1] != 0 ? Palette.Colors[8] : 0;
  return Palette.Colors[std::size_t(index)];
}

std::uint32_t EntityColor(i16 index, i16 target) {
  // Clamping keeps a bad index inside the table: 20 reads entry 16 and -3 reads entry 0, where
  // OutputColor would answer black for both.
  if (target == OutputTarget::Canvas) return Palette.Colors[std::size_t(std::clamp<int>(index, 0, 16))];
  return OutputColor(index);
}

}  // namespace Cad
}  // namespace Tessaly
