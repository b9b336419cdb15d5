#include "platform/pen_raster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

enum Caps { kNoCaps = 0, kCapBegin = 1, kCapEnd = 2 };
// Directions as bits: a reversal along one axis is the direction xor its mask.
enum Dir { kDown = 1, kUp = 2, kRight = 4, kLeft = 8, kVertical = kDown | kUp, kHorizontal = kRight | kLeft };

// No pixel before: the segment joins onto nothing.
constexpr int kNone = INT_MIN;

int SwapCaps(int caps) { return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1); }
// 26.6 fixed point, cut toward zero as the painter converts.
int Fixed6(double v) { return static_cast<int>(v * 64.); }
std::int64_t Div16(std::int64_t a, std::int64_t b) { return (a * 65536) / b; }

}  // namespace

PenRaster::PenRaster(QImage& image, const QRect& clip, QRgb color)
    : pixels_(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride_(image.bytesPerLine() / 4),
      clip_(clip.intersected(image.rect())),
      color_(color | 0xFF000000u) {
  // The device's bounds, a pixel wider, which every segment is cut to first.
  xmin_ = -1;
  xmax_ = image.width() + 1;
  ymin_ = -1;
  ymax_ = image.height() + 1;
}

// Each drawing call starts afresh, as each of the painter's calls does.
void PenRaster::Begin() {
  lastDir_ = kRight;
  lastPixel_ = {kNone, kNone};
  lastAxisAligned_ = false;
}

// Cuts the segment where u leaves [lo, hi], v following it; false when
// nothing is left. A cut end joins onto nothing.
bool PenRaster::ClipAxis(double& u1, double& v1, double& u2, double& v2, double lo, double hi) {
  if (u1 < lo) {
    if (u2 <= lo) return lastPixel_.x = kNone, false;
    v1 += (v2 - v1) / (u2 - u1) * (lo - u1);
    u1 = lo;
  } else if (u1 > hi) {
    if (u2 >= hi) return lastPixel_.x = kNone, false;
    v1 += (v2 - v1) / (u2 - u1) * (hi - u1);
    u1 = hi;
  }
  if (u2 < lo || u2 > hi) {
    const double to = u2 < lo ? lo : hi;
    lastPixel_.x = kNone;
    v2 += (v2 - v1) / (u2 - u1) * (to - u2);
    u2 = to;
  }
  return true;
}

// True when nothing of the segment is left inside the device's bounds.
bool PenRaster::ClipToDevice(double& x1, double& y1, double& x2, double& y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return true;
  return !ClipAxis(x1, y1, x2, y2, xmin_, xmax_) || !ClipAxis(y1, x1, y2, x2, ymin_, ymax_);
}

// One segment along its major axis, a pixel a step; true when the next
// segment is to start from this one's end.
bool PenRaster::Segment(double rx1, double ry1, double rx2, double ry2, int caps) {
  bool drawn = std::fabs(rx2 - rx1) + std::fabs(ry2 - ry1) >= 1.0;
  if (ClipToDevice(rx1, ry1, rx2, ry2)) return true;
  int a1 = Fixed6(rx1), b1 = Fixed6(ry1), a2 = Fixed6(rx2), b2 = Fixed6(ry2);
  // The minor axis runs as b along the major axis a; vertical segments swap the roles.
  const bool vertical = std::abs(a2 - a1) < std::abs(b2 - b1);
  if (vertical) std::swap(a1, b1), std::swap(a2, b2);
  if (!vertical && a1 == a2) return true;
  int dir = vertical ? kDown : kRight;
  const int mask = vertical ? kVertical : kHorizontal;
  const bool swapped = a1 > a2;
  if (swapped) {
    std::swap(a1, a2);
    std::swap(b1, b2);
    caps = SwapCaps(caps);
    dir = vertical ? kUp : kLeft;
  }
  const std::int64_t inc = Div16(b2 - b1, a2 - a1);
  std::int64_t b = std::int64_t(b1) * 1024;
  if ((lastDir_ ^ mask) == dir) caps |= swapped ? kCapEnd : kCapBegin;
  if (caps & kCapBegin) {
    a1 -= 32;
    b -= inc >> 1;
  }
  if (caps & kCapEnd) a2 += 32;
  int a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
  Pixel last = lastPixel_;
  auto pixel = [&](int major, std::int64_t minor) {
    const int m = int(minor >> 16);
    return vertical ? Pixel{m, major} : Pixel{major, m};
  };
  // A begin cap that rounded past the joint's pixel steps back onto it.
  if ((caps & kCapBegin) && (vertical ? lastPixel_.y : lastPixel_.x) == a + 1) ++a;
  if (a != as) {
    const int round = inc > 0 ? 32 : 0;
    b += ((std::int64_t(a) * 64 + round - a1) * inc) >> 6;
    Pixel first = pixel(a, b);
    last = pixel(as - 1, b + (as - a - 1) * inc);
    if (swapped) std::swap(first, last);
    const bool axisAligned = std::abs(inc) < (1 << 14);
    if (lastPixel_.x != kNone) {
      const int jx = std::abs(lastPixel_.x - first.x), jy = std::abs(lastPixel_.y - first.y);
      if (jx == 0 && jy == 0) {
        // The joint's pixel is drawn once.
        if (swapped) --as;
        else ++a, b += inc;
      } else if (lastDir_ != dir && (((axisAligned && lastAxisAligned_) && jx != 0 && jy != 0) || jx > 1 || jy > 1)) {
        // A turn that would leave a gap gets the pixel between.
        if (swapped) ++as;
        else --a, b -= inc;
      } else if (lastDir_ == dir && jx <= 1 && jy > 1) {
        // Going on the same way after a jump: the run is moved half a step.
        b += inc >> 1;
        const Pixel moved = swapped ? pixel(a, b) : pixel(as - 1, b + (as - a - 1) * inc);
        (vertical ? last.x : last.y) = vertical ? moved.x : moved.y;
      }
    }
    lastDir_ = dir;
    lastAxisAligned_ = axisAligned;
    do {
      const Pixel p = pixel(a, b);
      Plot(p.x, p.y);
      b += inc;
    } while (++a < as);
    drawn = true;
  }
  lastPixel_ = last;
  return drawn;
}

// The direction and last pixel of a closed figure's last segment, for its
// first segment to join onto.
void PenRaster::ClosingSegment(double rx1, double ry1, double rx2, double ry2) {
  lastPixel_ = {kNone, kNone};
  if (ClipToDevice(rx1, ry1, rx2, ry2)) return;
  int a1 = Fixed6(rx1), b1 = Fixed6(ry1), a2 = Fixed6(rx2), b2 = Fixed6(ry2);
  const bool vertical = std::abs(a2 - a1) < std::abs(b2 - b1);
  if (vertical) std::swap(a1, b1), std::swap(a2, b2);
  if (!vertical && a1 == a2) return;
  const bool swapped = a1 > a2;
  if (swapped) std::swap(a1, a2), std::swap(b1, b2);
  const std::int64_t inc = Div16(b2 - b1, a2 - a1);
  std::int64_t b = std::int64_t(b1) * 1024;
  const int a = (a1 + 32) >> 6, as = (a2 + 32) >> 6;
  if (a == as) return;
  const int round = inc > 0 ? 32 : 0;
  b += ((std::int64_t(a) * 64 + round - a1) * inc) >> 6;
  const int major = swapped ? a : as - 1;
  const int minor = int((swapped ? b : b + (as - a - 1) * inc) >> 16);
  lastPixel_ = vertical ? Pixel{minor, major} : Pixel{major, minor};
  lastDir_ = vertical ? (swapped ? kUp : kDown) : (swapped ? kLeft : kRight);
  lastAxisAligned_ = std::abs(inc) < (1 << 14);
}

void PenRaster::Point(const QPointF& p) {
  if (std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) < INT_MAX / 2 && std::fabs(p.y()) < INT_MAX / 2)
    Plot(qRound(p.x()), qRound(p.y()));
}

