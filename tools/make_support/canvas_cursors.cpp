// Pointers of the drawing canvas (text, selection, panning), each in a dark
// variant for the white canvas ("B") and a light one for the black canvas
// ("W"), and the layer show/hide button pictures.
#include "support_files.h"

#include <QPainter>
#include <QPolygonF>

namespace make_support {
namespace {

constexpr int kPointerSize = 32;
// The text and hand pointers are drawn symmetric about this pixel, which is
// their hotspot.
constexpr int kCentre = 15;
// The selection pointer's hotspot is its top-left pixel and its pick box is
// centred 16 pixels right of and below it, where the canvas tests for a hit.
constexpr int kPickBoxCentre = 16;

struct Variant {
  const char* suffix;
  QColor ink;   // the pointer's strokes
  QColor halo;  // a one-pixel rim that keeps it visible over drawn lines
};
const Variant kVariants[] = {{"B", Qt::black, Qt::white}, {"W", Qt::white, Qt::black}};

// Gives a shape (drawn opaque on transparent) the ink colour with a one-pixel
// halo around every solid pixel.
QImage Outlined(const QImage& shape, const QColor& ink, const QColor& halo) {
  const QImage src = shape.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.size(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  const int w = src.width();
  const int h = src.height();
  auto solid = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h && qAlpha(src.pixel(x, y)) >= 128;
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool nearInk = false;
      for (int dy = -1; dy <= 1 && !nearInk; ++dy)
        for (int dx = -1; dx <= 1 && !nearInk; ++dx) nearInk = solid(x + dx, y + dy);
      const int a = qAlpha(src.pixel(x, y));
      if (nearInk) {
        const auto mix = [a](int under, int over) { return (under * (255 - a) + over * a) / 255; };
        out.setPixel(x, y, qRgba(mix(halo.red(), ink.red()), mix(halo.green(), ink.green()),
                                 mix(halo.blue(), ink.blue()), 255));
      } else if (a > 0) {
        out.setPixel(x, y, qRgba(ink.red(), ink.green(), ink.blue(), a));
      }
    }
  }
  return out;
}

// Text command: an I-beam at the centre with a small "A" beside it.
QImage TextPointerShape() {
  QImage image = TransparentImage(kPointerSize);
  QPainter p(&image);
  p.fillRect(kCentre, 8, 1, 16, Qt::black);
  p.fillRect(kCentre - 3, 7, 3, 1, Qt::black);
  p.fillRect(kCentre + 1, 7, 3, 1, Qt::black);
  p.fillRect(kCentre - 3, 24, 3, 1, Qt::black);
  p.fillRect(kCentre + 1, 24, 3, 1, Qt::black);
  // Hard-edged, so the halo follows the letter cleanly.
  QFont font = ArtworkFont(13, true);
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QRectF(19, 1, 12, 14), Qt::AlignCenter, QStringLiteral("A"));
  return image;
}

// Selection: a pick box with the cross arms stopping short of it, so what lies
// in the box stays visible.
QImage SelectPointerShape() {
  QImage image = TransparentImage(kPointerSize);
  QPainter p(&image);
  constexpr int c = kPickBoxCentre;
  constexpr int box = 4;  // half size of the pick box
  constexpr int arm = c - box - 4;  // leaves the hotspot's corner clear and the arms symmetric
  p.setPen(Qt::black);
  p.drawRect(c - box, c - box, 2 * box, 2 * box);
  p.fillRect(c, c - box - 2 - arm, 1, arm, Qt::black);
  p.fillRect(c, c + box + 2 + 1, 1, arm, Qt::black);
  p.fillRect(c - box - 2 - arm, c, arm, 1, Qt::black);
  p.fillRect(c + box + 2 + 1, c, arm, 1, Qt::black);
  return image;
}

// Panning: an open hand drawn pixel by pixel ('X' ink, 'o' fill), filled with
// the halo colour so it reads on lines of either colour.
QImage HandPointer(const Variant& v) {
  static const char* const kHand[] = {
      ".........XXX..........", ".....XXXXoooXXXX......", "....XoooXoooXoooX.....",
      "....XoooXoooXoooXXXX..", "....XoooXoooXoooXoooX.", "....XoooXoooXoooXoooX.",
      "....XoooXoooXoooXoooX.", "....XoooXoooXoooXoooX.", "....XoooXoooXoooXoooX.",
      ".XX.XoooXoooXoooXoooX.", "XooXXoooXoooXoooXoooX.", "XoooXoooooooooooooooX.",
      ".XooooooooooooooooooX.", "..XoooooooooooooooooX.", "...XooooooooooooooooX.",
      "....XoooooooooooooooX.", "....XoooooooooooooooX.", ".....XoooooooooooooX..",
      "......XoooooooooooX...", "......XoooooooooooX...", "......XoooooooooooX...",
      "......XXXXXXXXXXXXX...",
  };
  constexpr int kRows = sizeof kHand / sizeof kHand[0];
  constexpr int kCols = 22;
  constexpr int origin = kCentre - (kCols - 1) / 2;  // centres the hand on the hotspot
  QImage image = TransparentImage(kPointerSize);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kCols; ++x) {
      const char c = kHand[y][x];
      if (c == 'X') image.setPixelColor(origin + x, origin + y, v.ink);
      else if (c == 'o') image.setPixelColor(origin + x, origin + y, v.halo);
    }
  return image;
}

// Layer button: three sheets stacked; the hidden layer's sheets are grey and
// struck through.
QImage LayerPicture(int size, bool shown) {
  QImage image = TransparentImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 16.0, size / 16.0);
  const QColor fills[] = {shown ? QColor(0xb8, 0xd4, 0xee) : QColor(0xe4, 0xe4, 0xe4),
                          shown ? QColor(0x7f, 0xb0, 0xdf) : QColor(0xd6, 0xd6, 0xd6),
                          shown ? QColor(0x3f, 0x86, 0xcc) : QColor(0xc8, 0xc8, 0xc8)};
  const QColor edge = shown ? palette::Navy : QColor(0x8c, 0x8c, 0x8c);
  for (int n = 0; n < 3; ++n) {
    const qreal y = 8.5 - 3 * n;
    p.setPen(QPen(edge, 16.0 / size * (size >= 32 ? 1.4 : 1.0), Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.setBrush(fills[n]);
    p.drawPolygon(QPolygonF({{1, y + 3}, {8, y}, {15, y + 3}, {8, y + 6}}));
  }
  if (!shown) {
    p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 14), QPointF(13.5, 2));
    p.setPen(QPen(QColor(0xcc, 0x2b, 0x2b), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 14), QPointF(13.5, 2));
  }
  return image;
}

}  // namespace

void AddCanvasCursors(SupportFiles& out) {
  const QPoint hotspot(kCentre, kCentre);
  const QImage text = TextPointerShape();
  const QImage select = SelectPointerShape();
  for (const Variant& v : kVariants) {
    const QString s = QString::fromLatin1(v.suffix);
    out.push_back({"Support/Font" + s + ".ico", EncodeIcon({{Outlined(text, v.ink, v.halo), hotspot}})});
    out.push_back({"Support/Select" + s + ".cur", EncodeCursor({{Outlined(select, v.ink, v.halo), QPoint(0, 0)}})});
    out.push_back({"Support/Hand" + s + ".cur", EncodeCursor({{HandPointer(v), hotspot}})});
  }
  for (bool shown : {true, false})
    out.push_back({shown ? "Support/LyrOn.ico" : "Support/LyrOff.ico",
                   EncodeIcon({{LayerPicture(16, shown), {}}, {LayerPicture(32, shown), {}}})});
}

}  // namespace make_support
