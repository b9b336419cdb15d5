// Our one-pixel stroke writer against the painter's cosmetic pen: the same
// pixels for lines, polylines, ellipses and arc paths, in and across the
// image's edges and inside a clip.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "platform/pen_raster.h"

using platform::PenRaster;

namespace {

constexpr int kWidth = 200, kHeight = 150;
constexpr QRgb kInk = 0xFFFF0000u;

// Draws one case both ways; empty when the pixels agree, else the first
// pixel that differs.
QString Compare(const QRect& clip, const std::function<void(QPainter&)>& painter,
                const std::function<void(PenRaster&)>& ours) {
  QImage want(kWidth, kHeight, QImage::Format_RGB32), got(kWidth, kHeight, QImage::Format_RGB32);
  want.fill(0xFF000000u);
  got.fill(0xFF000000u);
  {
    QPainter p(&want);
    QPen pen{QColor::fromRgb(kInk)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (clip != want.rect()) p.setClipRect(clip);
    painter(p);
  }
  PenRaster r(got, clip, kInk);
  ours(r);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (want.pixel(x, y) != got.pixel(x, y))
        return QString("pixel %1,%2: painter %3, ours %4")
            .arg(x)
            .arg(y)
            .arg(want.pixel(x, y) & 0xFFFFFF, 0, 16)
            .arg(got.pixel(x, y) & 0xFFFFFF, 0, 16);
  return {};
}

QString Describe(const std::vector<QPointF>& points) {
  QString s;
  for (const QPointF& p : points) s += QString(" (%1,%2)").arg(p.x()).arg(p.y());
  return s;
}

struct PenRasterCases : ::testing::Test {
  std::mt19937 rng{7};
  int Any(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  // Whole pixels, near the image or far across its edges.
  std::vector<QPointF> Points(int n, int reach) {
    std::vector<QPointF> v;
    for (int i = 0; i < n; ++i) v.emplace_back(Any(-reach, kWidth + reach), Any(-reach, kHeight + reach));
    return v;
  }
  // Every third case inside a clip, as the exclusive-or pen draws.
  QRect Clip(int i) {
    return i % 3 ? QRect(0, 0, kWidth, kHeight) : QRect(Any(0, 80), Any(0, 60), Any(10, 150), Any(10, 100));
  }
};

}  // namespace

TEST_F(PenRasterCases, LinesAsThePainterDrawsThem) {
  for (int i = 0; i < 600; ++i) {
    const std::vector<QPointF> v = Points(2, i % 2 ? 40 : 600);
    const QRect clip = Clip(i);
    const QString fault = Compare(
        clip, [&](QPainter& p) { p.drawLine(v[0], v[1]); }, [&](PenRaster& r) { r.Line(v[0], v[1]); });
    ASSERT_TRUE(fault.isEmpty()) << "line" << Describe(v).toStdString() << ": " << fault.toStdString();
  }
  // A point, and a line of no length.
  const QPointF at(17, 23);
  EXPECT_TRUE(Compare(QRect(0, 0, kWidth, kHeight), [&](QPainter& p) { p.drawLine(at, at); },
                      [&](PenRaster& r) { r.Line(at, at); })
                  .isEmpty());
  EXPECT_TRUE(Compare(QRect(0, 0, kWidth, kHeight), [&](QPainter& p) { p.drawPoint(at); },
                      [&](PenRaster& r) { r.Point(at); })
                  .isEmpty());
}

// The joints are where the painter's pen is subtle: a pixel neither doubled
// nor dropped, a turn filled, a run going on past a joint outside the image
// moved half a step, and a closed figure's first joint made with its last.
TEST_F(PenRasterCases, PolylinesJoinAsThePainterJoinsThem) {
  std::vector<std::vector<QPointF>> cases = {
      {{178, 144}, {209, 75}, {149, 5}},   // the joint outside the image
      {{209, 75}, {149, 5}, {100, 100}},
      {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}},  // closed square
      {{10, 10}, {11, 10}, {12, 11}, {12, 12}, {30, 40}},  // steps of a pixel
  };
  for (int i = 0; i < 300; ++i) cases.push_back(Points(Any(2, 8), i % 2 ? 40 : 600));
  // Rings of short chords, closed or one chord short, as curves are drawn.
  for (int i = 0; i < 300; ++i) {
    std::vector<QPointF> ring;
    const int cx = Any(0, kWidth), cy = Any(0, kHeight), n = Any(3, 40);
    for (int k = 0; k < n; ++k)
      ring.emplace_back(std::round(cx + Any(5, 60) * std::cos(k * 6.283 / n)),
                        std::round(cy + Any(5, 40) * std::sin(k * 6.283 / n)));
    if (i % 2) ring.push_back(ring.front());
    cases.push_back(ring);
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::vector<QPointF>& v = cases[i];
    const QString fault = Compare(
        Clip(int(i)), [&](QPainter& p) { p.drawPolyline(v.data(), int(v.size())); },
        [&](PenRaster& r) { r.Polyline(v.data(), int(v.size())); });
    ASSERT_TRUE(fault.isEmpty()) << "polyline" << Describe(v).toStdString() << ": " << fault.toStdString();
  }
}

TEST_F(PenRasterCases, EllipsesAsThePainterDrawsThem) {
  for (int i = 0; i < 600; ++i) {
    // Odd and even sizes, flat, tall and one pixel thin, partly outside.
    const int cx = Any(-20, kWidth + 20), cy = Any(-20, kHeight + 20), rx = Any(1, 90), ry = Any(1, 90);
    const QRect clip = Clip(i);
    const QString fault = Compare(
        clip, [&](QPainter& p) { p.drawEllipse(QPointF(cx, cy), rx, ry); },
        [&](PenRaster& r) { r.Ellipse(QRect(cx - rx, cy - ry, 2 * rx, 2 * ry)); });
    ASSERT_TRUE(fault.isEmpty()) << "ellipse " << cx << "," << cy << " " << rx << "x" << ry << ": "
                                 << fault.toStdString();
  }
}

TEST_F(PenRasterCases, ArcPathsAsThePainterDrawsThem) {
  for (int i = 0; i < 600; ++i) {
    const int reach = i % 2 ? 20 : 600;
    const int cx = Any(-reach, kWidth + reach), cy = Any(-reach, kHeight + reach);
    const int rx = Any(1, 6 * reach), ry = Any(1, 6 * reach);
    const double start = Any(0, 6283) / 1000.0 * 180 / M_PI, sweep = Any(1, 6283) / 1000.0 * 180 / M_PI;
    const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
    QPainterPath path;
    path.arcMoveTo(box, start);
    path.arcTo(box, start, sweep);
    const QString fault = Compare(
        Clip(i), [&](QPainter& p) { p.drawPath(path); }, [&](PenRaster& r) { r.Path(path); });
    ASSERT_TRUE(fault.isEmpty()) << "arc " << cx << "," << cy << " " << rx << "x" << ry << " from " << start
                                 << " by " << sweep << ": " << fault.toStdString();
  }
}

// One writer draws several figures in turn, each as its own painter call.
TEST_F(PenRasterCases, EachCallStartsAfresh) {
  const std::vector<QPointF> a{{20, 20}, {120, 30}}, b{{120, 100}, {20, 90}, {30, 10}};
  const QString fault = Compare(
      QRect(0, 0, kWidth, kHeight),
      [&](QPainter& p) {
        p.drawPolyline(a.data(), int(a.size()));
        p.drawPolyline(b.data(), int(b.size()));
        p.drawLine(QPointF(150, 140), QPointF(190, 10));
      },
      [&](PenRaster& r) {
        r.Polyline(a.data(), int(a.size()));
        r.Polyline(b.data(), int(b.size()));
        r.Line(QPointF(150, 140), QPointF(190, 10));
      });
  EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
}
