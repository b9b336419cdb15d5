/*
 * Turns drawing calls into one flat list of typed, rounded points, and logical fonts into text
 * outlines. Figures append to the list only while the bracket is open, whereas moves and the "To"
 * figures shift the current position either way. A figure continued from that position writes its
 * starting move late, when the first line or curve arrives, and one flag tells whether that move
 * is still due. Flattening rewrites the finished list in place, and the painter path is rebuilt
 * from it on demand. Closing is a mark on a figure's last point, not a point of its own.
 */
#include "platform/metafile/gdi_path.h"

#include "platform/metafile/font_faces.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace metafile {
namespace {

constexpr double kPi = std::numbers::pi;

// The figure box of a shape record: right and bottom lie outside it.
struct Oval {
  double cx, cy, rx, ry;
  explicit Oval(const RectL& box) {
    const double l = std::min(box.left, box.right), t = std::min(box.top, box.bottom);
    const double r = std::max(box.left, box.right) - 1.0, b = std::max(box.top, box.bottom) - 1.0;
    // A box of no width still gets a centre on its edge: left = right = 5 gives l = 5, r = 4, cx =
    // 5 and rx = 0. A box from 0 to 10 gives cx = rx = 4.5.
    cx = (l + std::max(l, r)) / 2, cy = (t + std::max(t, b)) / 2;
    rx = std::max(0.0, r - l) / 2, ry = std::max(0.0, b - t) / 2;
  }
  // The parameter angle (counter-clockwise as seen, y downward) where the
  // ray from the centre through p meets the ellipse.
  double AngleOf(PointL p) const { return std::atan2(-(p.y - cy) * rx, (p.x - cx) * ry); }
};

}  // namespace

std::int32_t DeviceUnit(double v) {
  constexpr double kMax = std::numeric_limits<std::int32_t>::max(), kMin = std::numeric_limits<std::int32_t>::min();
  // Written as a negated comparison so that NaN lands here too and never reaches the rounding,
  // whose result for it is unspecified.
  if (!(v >= kMin)) return v > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
  return v >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(std::lround(v));
}

void GdiPath::Begin() {
  points_.clear();
  state_ = State::Open;
  figureOpen_ = false;
}

void GdiPath::End() {
  if (state_ == State::Open) state_ = State::Closed;
}

void GdiPath::Abort() {
  points_.clear();
  state_ = State::None;
  figureOpen_ = false;
}

void GdiPath::SetCurrent(PointL p) {
  // Setting the same position again keeps the figure running; a real change makes the next line
  // begin with a new move.
  if (p == current_) return;
  current_ = p;
  figureOpen_ = false;
}

void GdiPath::Add(double x, double y, std::uint8_t type) {
  points_.push_back({DeviceUnit(x), DeviceUnit(y), type});
}

void GdiPath::StartFigure() {
  // The move is written only now, so several MoveTo calls in a row leave no stray points in the
  // list.
  if (!figureOpen_) Add(current_.x, current_.y, PathType::MoveTo);
  figureOpen_ = true;
}

void GdiPath::CloseFigure() {
  // A bare move is never marked, since there is nothing to close. The current position stays put,
  // so a line after this starts a new figure from there, not from the closed figure's start.
  if (IsOpen() && !points_.empty() && points_.back().type != PathType::MoveTo)
    points_.back().type |= PathType::CloseFigure;
  figureOpen_ = false;
}

void GdiPath::MoveTo(PointL p) {
  current_ = p;
  figureOpen_ = false;  // the next line starts its figure here
}

void GdiPath::LineTo(PointL p) {
  if (IsOpen()) {
    StartFigure();
    Add(p.x, p.y, PathType::LineTo);
  }
  current_ = p;
}

void GdiPath::Rectangle(const RectL& box) {
  if (!IsOpen()) return;
  const std::int32_t l = std::min(box.left, box.right), t = std::min(box.top, box.bottom);
  // The far edges are exclusive but never fall before the near ones: a box from 0 to 10 spans 0 to
  // 9, an empty one collapses to a single point.
  const std::int32_t r = std::max(l, std::max(box.left, box.right) - 1), b = std::max(t, std::max(box.top, box.bottom) - 1);
  // Counter-clockwise as seen, like every closed figure of the device.
  Add(r, t, PathType::MoveTo);
  Add(l, t, PathType::LineTo);
  Add(l, b, PathType::LineTo);
  Add(r, b, PathType::LineTo);
  figureOpen_ = true;
  CloseFigure();
}

