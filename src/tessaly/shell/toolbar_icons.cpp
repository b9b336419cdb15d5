/*
 * Paints the toolbar icons in code, so no image files are read. ToolbarIcon looks a key up in the
 * table built by Pictures, runs its drawing function once for each of two pixel sizes and caches
 * the finished icon; a key without a picture gets its first two characters instead. The small
 * helpers share one painter with the table's functions and leave pen, font and brush changed, so
 * each picture sets what it needs before it draws.
 */
#include "tessaly/shell/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <map>

namespace Tessaly {
namespace {

using Draw = std::function<void(QPainter&)>;

// Every picture is drawn on a 24 x 24 grid in ink colours of a drafting pen.
const QColor kInk(30, 40, 60);
const QColor kAccent(0, 110, 200);
const QColor kWarm(200, 90, 20);

// Also clears the brush, so shapes drawn after it are outlines. A filled picture sets its brush
// after this call or sets the pen directly. Widths are in grid units and grow with the pixmap's
// scale.
void Pen(QPainter& p, const QColor& c, double w = 1.6, Qt::PenStyle s = Qt::SolidLine) {
  QPen pen(c, w, s, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

// Centres the text on the whole grid. The pixel size is in grid units too, so a size of 11 takes
// 22 device pixels in the double-size pixmap.
void Label(QPainter& p, const QString& text, const QColor& c, int size = 11, bool bold = true) {
  QFont f("Noto Sans CJK JP");
  f.setPixelSize(size);
  f.setBold(bold);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
}

// Draws the lens and handle, then the mark inside for the given sign. Plus and minus are searched
// for within the string and the words are compared whole; an unknown sign leaves the lens empty.
void Magnifier(QPainter& p, const QString& sign) {
  Pen(p, kInk, 2);
  p.drawEllipse(QPointF(10, 10), 6, 6);
  // The lens's edge lies at about 14.2 on the diagonal (10 + 6 x 0.71), so the handle starts just
  // outside it.
  p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
  Pen(p, kAccent, 1.8);
  // The horizontal bar serves both signs; plus adds the vertical one.
  if (sign.contains('+') || sign.contains('-')) p.drawLine(QPointF(7, 10), QPointF(13, 10));
  if (sign.contains('+')) p.drawLine(QPointF(10, 7), QPointF(10, 13));
  if (sign == "box") p.drawRect(QRectF(7, 7.5, 6, 5));
  if (sign == "all") {
    p.drawRect(QRectF(6.5, 6.5, 7, 7));
  }
  if (sign == "fig") p.drawEllipse(QPointF(10, 10), 2.5, 2.5);
  if (sign == "back") {
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    p.drawLine(QPointF(7, 10), QPointF(9.5, 7.5));
    p.drawLine(QPointF(7, 10), QPointF(9.5, 12.5));
  }
  if (sign == "centre") {
    p.drawPoint(QPointF(10, 10));
    p.drawEllipse(QPointF(10, 10), 1.2, 1.2);
  }
}

void Sheet(QPainter& p, const QColor& fill) {
  QPainterPath path;
  path.moveTo(5, 3);
  path.lineTo(15, 3);
  path.lineTo(19, 7);
  path.lineTo(19, 21);
  path.lineTo(5, 21);
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(fill);
  p.drawPath(path);
  // The outline already cuts the corner from (15, 3) to (19, 7); these two strokes complete the
  // folded triangle. They come after the fill, which would otherwise cover them.
  p.drawLine(QPointF(15, 3), QPointF(15, 7));
  p.drawLine(QPointF(15, 7), QPointF(19, 7));
}

void Layers(QPainter& p, bool on, int variant) {
  // Painted from the lowest sheet up, at y 15, 11 and 7, so that each one overlaps the sheet below
  // it.
  for (int i = 2; i >= 0; --i) {
    QPolygonF sheet;
    const double y = 7 + i * 4;
    sheet << QPointF(3, y) << QPointF(12, y - 4) << QPointF(21, y) << QPointF(12, y + 4);
    p.setPen(QPen(kInk, 1.2));
    // A nonzero variant colours the middle sheet warm whether the layers are on or off; the others
    // turn from blue to grey when off.
    QColor c = (i == 1 && variant) ? kWarm : (on ? QColor(120, 190, 250) : QColor(210, 210, 210));
    p.setBrush(c);
    p.drawPolygon(sheet);
  }
  // The red stroke comes last so that it crosses the whole stack.
  if (!on) {
    Pen(p, QColor(200, 30, 30), 2);
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
  }
}

// The angle is the pointing direction in radians with y growing downwards: 0 is right, pi/2 down,
// pi left and -pi/2 up. The two back corners lie 5 units from the tip, 0.45 to either side of the
// axis. For tip (19, 12) and angle 0 they are about (14.5, 14.2) and (14.5, 9.8).
void Arrowhead(QPainter& p, QPointF tip, double angle) {
  const double a = 0.45, len = 5;
  QPolygonF head;
  head << tip << tip - QPointF(len * std::cos(angle - a), len * std::sin(angle - a))
       << tip - QPointF(len * std::cos(angle + a), len * std::sin(angle + a));
  // Filled in the current pen's colour, so the pen must be set before the call. The brush is
  // cleared again afterwards, so that later shapes stay outlines.
  p.setBrush(p.pen().color());
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

// Built on the first call and kept. Keys are matched exactly, case and spaces included, and the
// map keeps them sorted, which fixes the order ToolbarPictureKeys returns.
const std::map<QString, Draw>& Pictures() {
  static const std::map<QString, Draw> pictures = {
      {"Line", [](QPainter& p) { Pen(p, kInk, 2); p.drawLine(QPointF(4, 20), QPointF(20, 4)); }},
      {"Rectangle", [](QPainter& p) { Pen(p, kInk, 2); p.drawRect(QRectF(4, 6, 16, 12)); }},
      {"Polyline",
       [](QPainter& p) {
         Pen(p, kInk, 2);
         p.drawPolyline(QPolygonF({QPointF(3, 19), QPointF(8, 7), QPointF(14, 16), QPointF(21, 5)}));
       }},
      {"Circle", [](QPainter& p) { Pen(p, kInk, 2); p.drawEllipse(QPointF(12, 12), 8, 8); }},
      {"Arc", [](QPainter& p) { Pen(p, kInk, 2); p.drawArc(QRectF(4, 6, 16, 16), 20 * 16, 140 * 16); }},
      {"Ellipse", [](QPainter& p) { Pen(p, kInk, 2); p.drawEllipse(QPointF(12, 12), 9, 5.5); }},
      {"Dim1",
       [](QPainter& p) {
         Pen(p, kInk, 1.3);
         p.drawLine(QPointF(4, 6), QPointF(4, 18));
         p.drawLine(QPointF(20, 6), QPointF(20, 18));
         Pen(p, kAccent, 1.5);
         // Runs from 5 to 19, one unit inside the extension lines at 4 and 20, so the arrow tips
         // stay clear of them.
         p.drawLine(QPointF(5, 12), QPointF(19, 12));
         Arrowhead(p, QPointF(5, 12), M_PI);
         Arrowhead(p, QPointF(19, 12), 0);
       }},
      {"Dim3",
       [](QPainter& p) {
         Pen(p, kInk, 1.3);
         p.drawLine(QPointF(4, 10), QPointF(4, 21));
         p.drawLine(QPointF(20, 10), QPointF(20, 21));
         Pen(p, kAccent, 1.5);
         p.drawLine(QPointF(5, 16), QPointF(19, 16));
         Arrowhead(p, QPointF(5, 16), M_PI);
         Arrowhead(p, QPointF(19, 16), 0);
         QFont f;
         f.setPixelSize(8);
         f.setBold(true);
         p.setFont(f);
         p.setPen(kInk);
         // The number keeps to the band from y 2 to 13, above the dimension line at 16.
         p.drawText(QRectF(0, 2, 24, 11), Qt::AlignCenter, "100");
       }},
      {"Dim2",
       [](QPainter& p) {
         Pen(p, kAccent, 1.8);
         // Stops at (19, 5), short of the tip at (20, 4), so that the thick round line end does
         // not blunt the arrowhead.
         p.drawLine(QPointF(4, 20), QPointF(19, 5));
         Arrowhead(p, QPointF(20, 4), -M_PI / 4);
       }},
      {"Hikidasi",
       [](QPainter& p) {
         Pen(p, kAccent, 1.6);
         p.drawPolyline(QPolygonF({QPointF(4, 20), QPointF(13, 8), QPointF(21, 8)}));
         // The angle follows the slanted stroke: from (13, 8) to (4, 20) it runs 9 left and 12
         // down, about 127 degrees, and 0.7 pi is 126.
         Arrowhead(p, QPointF(4, 20), M_PI * 0.7);
       }},
      {"String", [](QPainter& p) { Label(p, "A", kInk, 17); }},
      {"Underline",
       [](QPainter& p) {
         Label(p, "U", kInk, 14);
         Pen(p, kInk, 1.5);
         p.drawLine(QPointF(6, 21), QPointF(18, 21));
       }},
      {"Align Left",
       [](QPainter& p) {
         Pen(p, kInk, 2);
         // Rows lie at y 6, 10, 14 and 18; the odd ones end at 14 instead of 20, which leaves the
         // ragged edge on the right.
         for (int i = 0; i < 4; ++i) p.drawLine(QPointF(4, 6 + i * 4), QPointF(i % 2 ? 14 : 20, 6 + i * 4));
       }},
      {"Center",
       [](QPainter& p) {
         Pen(p, kInk, 2);
         // Long rows run from 4 to 20 and short ones from 8 to 16, both centred on 12.
         for (int i = 0; i < 4; ++i) p.drawLine(QPointF(i % 2 ? 8 : 4, 6 + i * 4), QPointF(i % 2 ? 16 : 20, 6 + i * 4));
       }},
      {"Align Right",
       [](QPainter& p) {
         Pen(p, kInk, 2);
         for (int i = 0; i < 4; ++i) p.drawLine(QPointF(i % 2 ? 10 : 4, 6 + i * 4), QPointF(20, 6 + i * 4));
       }},
      {"Move",
       [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawLine(QPointF(12, 3), QPointF(12, 21));
         p.drawLine(QPointF(3, 12), QPointF(21, 12));
         Arrowhead(p, QPointF(12, 3), -M_PI / 2);
         Arrowhead(p, QPointF(12, 21), M_PI / 2);
         Arrowhead(p, QPointF(3, 12), M_PI);
         Arrowhead(p, QPointF(21, 12), 0);
       }},
      {"Zoom1", [](QPainter& p) { Magnifier(p, "box"); }},
      {"Zoom2", [](QPainter& p) { Magnifier(p, "+"); }},
      {"Zoom3", [](QPainter& p) { Magnifier(p, "-"); }},
      {"Zoom4", [](QPainter& p) { Magnifier(p, "all"); }},
      {"Zoom5", [](QPainter& p) { Magnifier(p, "fig"); }},
      {"Zoom6", [](QPainter& p) { Magnifier(p, "back"); }},
      {"ZoomCenter", [](QPainter& p) { Magnifier(p, "centre"); }},
      {"Drawing",
       [](QPainter& p) {
         Pen(p, kInk, 1.8);
         // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. Starting at
         // 30 and sweeping 300 leaves a gap on the right, and the start near (18.9, 8) is where
         // the arrowhead sits.
         p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
         Arrowhead(p, QPointF(19.5, 8), -M_PI / 2.6);
       }},
      {"Small Caps", [](QPainter& p) { Label(p, "Aa", kInk, 11); }},
      {"Help", [](QPainter& p) { Label(p, "?", kAccent, 18); }},
      {"New", [](QPainter& p) { Sheet(p, Qt::white); }},
      {"Open",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(QColor(245, 205, 90));
         p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(20, 9), QPointF(20, 19),
                                  QPointF(3, 19)}));
         p.setBrush(QColor(250, 225, 130));
         // The front flap is painted over the folder's back in a lighter colour and shares its
         // bottom edge.
         p.drawPolygon(QPolygonF({QPointF(5, 12), QPointF(22, 12), QPointF(20, 19), QPointF(3, 19)}));
       }},
      {"Save",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(QColor(60, 100, 170));
         p.drawRect(QRectF(4, 4, 16, 16));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 4, 10, 6));
         p.drawRect(QRectF(7, 13, 10, 7));
       }},
      {"Objout",
       [](QPainter& p) {
         Sheet(p, Qt::white);
         Pen(p, kWarm, 2);
         p.drawLine(QPointF(9, 15), QPointF(21, 15));
         Arrowhead(p, QPointF(22, 15), 0);
       }},
      {"Print",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 3, 10, 7));
         p.setBrush(QColor(170, 175, 185));
         // The order gives the depth: the body covers the foot of the upper paper, and the lower
         // paper is then laid over the body.
         p.drawRect(QRectF(3, 9, 18, 8));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 14, 10, 7));
       }},
      {"Cut",
       [](QPainter& p) {
         Pen(p, kInk, 1.5);
         p.drawEllipse(QPointF(7, 18), 3, 3);
         p.drawEllipse(QPointF(17, 18), 3, 3);
         p.drawLine(QPointF(9, 16), QPointF(17, 3));
         p.drawLine(QPointF(15, 16), QPointF(7, 3));
       }},
      {"Copy",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(3, 3, 11, 13));
         // The second sheet is filled white, so it hides the corner of the first where they
         // overlap.
         p.drawRect(QRectF(10, 8, 11, 13));
       }},
      {"Paste",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(QColor(200, 160, 100));
         p.drawRect(QRectF(4, 4, 14, 17));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(10, 9, 11, 13));
       }},
      {"Delete",
       [](QPainter& p) {
         Pen(p, QColor(200, 30, 30), 2.6);
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
      {"Ｈｅｌｏｎ",
       [](QPainter& p) {
         // This key is spelt in full-width letters; the plain ASCII spelling would not find it and
         // would get the two-letter substitute.
         p.setPen(QPen(kInk, 1.4));
         p.setBrush(QColor(180, 220, 180));
         p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(10, 5), QPointF(14, 19)}));
         p.setBrush(QColor(150, 200, 240));
         // Shares the edge from (10, 5) to (14, 19) with the first triangle, so the two read as
         // one unfolded surface.
         p.drawPolygon(QPolygonF({QPointF(10, 5), QPointF(21, 9), QPointF(14, 19)}));
       }},
      {"Dekigata",
       [](QPainter& p) {
         Pen(p, kInk, 1.2);
         p.drawLine(QPointF(3, 20), QPointF(21, 20));
         p.drawLine(QPointF(3, 20), QPointF(3, 3));
         Pen(p, kAccent, 1.8);
         p.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(8, 10), QPointF(12, 13), QPointF(16, 7), QPointF(20, 9)}));
         Pen(p, kWarm, 1, Qt::DashLine);
         p.drawLine(QPointF(4, 6), QPointF(21, 6));
       }},
      {"Suryou",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(4, 3, 16, 18));
         for (int i = 0; i < 4; ++i) p.drawLine(QPointF(6, 7 + i * 4), QPointF(18, 7 + i * 4));
         p.drawLine(QPointF(12, 5), QPointF(12, 19));
       }},
      {"HandMove",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(QColor(250, 220, 190));
         QPainterPath hand;
         hand.addRoundedRect(QRectF(6, 10, 12, 11), 3, 3);
         // Four fingers 3 units wide fill the palm's 12, at x 6, 9, 12 and 15. The remainder
         // staggers their tops at y 3, 4, 5 and 3, and each reaches down into the palm, which
         // starts at 10.
         for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(6 + i * 3, 3 + (i % 3), 3, 10), 1.5, 1.5);
         p.drawPath(hand.simplified());
       }},
      {"LayerOn", [](QPainter& p) { Layers(p, true, 0); }},
      {"LayerOff", [](QPainter& p) { Layers(p, false, 0); }},
      {"LayerSel1", [](QPainter& p) { Layers(p, true, 1); }},
      {"LayerSel2", [](QPainter& p) { Layers(p, false, 1); }},
      {"Vazara",
       [](QPainter& p) {
         p.setPen(QPen(kInk, 1.3));
         p.setBrush(QColor(60, 150, 90));
         p.drawRoundedRect(QRectF(3, 4, 18, 14), 2, 2);
         p.setBrush(Qt::white);
         p.drawPolygon(QPolygonF({QPointF(10, 7.5), QPointF(16, 11), QPointF(10, 14.5)}));
         p.drawLine(QPointF(8, 21), QPointF(16, 21));
       }},
      {"Trim",
       [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(12, 3), QPointF(12, 21));
         Pen(p, kAccent, 2);
         // The solid part ends at the cutting line at x 12; the dotted rest beyond it is the piece
         // cut off.
         p.drawLine(QPointF(3, 12), QPointF(12, 12));
         Pen(p, kAccent, 1.2, Qt::DotLine);
         p.drawLine(QPointF(12, 12), QPointF(21, 12));
       }},
      {"Extend",
       [](QPainter& p) {
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(20, 3), QPointF(20, 21));
         Pen(p, kAccent, 2);
         p.drawLine(QPointF(3, 12), QPointF(11, 12));
         Pen(p, kAccent, 1.2, Qt::DashLine);
         // The dashes run from the line's old end at 11 towards the boundary at 20, and the tip
         // stops at 19 to stay clear of it.
         p.drawLine(QPointF(11, 12), QPointF(19, 12));
         Arrowhead(p, QPointF(19, 12), 0);
       }},
      {"DataCopy",
       [](QPainter& p) {
         Pen(p, kInk, 1.8);
         p.drawRect(QRectF(3, 3, 10, 10));
         Pen(p, kAccent, 1.8);
         p.drawRect(QRectF(11, 11, 10, 10));
       }},
      {"DataMove",
       [](QPainter& p) {
         Pen(p, kInk, 1.2, Qt::DashLine);
         p.drawRect(QRectF(3, 3, 9, 9));
         Pen(p, kAccent, 1.8);
         p.drawRect(QRectF(12, 12, 9, 9));
         p.drawLine(QPointF(8, 8), QPointF(14, 14));
       }},
      {"Rotate",
       [](QPainter& p) {
         Pen(p, kAccent, 1.8);
         // The arc starts at the top and sweeps 270 degrees anticlockwise to the right-hand side.
         // The arrowhead sits on its start, pointing right, so the turn reads as clockwise.
         p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
         Arrowhead(p, QPointF(12, 4), 0);
         Pen(p, kInk, 1.6);
         p.drawLine(QPointF(12, 12), QPointF(19, 7));
       }},
      {"Fchange",
       [](QPainter& p) {
         Label(p, "A", kInk, 14);
         Pen(p, kWarm, 1.8);
         p.drawLine(QPointF(15, 21), QPointF(22, 14));
       }},
      {"Prop",
       [](QPainter& p) {
         const QColor swatches[] = {QColor(230, 40, 40), QColor(40, 170, 60), QColor(40, 90, 220)};
         // Each row pairs a colour swatch with a line of width 1, 2 or 3. The line at 6 + 6i meets
         // the middle of the swatch, which spans 4 + 6i to 8 + 6i. Pen clears the brush, so it is
         // set afresh in each round.
         for (int i = 0; i < 3; ++i) {
           p.setPen(QPen(kInk, 1));
           p.setBrush(swatches[i]);
           p.drawRect(QRectF(4, 4 + i * 6, 5, 4));
           Pen(p, kInk, 1 + i);
           p.drawLine(QPointF(12, 6 + i * 6), QPointF(21, 6 + i * 6));
         }
       }},
  };
  return pictures;
}

}  // namespace

