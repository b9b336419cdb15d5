/*
 * Draws the stored entities on paper-like targets. For a printed page it first maps the page's
 * scale to world units, lends the page out as the printer target while the entities are drawn,
 * then plays the texts' metafile on top.
 */
#include "tessaly/output/paper_output.h"

#include <algorithm>

#include "platform/metafile/emf_player.h"
#include "platform/surface.h"
#include "tessaly/output/output_targets.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

void OutShownEntities(i16 target, const std::function<void(const EntityRecord&)>& setPen) {
  // Entities are numbered from 1, so element 0 is skipped.
  const int count = std::clamp<int>(EntityCount, 0, static_cast<int>(Entities.size()) - 1);
  // The start of the chain being drawn; (0, 0) before the first.
  ChainStart chain;
  for (int i = 1; i <= count; ++i) {
    const EntityRecord& e = Entities[std::size_t(i)];
    if (!EntityLayerShown(e.LayerNo)) continue;
    if (setPen) setPen(e);
    OutEntity(e, EntityGeom[std::size_t(i)], e.Color, target, &chain);
  }
}

void OutPaperPage(platform::Surface& page, const QRectF& printableMm, double scale, const QByteArray& texts) {
  const ViewRect& paper = ViewRects[1];
  page.ScaleMode = 0;
  page.ScaleLeft = paper.X1 + printableMm.left() * scale;
  // World Y grows upwards, hence the negative height below: with Y2 = 29700, scale 100 and a 5 mm
  // top margin, the page starts at 29200.
  page.ScaleTop = paper.Y2 - printableMm.top() * scale;
  page.ScaleWidth = printableMm.width() * scale;
  page.ScaleHeight = -printableMm.height() * scale;

  SetTargetSurface(OutputTarget::Printer, &page);
  OutShownEntities(OutputTarget::Printer, [&page](const EntityRecord& e) {
    page.DrawStyle = e.LineType;
    page.DrawWidth = 2 * e.LineWidth;
  });
  // Cleared before the early return, so no pointer to the page stays behind.
  SetTargetSurface(OutputTarget::Printer, nullptr);

  if (texts.isEmpty()) return;
  const QRectF target(QPointF(page.ToPixelX(0), page.ToPixelY(paper.Y2)),
                      QPointF(page.ToPixelX(paper.X2), page.ToPixelY(0)));
  page.PaintWith([&](QPainter& p) { metafile::PlayEmf(p, texts, target.normalized()); });
}

}  // namespace Cad
}  // namespace Tessaly