void PenRaster::Line(const QPointF& p, const QPointF& q) {
  if (p == q) {
    Point(p);
    return;
  }
  Begin();
  Segment(p.x(), p.y(), q.x(), q.y(), kCapBegin | kCapEnd);
}

void PenRaster::Polyline(const QPointF* points, int count) {
  if (count <= 0) return;
  Begin();
  const QPointF* end = points + count;
  const bool closed = points[0] == end[-1];
  int caps = closed ? kNoCaps : kCapBegin;
  if (closed) {
    // The closing segment runs from the point before the last (the last is the first again).
    const QPointF& before = count > 2 ? end[-2] : end[-1];
    ClosingSegment(before.x(), before.y(), points[0].x(), points[0].y());
  }
  QPointF p = points[0];
  for (const QPointF* q = points + 1; q < end; ++q) {
    if (!closed && q == end - 1) caps |= kCapEnd;
    const bool moved = Segment(p.x(), p.y(), q->x(), q->y(), caps);
    // A point that drew nothing is passed over, so short steps add up.
    if (moved || q == points + 1 || q == end - 1) p = *q;
    caps = kNoCaps;
  }
}

void PenRaster::Cubic(const Spot& s, const Spot& c1, const Spot& c2, const Spot& e, int level, int caps) {
  if (level) {
    const double dx = s.x - e.x, dy = s.y - e.y;
    const double len = 0.25 * (std::fabs(dx) + std::fabs(dy));
    if (std::fabs(dx * (e.y - c1.y) - dy * (e.x - c1.x)) >= len ||
        std::fabs(dx * (e.y - c2.y) - dy * (e.x - c2.x)) >= len) {
      const Spot a{(e.x + c2.x) * 0.5, (e.y + c2.y) * 0.5};
      const Spot b{(s.x + c1.x) * 0.5, (s.y + c1.y) * 0.5};
      const Spot c{(c2.x + c1.x) * 0.5, (c2.y + c1.y) * 0.5};
      const Spot a2{(a.x + c.x) * 0.5, (a.y + c.y) * 0.5};
      const Spot b2{(b.x + c.x) * 0.5, (b.y + c.y) * 0.5};
      const Spot m{(a2.x + b2.x) * 0.5, (a2.y + b2.y) * 0.5};
      Cubic(s, b, b2, m, level - 1, caps & kCapBegin);
      Cubic(m, a2, a, e, level - 1, caps & kCapEnd);
      return;
    }
  }
  Segment(s.x, s.y, e.x, e.y, caps);
}

