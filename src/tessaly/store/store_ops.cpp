#include "tessaly/store/store_ops.h"

#include <QString>

#include <cmath>

#include "tessaly/store/app_globals.h"
#include "common/cp932.h"
#include "platform/message_box.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

void ShowCapacityMessage() {
  platform::MsgBox(QString::fromUtf8(CapacityMessage),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromStdString(EditionName));
}

namespace {

double Distance(float x1, float y1, float x2, float y2) {
  double dx = double(x1) - x2, dy = double(y1) - y2;
  return std::sqrt(dx * dx + dy * dy);
}

// Closing marks the last segment of the chain being drawn; a store whose last
// entity is not a polyline segment (or an empty store) has nothing to close.
void CloseLastChain() {
  if (EntityCount >= 1 && Entities[EntityCount].Kind == EntityKind::PolylineSegment)
    EntityGeom[EntityCount].Y3 = 1.0f;
}

}  // namespace

void AddEntity(i16 kind, const ItemProperties& p, float x1, float y1, float x2, float y2, float x3, float y3) {
  if (EntityCount > InputEntityLimit) {
    ShowCapacityMessage();
    return;
  }
  Modified = -1;

  EntityGeometry g{x1, y1, x2, y2, x3, y3};
  bool keep = true;
  switch (kind) {
    case EntityKind::Line:
      keep = Distance(x1, y1, x2, y2) > 1;
      g.X3 = g.Y3 = 0;
      break;
    case EntityKind::Rectangle:
      keep = Distance(x1, y1, x2, y2) > 1;
      g = {x1, y1, x2, y1, y2 - y1, 0};
      break;
    case EntityKind::PolylineSegment:
      if (y3 == 1.0f) {
        CloseLastChain();
        return;
      }
      break;
    case EntityKind::Circle:
      keep = x2 > 1;
      g = {x1, y1, x2, 0, 0, 0};
      break;
    case EntityKind::Ellipse:
      keep = x2 > 1;
      g.X3 = g.Y3 = 0;
      break;
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
    case EntityKind::Leader:
      keep = Distance(x1, y1, x2, y2) > 1;
      break;
    case EntityKind::Arrow:
      keep = Distance(x1, y1, x2, y2) > 1;
      g.X3 = 0;
      break;
    case EntityKind::Arc3P:
    case EntityKind::CenterArc:
      break;
    default:  // no other kind is drawn; keep nothing that no output could show
      return;
  }
  if (!keep) return;

  EntityRecord e;
  e.Kind = kind;
  e.LayerName = p.layer.name;
  e.LayerNo = static_cast<i16>(p.layer.listIndex + 1);
  e.Color = p.color;
  e.LineType = p.lineType;
  e.LineWidth = p.lineWidth;
  AppendEntity(e, g);  // a figure off every number is dropped like a short one
}

void AddText(float x, float y, const ItemProperties& p) {
  if (TextCount > InputTextLimit) {
    ShowCapacityMessage();
    return;
  }
  Modified = -1;
  const std::string text = Texts[0].Text.trimmed();
  if (text.empty()) return;

  TextRecord t = Texts[0];
  t.LayerName = p.layer.name;
  t.LayerNo = static_cast<i16>(p.layer.listIndex + 1);
  t.Color = p.color;
  t.X = x;
  t.Y = y;
  t.Height = Texts[0].Size;
  t.Width = TextWidth(text, Texts[0].Size);
  // The field counts CP932 bytes: the marker keeps what fits after the text.
  t.Text = text + "null";
  AppendText(t);
}

float TextWidth(std::string_view text, float height) {
  return StoreFloat(double(cp932::ByteLength(text)) * height * 0.56);
}

}  // namespace Cad
}  // namespace Tessaly
