// The dragged pictures of a move, copy or rotation: the selection drawn
// where the operation would put it, on the canvas's temporary layer with the
// pen the canvas has set; the store is left as it was.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/store/geometry.h"
#include "tessaly/engine/move_copy_rotate.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "common/plane_constants.h"
#include "tessaly/engine/selection_transform.h"
#include "platform/surface.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

constexpr i16 kCanvas = OutputTarget::Canvas;
// Dimensions, arrows and leaders are previewed in light grey.
constexpr i16 kDimensionPreviewColor = 15;

// The standard 16-colour console palette, by number.
std::uint32_t PaletteColor(int n) {
  static constexpr std::array<std::uint32_t, 16> kPalette{
      Rgb(0, 0, 0),     Rgb(0, 0, 128),     Rgb(0, 128, 0),   Rgb(0, 128, 128), Rgb(128, 0, 0),   Rgb(128, 0, 128),
      Rgb(128, 128, 0), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(0, 0, 255), Rgb(0, 255, 0),   Rgb(0, 255, 255),
      Rgb(255, 0, 0),   Rgb(255, 0, 255),   Rgb(255, 255, 0), Rgb(255, 255, 255)};
  // A number outside 0 to 15 gives entry 7 instead of reading past the table.
  return n >= 0 && n < 16 ? kPalette[std::size_t(n)] : kPalette[7];
}

// Draws single entities through one transform. It keeps references to surface and transform, so
// both must outlive it, and it takes its colour once, when constructed.
class Preview {
 public:
  Preview(platform::Surface& s, const SelectionTransform& t)
      : s_(s), t_(t), color_(PaletteColor(Palette.ColorRoles[3])) {}

  // One selected entity, a chain from record first to record end.
  void Entity(int first, int end) {
    const EntityRecord& e = Entities[first];
    const EntityGeometry& g = EntityGeom[first];
    switch (e.Kind) {
      case EntityKind::Line: Segment(g); break;
      case EntityKind::Rectangle: Band(g); break;
      case EntityKind::PolylineSegment: Chain(first, end); break;
      case EntityKind::Circle: {
        // The centre is moved in local copies, because Point changes its arguments in place. The
        // radius in X2 is passed on as stored, since moving and turning keep lengths.
        float x = g.X1, y = g.Y1;
        t_.Point(x, y);
        OutCircle(x, y, g.X2, color_, kCanvas);
        break;
      }
      case EntityKind::Arc3P: Arc3P(g); break;
      case EntityKind::Ellipse: {
        // Centre and rotation change in a copy; the two axis values are used as stored.
        EntityGeometry m = g;
        t_.Point(m.X1, m.Y1);
        // Not reduced here: a rotation beyond a full turn is drawn as its remainder.
        const float rotation = t_.Rotate ? m.X3 + t_.Theta : m.X3;
        OutEllipse(m.X1, m.Y1, m.X2, m.Y2, rotation, color_, kCanvas);
        break;
      }
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
      case EntityKind::Arrow:
      case EntityKind::Leader: Dimension(e.Kind, g); break;
      case EntityKind::CenterArc: CentreArc(g); break;
      default: break;
    }
  }

  // A text drawn at its new place by changing its record for the moment.
  void Text(i16 index) {
    // DrawTextOnCanvas takes an index, not a record, so the stored text itself has to be changed.
    // It must be put back before returning, or each drag step would shift the text further.
    TextRecord& r = Texts[index];
    const TextRecord kept = r;
    t_.Text(r);
    DrawTextOnCanvas(index, Palette.ColorRoles[1], 0, 0);
    r = kept;
  }

 private:
  // The coordinates arrive by value, so the transform works on copies and the stored geometry
  // stays as it was.
  void Line(float x1, float y1, float x2, float y2) {
    t_.Point(x1, y1);
    t_.Point(x2, y2);
    OutLine(x1, y1, x2, y2, color_, kCanvas);
  }
  void Segment(const EntityGeometry& g) { Line(g.X1, g.Y1, g.X2, g.Y2); }

  // Builds the rectangle from its base line and the offset in X3, then transforms the four
  // finished corners; in this way a turned rectangle needs no new offset. If OffsetSegment fails,
  // nothing is drawn.
  void Band(const EntityGeometry& g) {
    float x3, y3, x4, y4;
    if (!OffsetSegment(g.X1, g.Y1, g.X2, g.Y2, g.X3, x3, y3, x4, y4)) return;
    std::array<std::pair<float, float>, 4> corners{{{g.X1, g.Y1}, {g.X2, g.Y2}, {x3, y3}, {x4, y4}}};
    std::vector<std::pair<double, double>> outline;
    for (auto& [x, y] : corners) {
      t_.Point(x, y);
      outline.emplace_back(x, y);
    }
    s_.Polyline(outline, color_, true);
  }

