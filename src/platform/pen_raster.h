// Aliased strokes of a one-pixel solid pen written straight into a 32-bit
// image, pixel for pixel as the painter's cosmetic pen draws them, without
// the painter's per-pixel span calls (the redraw of a full drawing spends
// most of its time there).
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRect>

#include <cstdint>

namespace platform {

class PenRaster {
 public:
  // Draws on image (32 bits a pixel) inside clip, in the opaque colour.
  PenRaster(QImage& image, const QRect& clip, QRgb color);

  // As QPainter::drawPoint, drawLine, drawPolyline, drawEllipse of a whole-pixel
  // rectangle (width and height 1 or more) and drawPath with no brush draw
  // with a cosmetic solid pen of width 0, no transform and no antialiasing.
  void Point(const QPointF& a);
  void Line(const QPointF& a, const QPointF& b);
  void Polyline(const QPointF* points, int count);
  void Ellipse(const QRect& box);
  void Path(const QPainterPath& path);

 private:
  struct Pixel {
    int x, y;
  };
  struct Spot {
    double x, y;
  };
  bool ClipAxis(double& u1, double& v1, double& u2, double& v2, double lo, double hi);
  bool ClipToDevice(double& x1, double& y1, double& x2, double& y2);
  bool Segment(double x1, double y1, double x2, double y2, int caps);
  void ClosingSegment(double x1, double y1, double x2, double y2);
  void Cubic(const Spot& start, const Spot& c1, const Spot& c2, const Spot& end, int level, int caps);
  void Plot(int x, int y) {
    if (x >= clip_.left() && x <= clip_.right() && y >= clip_.top() && y <= clip_.bottom())
      pixels_[std::ptrdiff_t(y) * stride_ + x] = color_;
  }
  void Span(int x, int len, int y);
  void EllipseRow(int x, int y, int length, const QRect& box);
  void Begin();

  std::uint32_t* pixels_;
  std::ptrdiff_t stride_;
  QRect clip_;
  std::uint32_t color_;
  double xmin_, xmax_, ymin_, ymax_;
  // Between the segments of one call: the direction and last pixel of the
  // segment before, so that a joint neither doubles nor drops a pixel.
  int lastDir_;
  Pixel lastPixel_;
  bool lastAxisAligned_;
};

}  // namespace platform