void PenRaster::Path(const QPainterPath& path) {
  Begin();
  const int n = path.elementCount();
  int i = 0;
  while (i < n) {
    // One subpath: from its move to the next.
    int e = i + 1;
    while (e < n && path.elementAt(e).type != QPainterPath::MoveToElement) ++e;
    const QPainterPath::Element first = path.elementAt(i), lastEl = path.elementAt(e - 1);
    Spot p{first.x, first.y};
    lastPixel_ = {kNone, kNone};
    const bool closed = first.x == lastEl.x && first.y == lastEl.y;
    if (closed) {
      const QPainterPath::Element before = path.elementAt(e - 2 >= 0 ? e - 2 : 0);
      ClosingSegment(before.x, before.y, lastEl.x, lastEl.y);
    }
    int caps = closed ? kNoCaps : kCapBegin;
    ++i;
    while (i < e) {
      const QPainterPath::Element el = path.elementAt(i);
      if (el.type == QPainterPath::LineToElement) {
        if (!closed && i == e - 1) caps |= kCapEnd;
        Segment(p.x, p.y, el.x, el.y, caps);
        p = {el.x, el.y};
        ++i;
      } else {
        if (!closed && i == e - 3) caps |= kCapEnd;
        const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
        const Spot end{to.x, to.y};
        Cubic(p, {el.x, el.y}, {c2.x, c2.y}, end, 6, caps);
        p = end;
        i += 3;
      }
      caps = kNoCaps;
    }
  }
}

void PenRaster::Span(int x, int len, int y) {
  if (y < clip_.top() || y > clip_.bottom()) return;
  int x0 = std::max(x, clip_.left()), x1 = std::min(x + len - 1, clip_.right());
  std::uint32_t* row = pixels_ + std::ptrdiff_t(y) * stride_;
  for (int px = x0; px <= x1; ++px) row[px] = color_;
}

// The four mirrored runs of one step of the midpoint ellipse (x, y about the middle).
void PenRaster::EllipseRow(int x, int y, int length, const QRect& r) {
  if (length == 0) return;
  const int midx = r.x() + (r.width() + 1) / 2, midy = r.y() + (r.height() + 1) / 2;
  x += midx;
  y = midy - y;
  const int leftX = midx + (midx - x) - (length - 1) - (r.width() & 1);
  const int leftLen = std::min(length, x - leftX);
  const int lowY = midy + (midy - y) - (r.height() & 1);
  Span(leftX, leftLen, y);
  Span(x, length, y);
  if (y < lowY) {
    Span(leftX, leftLen, lowY);
    Span(x, length, lowY);
  }
}

void PenRaster::Ellipse(const QRect& r) {
  const double a = double(r.width()) / 2, b = double(r.height()) / 2;
  double d = b * b - (a * a * b) + 0.25 * a * a;
  int x = 0, y = (r.height() + 1) / 2, startx = 0;
  while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
    if (d < 0) {
      d += b * b * (2 * x + 3);
      ++x;
    } else {
      d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
      EllipseRow(startx, y, x - startx + 1, r);
      startx = ++x;
      --y;
    }
  }
  EllipseRow(startx, y, x - startx + 1, r);
  d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
  const int miny = r.height() & 1;
  while (y > miny) {
    if (d < 0) {
      d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
      ++x;
    } else {
      d += a * a * (-2 * y + 3);
    }
    --y;
    EllipseRow(x, y, 1, r);
  }
}

}  // namespace platform