  // Y3 equal to 1 marks the closing record, whose end is joined to the chain's first point. Three
  // records A-B, B-C and C-D with the mark on the third give a fourth side D-A.
  void Chain(int first, int end) {
    for (int k = first; k <= end; ++k) {
      const EntityGeometry& g = EntityGeom[k];
      Segment(g);
      if (g.Y3 == 1.0f) {
        Line(g.X2, g.Y2, EntityGeom[first].X1, EntityGeom[first].Y1);
        break;
      }
    }
  }

  void Arc3P(const EntityGeometry& g) {
    float cx, cy, r, a1, a2;
    // A rotation changes the angles of the arc, so its three points are turned and the circle is
    // computed anew. A move keeps radius and angles, and shifting the centre is enough.
    if (t_.Rotate) {
      EntityGeometry m = g;
      t_.Geometry(EntityKind::Arc3P, m);
      if (!CircleFrom3Points(m.X1, m.Y1, m.X2, m.Y2, m.X3, m.Y3, cx, cy, r, a1, a2)) return;
    } else {
      if (!CircleFrom3Points(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, cx, cy, r, a1, a2)) return;
      t_.Point(cx, cy);
    }
    s_.Circle(cx, cy, r, color_, a1, a2, 1, true);
  }

  void Dimension(i16 kind, const EntityGeometry& g) {
    EntityGeometry m = g;
    // Works on the copy m, which also lets the arrow case below blank its third point without
    // touching the store.
    t_.Geometry(kind, m);
    // A turned arrow shows its shaft alone.
    if (kind == EntityKind::Arrow && t_.Rotate) m.X3 = m.Y3 = 0;
    i16 placement = 0;
    DrawDimension(kind, m.X1, m.Y1, m.X2, m.Y2, m.X3, m.Y3, placement, CurLineType, kDimensionPreviewColor,
                  Palette.ColorRoles[1], kCanvas);
  }

  // Angles in X3 and Y3 stay valid for a move and go to OutArc unchanged. For a rotation the two
  // end points are turned along with the centre, and the angles are measured again from there.
  void CentreArc(const EntityGeometry& g) {
    if (!t_.Rotate) {
      float x = g.X1, y = g.Y1;
      t_.Point(x, y);
      OutArc(x, y, g.X2, g.X3, g.Y3, color_, kCanvas);
      return;
    }
    float cx = g.X1, cy = g.Y1, sx, sy, ex, ey;
    ArcEndPoints(g.X1, g.Y1, g.X2, g.X3, g.Y3, sx, sy, ex, ey);
    t_.Point(cx, cy);
    t_.Point(sx, sy);
    t_.Point(ex, ey);
    // Subtracting from a full turn reverses the sense of the angle for this direct Circle call: a
    // measured 1.0 becomes about 5.28.
    const float a1 = static_cast<float>(plane::TwoPi - AngleRad(sx - cx, sy - cy));
    const float a2 = static_cast<float>(plane::TwoPi - AngleRad(ex - cx, ey - cy));
    s_.Circle(cx, cy, g.X2, color_, a1, a2, 1, true);
  }

  platform::Surface& s_;
  const SelectionTransform& t_;
  const std::uint32_t color_;
};

// Adds to what is on the temporary layer without clearing it; EraseRubberBand removes the previous
// picture of a drag.
void DrawPreview(const SelectionTransform& t) {
  platform::Surface* s = TargetSurface(kCanvas);
  if (!s) return;
  Preview preview(*s, t);
  const int entities = EntityCount;
  for (int i = 1; i <= entities; ++i) {
    if (EntityFlags[i] != "1") continue;
    const int end = SelectedChainEnd(i, entities);
    preview.Entity(i, end);
    // Skips the rest of a chain already drawn as a whole. For a chain in records 4 to 7, i becomes
    // 7 and the loop goes on at 8; without this, its later records would be drawn again as chains
    // of their own.
    i = end;
  }
  for (int n = 1; n <= TextCount; ++n)
    if (TextFlags[n] == "1") preview.Text(static_cast<i16>(n));
}

}  // namespace

// The transform is a temporary, but it lives until DrawPreview returns, which covers the reference
// that Preview holds.
void DragPreviewMove(float x1, float y1, float x2, float y2) {
  DrawPreview(SelectionTransform::Move(x1, y1, x2, y2));
}

void DragPreviewRotate(float x1, float y1, float x2, float y2, float x3, float y3) {
  DrawPreview(SelectionTransform::Turn(x1, y1, x2, y2, x3, y3));
}

}  // namespace Cad
}  // namespace Tessaly
