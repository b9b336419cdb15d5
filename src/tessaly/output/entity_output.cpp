/*
 * Turns a stored entity into calls of the figure primitives, picked by its kind. The colour index
 * is resolved once for the target, but the dimension kinds pass the index itself on, as
 * DrawDimension looks up its own colours. The segments of a polyline chain must come in stored
 * order with the same ChainStart, because the closing stroke runs to the point the first segment
 * left there.
 */
#include "tessaly/output/entity_output.h"

#include "tessaly/store/cad_store.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/output/output_primitives.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

bool EntityLayerShown(i16 layerNo) {
  // The range tests come first, so that a number such as 0 is answered without indexing Layers.
  return layerNo < 1 || layerNo > MaxLayers || Layers[std::size_t(layerNo)].Visible != 0;
}

void OutEntity(const EntityRecord& e, const EntityGeometry& g, i16 colorIndex, i16 target, ChainStart* chain) {
  const std::uint32_t color = EntityColor(colorIndex, target);
  switch (e.Kind) {
    case EntityKind::Line: OutLine(g.X1, g.Y1, g.X2, g.Y2, color, target); break;
    case EntityKind::Rectangle: OutBand(g.X1, g.Y1, g.X2, g.Y2, g.X3, color, target); break;
    case EntityKind::PolylineSegment:
      if (chain && g.X3 == 1.0f) *chain = {g.X1, g.Y1};
      OutLine(g.X1, g.Y1, g.X2, g.Y2, color, target);
      if (chain && g.Y3 == 1.0f) OutLine(g.X2, g.Y2, chain->X, chain->Y, color, target);
      break;
    case EntityKind::Circle: OutCircle(g.X1, g.Y1, g.X2, color, target); break;
    case EntityKind::Arc3P: OutArc3P(g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, color, target); break;
    case EntityKind::Ellipse: OutEllipse(g.X1, g.Y1, g.X2, g.Y2, g.X3, color, target); break;
    case EntityKind::CenterArc: OutArc(g.X1, g.Y1, g.X2, g.X3, g.Y3, color, target); break;
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
    case EntityKind::Arrow:
    case EntityKind::Leader: {
      // DrawDimension overwrites this from the kind; the value is not used afterwards.
      i16 placement = 0;
      DrawDimension(e.Kind, g.X1, g.Y1, g.X2, g.Y2, g.X3, g.Y3, placement, e.LineType, colorIndex, colorIndex,
                    target);
      break;
    }
    default: break;
  }
}

}  // namespace Cad
}  // namespace Tessaly
