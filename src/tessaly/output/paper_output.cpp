#include "tessaly/output/paper_output.h"

#include <algorithm>

#include "tessaly/store/cad_store.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/output/output_primitives.h"

namespace Cad {

bool EntityLayerShown(i16 layerNo) {
  return layerNo < 1 || layerNo > MaxLayers || Layers[std::size_t(layerNo)].Visible != 0;
}

void OutShownEntities(i16 target, const std::function<void(const EntityRecord&)>& setPen) {
  const int count = std::clamp<int>(EntityCount, 0, static_cast<int>(Entities.size()) - 1);
  // The start of the chain being drawn; (0, 0) before the first.
  float chainX = 0, chainY = 0;
  for (int i = 1; i <= count; ++i) {
    const EntityRecord& e = Entities[std::size_t(i)];
    const EntityGeometry& g = EntityGeom[std::size_t(i)];
    if (!EntityLayerShown(e.LayerNo)) continue;
    if (setPen) setPen(e);
    const std::uint32_t color = OutputColor(e.Color);
    i16 placement = 0;
    switch (e.Kind) {
      case EntityKind::Line: OutLine(g.X1, g.Y1, g.X2, g.Y2, color, target); break;
      case EntityKind::Rectangle: OutBand(g.X1, g.Y1, g.X2, g.Y2, g.X3, color, target); break;
      case EntityKind::PolylineSegment:
        if (g.X3 == 1.0f) chainX = g.X1, chainY = g.Y1;
        OutLine(g.X1, g.Y1, g.X2, g.Y2, color, target);
        if (g.Y3 == 1.0f) OutLine(g.X2, g.Y2, chainX, chainY, color, target);
        break;
      case EntityKind::Circle: OutCircle(g.X1, g.Y1, g.X2, color, target); break;
      case EntityKind::Arc3P: OutArc3P(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, color, target); break;
      case EntityKind::Ellipse: OutEllipse(g.X1, g.Y1, g.X2, g.Y2, g.X3, color, target); break;
      case EntityKind::CenterArc: OutArc(g.X1, g.Y1, g.X2, g.X3, g.Y3, color, target); break;
      case EntityKind::DimensionLine:
      case EntityKind::Dimension:
      case EntityKind::Arrow:
      case EntityKind::Leader:
        DrawDimension(e.Kind, g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, placement, e.LineType, e.Color,
                      e.Kind == EntityKind::Dimension ? e.Color : i16(0), target);
        break;
      default: break;
    }
  }
}

}  // namespace Cad