// Appends only handles and end points; the caller must already have added the arc's start as the
// last point, because each group begins where the previous one ended. The sweep must be positive,
// in radians.
void GdiPath::AddArc(double cx, double cy, double rx, double ry, double from, double sweep) {
  // Quarter turns at most, each one Bézier group of handle factor 4/3 tan(a/4).
  const int n = std::max(1, int(std::ceil(sweep / (kPi / 2) - 1e-9)));
  const double step = sweep / n, k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < n; ++i) {
    const double a = from + i * step, b = a + step;
    Add(cx + rx * std::cos(a) - k * rx * std::sin(a), cy - ry * std::sin(a) - k * ry * std::cos(a), PathType::BezierTo);
    Add(cx + rx * std::cos(b) + k * rx * std::sin(b), cy - ry * std::sin(b) + k * ry * std::cos(b), PathType::BezierTo);
    Add(cx + rx * std::cos(b), cy - ry * std::sin(b), PathType::BezierTo);
  }
}

void GdiPath::Ellipse(const RectL& box) {
  if (!IsOpen()) return;
  const Oval e(box);
  Add(e.cx + e.rx, e.cy, PathType::MoveTo);
  AddArc(e.cx, e.cy, e.rx, e.ry, 0, 2 * kPi);
  figureOpen_ = true;
  CloseFigure();
}

void GdiPath::RoundRect(const RectL& box, std::int32_t cornerW, std::int32_t cornerH) {
  if (!IsOpen()) return;
  const double l = std::min(box.left, box.right), t = std::min(box.top, box.bottom);
  const double r = std::max(l, std::max(box.left, box.right) - 1.0), b = std::max(t, std::max(box.top, box.bottom) - 1.0);
  // The corner sizes are full ellipse diameters, hence the halving. Capping them at the box keeps
  // opposite corners from overlapping: with r - l = 10, a corner width of 20 gives rx = 5 and the
  // arcs meet in the middle.
  const double rx = std::min<double>(std::abs(cornerW), r - l) / 2, ry = std::min<double>(std::abs(cornerH), b - t) / 2;
  Add(r, t + ry, PathType::MoveTo);
  AddArc(r - rx, t + ry, rx, ry, 0, kPi / 2);
  Add(l + rx, t, PathType::LineTo);
  AddArc(l + rx, t + ry, rx, ry, kPi / 2, kPi / 2);
  Add(l, b - ry, PathType::LineTo);
  AddArc(l + rx, b - ry, rx, ry, kPi, kPi / 2);
  Add(r - rx, b, PathType::LineTo);
  // The last arc ends on the right side at b - ry; the close mark supplies the remaining right
  // edge up to the first point.
  AddArc(r - rx, b - ry, rx, ry, 3 * kPi / 2, kPi / 2);
  figureOpen_ = true;
  CloseFigure();
}

void GdiPath::Arc(std::uint32_t kind, const RectL& box, PointL start, PointL end) {
  const Oval e(box);
  const double a1 = e.AngleOf(start);
  // The difference of two angles may be negative, and the arc runs counter-clockwise, so whole
  // turns are added: from 90° to 0° is -90°, which becomes 270° and three Bézier groups.
  double sweep = e.AngleOf(end) - a1;
  while (sweep <= 1e-12) sweep += 2 * kPi;  // both radials on one ray: the whole ellipse
  // The given points only set directions; the arc begins and ends on the ellipse itself, however
  // far away they lie.
  const double sx = e.cx + e.rx * std::cos(a1), sy = e.cy - e.ry * std::sin(a1);
  const PointL endPoint{DeviceUnit(e.cx + e.rx * std::cos(a1 + sweep)), DeviceUnit(e.cy - e.ry * std::sin(a1 + sweep))};
  if (!IsOpen()) {
    if (kind == Emr::ArcTo) current_ = endPoint;
    return;
  }
  switch (kind) {
    case Emr::ArcTo:
      // ArcTo first draws a line from the current position to the arc's start, in the same figure.
      StartFigure();
      Add(sx, sy, PathType::LineTo);
      break;
    case Emr::Pie:
      // Starting at the centre lets the close mark draw the second radius back to it.
      Add(e.cx, e.cy, PathType::MoveTo);
      Add(sx, sy, PathType::LineTo);
      break;
    default: Add(sx, sy, PathType::MoveTo);
  }
  AddArc(e.cx, e.cy, e.rx, e.ry, a1, sweep);
  // After ArcTo the figure stays open, with the current position at the arc's end, so a following
  // LineTo continues without a new move.
  figureOpen_ = true;
  if (kind == Emr::ArcTo) current_ = endPoint;
  else if (kind == Emr::Chord || kind == Emr::Pie) CloseFigure();
  else figureOpen_ = false;  // an arc leaves the current position where it was
}