// Lists the keys in the table alone; substitutes made by ToolbarIcon for other keys do not appear.
QStringList ToolbarPictureKeys() {
  QStringList keys;
  for (const auto& entry : Pictures()) keys.push_back(entry.first);
  return keys;
}

// The cache has no lock and pixmaps belong to the GUI thread, so call this from there, after the
// application object exists.
QIcon ToolbarIcon(const QString& pictureKey) {
  static std::map<QString, QIcon> cache;
  auto it = cache.find(pictureKey);
  if (it != cache.end()) return it->second;
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pm(24 * scale, 24 * scale);
    // Set before the painter starts: the 48-pixel pixmap then still measures 24 units across, and
    // the same drawing code fills both sizes, the larger with finer detail.
    pm.setDevicePixelRatio(scale);
    // A new pixmap's content is undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A missing key is no error: "Budget" would show "Bu", and an empty key gives a transparent
    // icon.
    auto draw = Pictures().find(pictureKey);
    if (draw != Pictures().end()) draw->second(p);
    else Label(p, pictureKey.left(2), kInk, 10);
    // Painting ends before the icon takes the pixmap, which must not be shared while a painter is
    // still active on it.
    p.end();
    icon.addPixmap(pm);
  }
  // Substitutes are cached as well, so the lookup and drawing run once per key.
  cache[pictureKey] = icon;
  return icon;
}
}  // namespace Tessaly
