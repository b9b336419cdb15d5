// Pictures of the property combos: colour swatches, line types and widths,
// drawn pixel by pixel so they stay crisp at their small size.
#include "support_files.h"

#include <QPainter>

#include <algorithm>
#include <initializer_list>

namespace make_support {
namespace {

constexpr int kSwatchW = 32;
constexpr int kSwatchH = 14;
constexpr int kLineW = 64;
constexpr int kLineH = 14;
const QColor kBorder{0x40, 0x40, 0x40};

QImage Swatch(const QColor& left, const QColor& right) {
  QImage image(kSwatchW, kSwatchH, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  // One pixel of white around the framed field keeps it apart from the combo's highlight.
  p.fillRect(2, 2, (kSwatchW - 4) / 2, kSwatchH - 4, left);
  p.fillRect(2 + (kSwatchW - 4) / 2, 2, (kSwatchW - 4) / 2, kSwatchH - 4, right);
  p.setPen(kBorder);
  p.drawRect(1, 1, kSwatchW - 3, kSwatchH - 3);
  return image;
}

// A horizontal black line of the given thickness following an on/off pattern
// of pixel runs (empty pattern: solid).
QImage LinePicture(std::initializer_list<int> pattern, int thickness) {
  QImage image(kLineW, kLineH, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  const int x0 = 3;
  const int x1 = kLineW - 3;
  const int y = (kLineH - thickness) / 2;
  if (pattern.size() == 0) {
    p.fillRect(x0, y, x1 - x0, thickness, Qt::black);
    return image;
  }
  int x = x0;
  bool on = true;
  while (x < x1) {
    for (int run : pattern) {
      if (x >= x1) break;
      if (on) p.fillRect(x, y, std::min(run, x1 - x), thickness, Qt::black);
      x += run;
      on = !on;
    }
  }
  return image;
}

}  // namespace

void AddComboPictures(SupportFiles& out) {
  out.push_back({"Support/Col00.bmp", EncodeBmp24(Swatch(Qt::white, Qt::black))});
  struct Colour {
    int index;
    QColor rgb;
  };
  const Colour colours[] = {
      {2, {255, 0, 0}},      {3, {0, 255, 0}},      {4, {0, 0, 255}},     {5, {255, 255, 0}},
      {6, {255, 0, 255}},    {7, {0, 255, 255}},    {9, {192, 0, 128}},   {10, {192, 128, 64}},
      {11, {255, 128, 0}},   {12, {128, 192, 128}}, {13, {0, 128, 255}},  {14, {128, 64, 255}},
      {15, {192, 192, 192}}, {16, {128, 128, 128}},
  };
  for (const Colour& c : colours)
    out.push_back({QStringLiteral("Support/Col%1.bmp").arg(c.index, 2, 10, QLatin1Char('0')),
                   EncodeBmp24(Swatch(c.rgb, c.rgb))});

  // Solid, dashed, dotted, dash-dot, dash-dot-dot.
  out.push_back({"Support/Line1.bmp", EncodeBmp24(LinePicture({}, 1))});
  out.push_back({"Support/Line2.bmp", EncodeBmp24(LinePicture({8, 4}, 1))});
  out.push_back({"Support/Line3.bmp", EncodeBmp24(LinePicture({2, 3}, 1))});
  out.push_back({"Support/Line4.bmp", EncodeBmp24(LinePicture({12, 3, 2, 3}, 1))});
  out.push_back({"Support/Line5.bmp", EncodeBmp24(LinePicture({12, 3, 2, 3, 2, 3}, 1))});
  for (int width = 1; width <= 3; ++width)
    out.push_back({QStringLiteral("Support/Lwith%1.bmp").arg(width), EncodeBmp24(LinePicture({}, width))});
}

}  // namespace make_support