void GdiPath::Polyline(const std::vector<PointL>& pts) {
  // Like the other figures with their own start point, this neither uses nor moves the current
  // position.
  if (!IsOpen() || pts.size() < 2) return;
  Add(pts[0].x, pts[0].y, PathType::MoveTo);
  for (std::size_t i = 1; i < pts.size(); ++i) Add(pts[i].x, pts[i].y, PathType::LineTo);
  figureOpen_ = false;
}

void GdiPath::PolylineTo(const std::vector<PointL>& pts) {
  if (pts.empty()) return;
  if (IsOpen()) {
    StartFigure();
    for (const PointL& p : pts) Add(p.x, p.y, PathType::LineTo);
  }
  current_ = pts.back();
}

void GdiPath::PolyBezier(const std::vector<PointL>& pts) {
  // One start point plus three per curve: 4, 7, 10 and so on. Other counts are dropped whole, as a
  // partial group would break the grouping in threes that the readers of the list rely on.
  if (!IsOpen() || pts.size() < 4 || pts.size() % 3 != 1) return;
  Add(pts[0].x, pts[0].y, PathType::MoveTo);
  for (std::size_t i = 1; i < pts.size(); ++i) Add(pts[i].x, pts[i].y, PathType::BezierTo);
  figureOpen_ = false;
}

void GdiPath::PolyBezierTo(const std::vector<PointL>& pts) {
  // The start is the current position, so the count must be a multiple of three; a rejected list
  // doesn't move the position either.
  if (pts.empty() || pts.size() % 3 != 0) return;
  if (IsOpen()) {
    StartFigure();
    for (const PointL& p : pts) Add(p.x, p.y, PathType::BezierTo);
  }
  current_ = pts.back();
}

void GdiPath::Polygon(const std::vector<PointL>& pts) {
  if (!IsOpen() || pts.size() < 2) return;
  Add(pts[0].x, pts[0].y, PathType::MoveTo);
  for (std::size_t i = 1; i < pts.size(); ++i) Add(pts[i].x, pts[i].y, PathType::LineTo);
  figureOpen_ = true;
  CloseFigure();
}

void GdiPath::AddOutline(const QPainterPath& outline) {
  if (!IsOpen()) return;
  // Index of the current subpath's move; points_ before it belong to earlier figures and must not
  // be touched.
  std::size_t figureStart = points_.size();
  auto closeFigure = [&] {
    if (points_.size() > figureStart + 1) {
      // A subpath that returns to its start by a line closes there instead.
      const PathPoint& first = points_[figureStart];
      // Compared after rounding to device points. Move A, lines B, C, A becomes A, B, C with the
      // mark on C. Only a line may be removed, since a curve's end completes its group, and at
      // least one point after the move is kept.
      if (points_.back().type == PathType::LineTo && points_.back().x == first.x && points_.back().y == first.y &&
          points_.size() > figureStart + 2)
        points_.pop_back();
      points_.back().type |= PathType::CloseFigure;
    } else if (points_.size() == figureStart + 1) {
      points_.pop_back();  // a lone move draws nothing
    }
    figureStart = points_.size();
  };
  for (int i = 0; i < outline.elementCount(); ++i) {
    const QPainterPath::Element el = outline.elementAt(i);
    switch (el.type) {
      case QPainterPath::MoveToElement:
        // Finishes the previous subpath; before the first one there are no new points and this
        // does nothing.
        closeFigure();
        Add(el.x, el.y, PathType::MoveTo);
        break;
      case QPainterPath::LineToElement: Add(el.x, el.y, PathType::LineTo); break;
      default: Add(el.x, el.y, PathType::BezierTo); break;  // a curve and its two data points
    }
  }
  closeFigure();
  figureOpen_ = false;
}

