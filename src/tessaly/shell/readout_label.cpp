#include "tessaly/shell/readout_label.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace Tessaly {
namespace {

// A survey coordinate in millimetres, the minus sign and the three decimals
// included, is the longest value a read-out shows in practice.
const QString kLongestValue = QStringLiteral("-999999999.999");

// Room for the text: the frame and the label's indent beside it stay clear.
int TextRoom(const QLabel& label) {
  return label.contentsRect().width() - label.fontMetrics().horizontalAdvance('x');
}

}  // namespace

int ReadoutLabel::WidthForLongestValue(const QFont& font) {
  const QFontMetrics m(font);
  constexpr int kFrames = 2 * 2;  // a sunken panel's frame on both sides
  return m.horizontalAdvance(kLongestValue) + m.horizontalAdvance('x') + kFrames + 2;
}

QFont ReadoutLabel::FittedFont() const {
  QFont f = font();
  const int room = TextRoom(*this);
  if (room <= 0 || fontMetrics().horizontalAdvance(text()) <= room) return f;
  // Font sizes do not scale text widths exactly: step down until it fits.
  double points = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
  for (int i = 0; i < 40 && points > 1; ++i) {
    points = std::max(1.0, points * 0.95);
    f.setPointSizeF(points);
    if (QFontMetrics(f).horizontalAdvance(text()) <= room) break;
  }
  return f;
}

void ReadoutLabel::paintEvent(QPaintEvent* e) {
  const QFont fitted = FittedFont();
  if (fitted == font()) return QLabel::paintEvent(e);
  QPainter p(this);
  drawFrame(&p);
  p.setFont(fitted);
  p.setPen(palette().color(foregroundRole()));
  // Shrunk to the room, the value fills it whatever its alignment.
  p.drawText(contentsRect(), Qt::AlignCenter, text());
}
}  // namespace Tessaly