void GdiPath::Flatten() {
  std::vector<PathPoint> flat;
  flat.reserve(points_.size());
  for (std::size_t i = 0; i < points_.size();) {
    const PathPoint& p = points_[i];
    // Ordinary points are copied. A Bézier point without a full group, or with no point before it,
    // turns into a line and keeps its close mark.
    if ((p.type & ~PathType::CloseFigure) != PathType::BezierTo || i + 2 >= points_.size() || flat.empty()) {
      flat.push_back(p);
      if ((p.type & ~PathType::CloseFigure) == PathType::BezierTo) flat.back().type = std::uint8_t(PathType::LineTo | (p.type & PathType::CloseFigure));
      ++i;
      continue;
    }
    const QPointF p0(flat.back().x, flat.back().y), p1(p.x, p.y), p2(points_[i + 1].x, points_[i + 1].y),
        p3(points_[i + 2].x, points_[i + 2].y);
    // The control polygon is never shorter than the curve, so it bounds the length without
    // measuring the curve.
    const double len = QLineF(p0, p1).length() + QLineF(p1, p2).length() + QLineF(p2, p3).length();
    // Clamped before the conversion: far-apart points make a length no int holds.
    const double pieces = std::ceil(len / 3);
    // About one line per 3 units, from 1 to 128: a polygon of length 60 gives 20 lines, coincident
    // points give one.
    const int n = !(pieces >= 1) ? 1 : pieces > 128 ? 128 : int(pieces);
    for (int s = 1; s <= n; ++s) {
      const double t = double(s) / n, u = 1 - t;
      const QPointF q = u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      const bool last = s == n;
      // At t = 1 the formula yields the group's end point itself, so the next group starts exactly
      // there; only this last line inherits the close mark.
      flat.push_back({DeviceUnit(q.x()), DeviceUnit(q.y()),
                      std::uint8_t(PathType::LineTo | (last ? (points_[i + 2].type & PathType::CloseFigure) : 0))});
    }
    i += 3;
  }
  points_ = std::move(flat);
}

QPainterPath GdiPath::ToPainterPath() const {
  QPainterPath path;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const PathPoint& p = points_[i];
    const std::uint8_t kind = p.type & ~PathType::CloseFigure;
    if (kind == PathType::MoveTo) {
      path.moveTo(p.x, p.y);
    } else if (kind == PathType::BezierTo && i + 2 < points_.size()) {
      path.cubicTo(p.x, p.y, points_[i + 1].x, points_[i + 1].y, points_[i + 2].x, points_[i + 2].y);
      // Leaves i on the group's end point, where the close mark sits, so the test below reads the
      // right one.
      i += 2;
    } else {
      path.lineTo(p.x, p.y);
    }
    if (points_[i].type & PathType::CloseFigure) path.closeSubpath();
  }
  return path;
}

double EmOfLogFont(const LogFont& f) {
  double em = std::abs(double(f.height));
  // Positive is a cell height, negative an em height: 20 gives 17.2, -20 gives 20.
  if (f.height > 0) em *= 0.86;
  return em > 0 ? em : 12;
}

QFont FontOfLogFont(const LogFont& f, double emPixels) {
  std::u16string face;
  // Stops at the terminator, or at the end of the array when the name fills it.
  for (char16_t c : f.faceName) {
    if (!c) break;
    face.push_back(c);
  }
  QFont font(QString::fromStdU16String(face));
  font.setFamilies(PaperFamilies(font.family()));
  // Qt rejects pixel sizes of zero or less, so the size is held at 1 or more, also for a
  // non-finite em.
  font.setPixelSize(std::isfinite(emPixels) ? int(std::lround(std::clamp(emPixels, 1.0, 4000.0))) : 1);
  // Weight 0 means "don't care" and becomes normal, 400.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight ? f.weight : 400, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  return font;
}

QPointF TextOffset(const QFontMetricsF& fm, double width, std::uint32_t align) {
  // Each mask covers a two-bit field. Centre and baseline set both bits of theirs, so the fields
  // are compared whole; testing single bits would take centre for right.
  const std::uint32_t h = align & 6, v = align & 24;
  return {h == Gdi::TaCenter ? -width / 2 : h == Gdi::TaRight ? -width : 0.0,
          v == Gdi::TaBaseline ? 0.0 : v == Gdi::TaBottom ? -fm.descent() : fm.ascent()};
}

QPainterPath TextOutline(const QFont& font, const QString& text, QPointF at, std::uint32_t align, double escapement) {
  const QFontMetricsF fm(font);
  QPainterPath glyphs;
  // addText places the baseline at the given point, so the outline is first laid out around the
  // origin, already shifted for its alignment.
  glyphs.addText(TextOffset(fm, fm.horizontalAdvance(text), align), font, text);
  QTransform t;
  t.translate(at.x(), at.y());
  // Qt applies the later call to the points first, so the text turns about its reference point and
  // then moves there. Positive angles turn clockwise with y downward, hence the minus: 900 makes
  // the text run upward.
  t.rotate(-escapement / 10.0);
  return t.map(glyphs);
}

}  // namespace metafile
