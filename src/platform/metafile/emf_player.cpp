/*
 * Draws an enhanced metafile by playing its records through a QPainter. Player works out the scale
 * from the recorded frame to the target; Run then hands each record in order to Record, which
 * changes the device state, the object table or the path, or draws. All drawing but the flood fill
 * goes through Prepare, which sets the painter up from the state each time, because text and
 * pixels alter its transform in between. While a path bracket is open, lines, shapes and text are
 * gathered in the path, which a later stroke, fill or clip record consumes.
 */
#include "platform/metafile/emf_player.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/binary_io.h"
#include "platform/metafile/charsets.h"
#include "platform/metafile/emf_reader.h"
#include "platform/metafile/gdi_path.h"

namespace metafile {
namespace {

// Red is the low byte and blue the third, the reverse of QRgb: 0x0000FF is pure red.
QColor Color(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// One entry of the handle table, of which only the member named by kind counts. Selecting copies
// it into the state, so deleting or replacing a selected object does not change the drawing.
struct Object {
  enum Kind { None, Pen, Brush, Font } kind = None;
  QPen pen;
  QBrush brush;
  LogFont font;
};

// What SaveDC stores and RestoreDC brings back as a whole. The object table and the path are not
// part of it.
struct DcState {
  // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
  QPen pen = QPen(Qt::black, 0);
  QBrush brush = QBrush(Qt::white);
  LogFont font;
  ColorRef textColor = 0, bkColor = 0xFFFFFF;
  std::uint32_t bkMode = Gdi::Opaque, polyFill = Gdi::Alternate, rop2 = Gdi::R2CopyPen, textAlign = 0;
  std::uint32_t mapMode = Gdi::MmText;
  QPointF winOrg, vpOrg;
  QSizeF winExt{1, 1}, vpExt{1, 1};
  QTransform world;
  QPointF current;
  bool clipped = false;
  QPainterPath clip;  // in the target painter's own coordinates
};

// The three rectangles of a box record, as GDI takes them: the right and
// bottom edges lie outside the figure.
QRectF BoxOf(const RectL& r) {
  const double l = std::min(r.left, r.right), t = std::min(r.top, r.bottom);
  // Widened before the subtraction, as the difference of two 32-bit edges can overflow.
  const double w = std::abs(double(r.right) - r.left), h = std::abs(double(r.bottom) - r.top);
  // Edges 10 and 20 give a width of 9, so at scale 1 a thin outline ends on pixel 19. An empty box
  // stays at 0 instead of going negative.
  return QRectF(l, t, std::max(0.0, w - 1), std::max(0.0, h - 1));
}

class Player {
 public:
  Player(QPainter& p, const EmfDocument& doc, const QRectF& target) : p_(p), doc_(doc) {
    objects_.resize(std::max<std::size_t>(1, doc.header.handles));
    const EmfHeader& h = doc.header;
    // The frame in reference pixels, from micrometres when the header has them.
    double pxPerHundredthX = 96 / 2540.0, pxPerHundredthY = 96 / 2540.0;
    // The size in micrometres is preferred to the coarser one in whole millimetres; without
    // either, the frame is taken at 96 pixels an inch.
    if (h.deviceMicrometersX > 0 && h.deviceMicrometersY > 0 && h.devicePixelsX > 0 && h.devicePixelsY > 0) {
      // The frame counts hundredths of a millimetre, 10 micrometres each: 1920 pixels over 508000
      // micrometres give about 0.0378 pixels a unit, or 3.78 a millimetre.
      pxPerHundredthX = h.devicePixelsX * 10.0 / h.deviceMicrometersX;
      pxPerHundredthY = h.devicePixelsY * 10.0 / h.deviceMicrometersY;
    } else if (h.deviceMillimetersX > 0 && h.deviceMillimetersY > 0 && h.devicePixelsX > 0 && h.devicePixelsY > 0) {
      pxPerHundredthX = h.devicePixelsX / (h.deviceMillimetersX * 100.0);
      pxPerHundredthY = h.devicePixelsY / (h.deviceMillimetersY * 100.0);
    }
    pxPerMmX_ = pxPerHundredthX * 100, pxPerMmY_ = pxPerHundredthY * 100;
    QRectF frame(h.frame.left * pxPerHundredthX, h.frame.top * pxPerHundredthY,
                 (double(h.frame.right) - h.frame.left) * pxPerHundredthX,
                 (double(h.frame.bottom) - h.frame.top) * pxPerHundredthY);
    // A frame without area gives way to the bounds, whose right and bottom edges are inclusive,
    // hence the added 1: 0 to 99 is 100 wide. If these are empty too, output_ stays the identity.
    if (frame.width() <= 0 || frame.height() <= 0)
      frame = QRectF(h.bounds.left, h.bounds.top, double(h.bounds.right) - h.bounds.left + 1,
                     double(h.bounds.bottom) - h.bounds.top + 1);
    if (frame.width() > 0 && frame.height() > 0) {
      // The last call acts on a point first: the frame's corner moves to the origin, the frame is
      // scaled, and then it lands on the target's corner.
      output_.translate(target.left(), target.top());
      output_.scale(target.width() / frame.width(), target.height() / frame.height());
      output_.translate(-frame.left(), -frame.top());
    }
    // Only a painter on a QImage gives access to its pixels; on another device image_ stays null
    // and flood fills are skipped.
    if (auto* image = dynamic_cast<QImage*>(p.device())) image_ = image;
  }

  void Run() {
    // Paired with the restore below, so the caller's painter settings survive whatever the records
    // set.
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    for (const EmfRecordView& r : doc_.records) Record(r);
    p_.restore();
  }

 private:
  // The mapping from page units to reference pixels. The metric, English and twip modes have fixed
  // scales with y pointing up, hence the negative y factor; the default branch derives its scales
  // from the window and viewport extents.
  QTransform Page() const {
    QTransform t;
    const DcState& s = dc_;
    double sx = 1, sy = 1;
    switch (s.mapMode) {
      case Gdi::MmText: return t;
      case Gdi::MmLoMetric: sx = pxPerMmX_ / 10, sy = -pxPerMmY_ / 10; break;
      case Gdi::MmHiMetric: sx = pxPerMmX_ / 100, sy = -pxPerMmY_ / 100; break;
      case Gdi::MmLoEnglish: sx = pxPerMmX_ * 0.254, sy = -pxPerMmY_ * 0.254; break;
      case Gdi::MmHiEnglish: sx = pxPerMmX_ * 0.0254, sy = -pxPerMmY_ * 0.0254; break;
      // A twip is 1/1440 inch and an inch is 25.4 mm, so at 3.78 pixels a millimetre 1440 units
      // come to 96 pixels.
      case Gdi::MmTwips: sx = pxPerMmX_ * 25.4 / 1440, sy = -pxPerMmY_ * 25.4 / 1440; break;
      default: {
        // A window 1000 wide on a viewport 500 wide gives 0.5; a window extent of zero gives 1
        // instead of a division by zero.
        sx = s.winExt.width() ? s.vpExt.width() / s.winExt.width() : 1;
        sy = s.winExt.height() ? s.vpExt.height() / s.winExt.height() : 1;
        if (s.mapMode == Gdi::MmIsotropic) {
          // Both axes take the smaller magnitude and each keeps its own sign: 0.5 and -0.25 become
          // 0.25 and -0.25.
          const double m = std::min(std::abs(sx), std::abs(sy));
          sx = std::copysign(m, sx), sy = std::copysign(m, sy);
        }
      }
    }
    // Here too the last call acts first: the window origin is taken off, the rest scaled, and the
    // viewport origin added.
    t.translate(s.vpOrg.x(), s.vpOrg.y());
    t.scale(sx, sy);
    t.translate(-s.winOrg.x(), -s.winOrg.y());
    return t;
  }

  // QTransform works on row vectors, so the leftmost factor acts first: world, then page, then the
  // way to the target.
  QTransform Full() const { return dc_.world * Page() * output_; }

  // Sets the painter for a figure; false when the mix mode draws nothing.
  bool Prepare(QPen pen, QBrush brush) {
    p_.setTransform(Full());
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (dc_.rop2) {
      case Gdi::R2Nop: return false;
      // Setting the colour keeps the style, so a null pen or brush still draws nothing in the
      // black and white modes.
      case Gdi::R2Black: pen.setColor(Qt::black), brush.setColor(Qt::black); break;
      case Gdi::R2White: pen.setColor(Qt::white), brush.setColor(Qt::white); break;
      case Gdi::R2XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
      case Gdi::R2NotXorPen: mode = QPainter::RasterOp_NotSourceXorDestination; break;
      case Gdi::R2Not: mode = QPainter::RasterOp_NotDestination; break;
      case Gdi::R2MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
      case Gdi::R2MergePen: mode = QPainter::RasterOp_SourceOrDestination; break;
      case Gdi::R2NotCopyPen: mode = QPainter::RasterOp_NotSource; break;
      default: break;
    }
    // A paint engine without raster operations gets plain painting instead; the black and white
    // modes still work there, as they only change colours.
    if (p_.paintEngine() && !p_.paintEngine()->hasFeature(QPaintEngine::RasterOpModes) &&
        mode != QPainter::CompositionMode_SourceOver)
      mode = QPainter::CompositionMode_SourceOver;
    p_.setCompositionMode(mode);
    p_.setPen(pen);
    p_.setBrush(brush);
    if (dc_.clipped) {
      // The clip is kept in target coordinates: set it before the mapping.
      p_.resetTransform();
      p_.setClipPath(dc_.clip);
      p_.setTransform(Full());
    } else {
      // Takes off the clip that an earlier figure may have left on the painter.
      p_.setClipping(false);
    }
    return true;
  }

  // What the clipping region is while there is none: the whole target.
  QPainterPath Whole() const {
    QPainterPath whole;
    const QPaintDevice* d = p_.device();
    // The margin of one on each side keeps the border pixels inside, and without a device the
    // region still has an area.
    whole.addRect(QRectF(-1, -1, (d ? d->width() : 1) + 2.0, (d ? d->height() : 1) + 2.0));
    return whole;
  }

  // The clipping region combined with a region by the device's modes.
  void CombineClip(QPainterPath region, std::uint32_t mode) {
    const QPainterPath current = dc_.clipped ? dc_.clip : Whole();
    switch (mode) {
      // Without a clip the region itself is the result, not cut to the target's size as an
      // intersection with Whole() would be.
      case Gdi::RgnAnd: region = dc_.clipped ? current.intersected(region) : region; break;
      case Gdi::RgnOr: region = current.united(region); break;
      case Gdi::RgnXor: region = current.united(region).subtracted(current.intersected(region)); break;
      case Gdi::RgnDiff: region = current.subtracted(region); break;
      case Gdi::RgnCopy: break;
      // An unknown mode leaves the clip as it was.
      default: return;
    }
    // An empty result is still a clip, which is not the same as having none.
    dc_.clip = region;
    dc_.clipped = true;
  }

  // A figure of the open path continues from the current position.
  void SyncPath() { path_.SetCurrent({DeviceUnit(dc_.current.x()), DeviceUnit(dc_.current.y())}); }

  // Every figure outside a path bracket is drawn here.
  void Figure(const QPainterPath& path, bool filled) {
    // Open figures such as lines and arcs come with filled false; Qt would otherwise close them
    // implicitly and paint their inside with the brush.
    QBrush brush = filled ? dc_.brush : QBrush(Qt::NoBrush);
    QPainterPath pp = path;
    pp.setFillRule(dc_.polyFill == Gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    if (Prepare(dc_.pen, brush)) p_.drawPath(pp);
  }

  // The angle of a radial as Qt's arcs take it: in degrees, counter-clockwise, and measured on the
  // ellipse stretched to a circle, so y is negated and scaled by rx / ry. With radii 20 and 10, a
  // radial 20 right and 10 down of the centre gives atan2(-20, 20), that is -45.
  double ParamAngle(const QPointF& c, double rx, double ry, QPointF radial) const {
    const double k = ry > 0 ? rx / ry : 1;
    return std::atan2(-(radial.y() - c.y()) * k, radial.x() - c.x()) * 180 / std::numbers::pi;
  }

  // The arc family: the path from the start radial counter-clockwise (as
  // seen on the device) to the end radial.
  QPainterPath ArcPath(const RectL& box, PointL s, PointL e, std::uint32_t kind, QPointF* start, QPointF* end) {
    const QRectF b = BoxOf(box);
    const QPointF c = b.center();
    const double rx = b.width() / 2, ry = b.height() / 2;
    const double a1 = ParamAngle(c, rx, ry, QPointF(s.x, s.y));
    const double a2 = ParamAngle(c, rx, ry, QPointF(e.x, e.y));
    // The loop below makes the span positive: angles 90 and 0 give -90 and then 270, and equal
    // angles give a full turn of 360.
    double span = a2 - a1;
    while (span <= 0) span += 360;
    // A span of 270 becomes -90: the same end points, reached the other way round.
    if (Full().determinant() < 0) span -= 360;  // mirrored: counter-clockwise on the device
    QPainterPath path;
    path.arcMoveTo(b, a1);
    const QPointF from = path.currentPosition();
    if (start) *start = from;
    if (kind == Emr::Pie) {
      // The sector: from the centre out along the first radial, round the arc and back.
      path = QPainterPath(c);
      path.lineTo(from);
    }
    path.arcTo(b, a1, span);
    if (end) *end = path.currentPosition();
    if (kind == Emr::Chord || kind == Emr::Pie) path.closeSubpath();
    return path;
  }

  // Sizes the font in target pixels by the length of the mapped vertical unit, which stays
  // positive under rotation and mirroring: m21 0 and m22 -0.5 give 0.5. Text in this font must be
  // drawn without the mapping, or the scale would count twice.
  QFont FontFor(const LogFont& f) const {
    return FontOfLogFont(f, EmOfLogFont(f) * std::hypot(Full().m21(), Full().m22()));
  }

  // A text at its reference point; with advances (logical units, one a
  // UTF-16 unit) each character stands where they place it.
  void Text(QPointF ref, const QString& text, const std::vector<double>& advances) {
    // With this flag the record's own point is ignored and the text starts at the current
    // position.
    if (dc_.textAlign & Gdi::TaUpdateCp) ref = dc_.current;
    const QFont font = FontFor(dc_.font);
    const QFontMetricsF fm(font);
    // Logical units along the text's direction, in target pixels.
    const double turn = dc_.font.escapement / 10.0 * std::numbers::pi / 180;
    const QTransform full = Full();
    // Subtracting the mapped origin removes the translation; the sine is negated because the angle
    // runs counter-clockwise while y points down. The length of the result is the number of target
    // pixels per logical unit along the text.
    const QPointF along = full.map(QPointF(std::cos(turn), -std::sin(turn))) - full.map(QPointF(0, 0));
    const double scale = std::hypot(along.x(), along.y());
    // Spacing is used only with exactly one entry per UTF-16 unit; any other count falls back to
    // the font's own widths.
    const bool spaced = !advances.empty() && advances.size() == std::size_t(text.size());
    double logicalWidth = 0;
    for (double a : advances) logicalWidth += a;
    const double width = spaced ? logicalWidth * scale : fm.horizontalAdvance(text);
    // The mask takes the bits of the horizontal alignment; 0 is left.
    const std::uint32_t h = dc_.textAlign & 6;
    const QPointF offset = TextOffset(fm, width, dc_.textAlign);
    const double dx = offset.x(), dy = offset.y();
    if (dc_.textAlign & Gdi::TaUpdateCp) {
      // The current position moves along the text's advance, in logical units.
      const double advance = spaced ? logicalWidth : scale > 0 ? width / scale : 0;
      // An escapement of 900 is 90 degrees, so an advance of 30 takes 30 from y and leaves x as it
      // is.
      if (h == 0) dc_.current = ref + QPointF(advance * std::cos(turn), -advance * std::sin(turn));
    }
    const QPointF at = full.map(ref);
    const double angle = -dc_.font.escapement / 10.0;
    if (inPath_) {
      // The outline is built in target pixels and taken back through the inverse mapping, because
      // the path holds logical units like the points other records add.
      path_.AddOutline(full.inverted().map(TextOutline(font, text, at, dc_.textAlign, dc_.font.escapement)));
      return;
    }
    if (!Prepare(QPen(Color(dc_.textColor)), Qt::NoBrush)) return;
    // The font already has its size in target pixels, so the mapping is dropped and only the
    // mapped point and the rotation remain.
    p_.resetTransform();
    p_.translate(at);
    p_.rotate(angle);
    // The background goes first, or it would cover the glyphs.
    if (dc_.bkMode == Gdi::Opaque && !text.isEmpty())
      p_.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.height()), Color(dc_.bkColor));
    p_.setFont(font);
    if (!spaced) {
      p_.drawText(QPointF(dx, dy), text);
      return;
    }
    double x = 0;
    for (qsizetype i = 0; i < text.size();) {
      qsizetype n = 1;
      // A surrogate pair is one character and must reach drawText in one piece; the advances of
      // its two units are added.
      if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) n = 2;
      double advance = 0;
      for (qsizetype k = i; k < i + n; ++k) advance += advances[std::size_t(k)];
      // x counts logical units and is scaled only here, whereas dx and dy are target pixels
      // already.
      p_.drawText(QPointF(dx + x * scale, dy), text.mid(i, n));
      x += advance;
      i += n;
    }
  }

  std::vector<QPointF> Points(binio::Reader& r, std::uint32_t n, bool small) {
    std::vector<QPointF> pts;
    pts.reserve(n);
    // The loop ends once the reader fails, so callers go by the vector's size and not by n.
    for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
      if (small) {
        const double x = r.I16(), y = r.I16();
        pts.emplace_back(x, y);
      } else {
        const double x = r.I32(), y = r.I32();
        pts.emplace_back(x, y);
      }
    }
    return pts;
  }

  void Poly(std::uint32_t type, binio::Reader& r) {
    const bool small = type >= Emr::PolyBezier16;
    // Folds a 16-bit record type onto its 32-bit twin by its offset, which relies on both groups
    // being numbered in the same order. From here on only the size of the points differs.
    const std::uint32_t base = small ? type - Emr::PolyBezier16 + Emr::PolyBezier : type;
    // Steps over the bounding rectangle, which playing does not need.
    r.Skip(16);
    const std::uint32_t n = r.U32();
    const std::vector<QPointF> pts = Points(r, n, small);
    if (pts.empty()) return;
    if (inPath_) {
      std::vector<PointL> dev;
      for (const QPointF& q : pts) dev.push_back({std::int32_t(q.x()), std::int32_t(q.y())});
      SyncPath();
      switch (base) {
        case Emr::PolyBezier: path_.PolyBezier(dev); break;
        case Emr::Polygon: path_.Polygon(dev); break;
        case Emr::Polyline: path_.Polyline(dev); break;
        case Emr::PolyBezierTo: path_.PolyBezierTo(dev); break;
        default: path_.PolylineTo(dev); break;
      }
      // Only the two forms that continue from the current position move it on.
      if (base == Emr::PolylineTo || base == Emr::PolyBezierTo) dc_.current = pts.back();
      return;
    }
    QPainterPath path;
    const bool fromCurrent = base == Emr::PolylineTo || base == Emr::PolyBezierTo;
    std::size_t i = 0;
    if (fromCurrent) path.moveTo(dc_.current);
    else path.moveTo(pts[i++]);
    if (base == Emr::PolyBezier || base == Emr::PolyBezierTo) {
      // Each curve takes three points, and a leftover of one or two is ignored: a PolyBezier of 7
      // points is a start and two curves.
      for (; i + 2 < pts.size(); i += 3) path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    } else {
      for (; i < pts.size(); ++i) path.lineTo(pts[i]);
    }
    if (base == Emr::Polygon) path.closeSubpath();
    if (fromCurrent) dc_.current = path.currentPosition();
    Figure(path, base == Emr::Polygon);
  }

  void PolyPoly(std::uint32_t type, binio::Reader& r) {
    const bool small = type >= Emr::PolyPolyline16;
    const bool polygon = type == Emr::PolyPolygon || type == Emr::PolyPolygon16;
    r.Skip(16);
    const std::uint32_t polys = r.U32();
    // The total number of points is not needed, as each figure brings its own count.
    r.U32();
    std::vector<std::uint32_t> counts;
    // The counts stand together ahead of the points, so all are read before the first figure.
    for (std::uint32_t i = 0; i < polys && r.ok(); ++i) counts.push_back(r.U32());
    QPainterPath path;
    for (std::uint32_t c : counts) {
      const std::vector<QPointF> pts = Points(r, c, small);
      if (pts.empty()) continue;
      if (inPath_) {
        std::vector<PointL> dev;
        for (const QPointF& q : pts) dev.push_back({std::int32_t(q.x()), std::int32_t(q.y())});
        if (polygon) path_.Polygon(dev);
        else path_.Polyline(dev);
        continue;
      }
      path.moveTo(pts[0]);
      for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
      if (polygon) path.closeSubpath();
    }
    // All figures are drawn as one path, so the fill rule works across them; drawn singly, a
    // polygon inside another could not make a hole.
    if (!inPath_) Figure(path, polygon);
  }

  QPen MakePen(std::uint32_t style, std::int32_t width, ColorRef color) const {
    // The low byte is the line style; the higher bits of an extended pen's style are not looked
    // at.
    if ((style & 0xFF) == Gdi::PsNull) return QPen(Qt::NoPen);
    // Widths up to 1 become a cosmetic pen, one pixel at any scale; wider pens grow with the
    // mapping.
    QPen pen(Color(color), width <= 1 ? 0 : width);
    // Styled lines are dashed only at width 1, as on the system's screens.
    if (width <= 1) {
      switch (style & 0xFF) {
        case Gdi::PsDash: pen.setStyle(Qt::DashLine); break;
        case Gdi::PsDot: pen.setStyle(Qt::DotLine); break;
        case Gdi::PsDashDot: pen.setStyle(Qt::DashDotLine); break;
        case Gdi::PsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
      }
    }
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
  }

  QBrush MakeBrush(std::uint32_t style, ColorRef color, std::uint32_t hatch) const {
    switch (style) {
      case Gdi::BsSolid: return QBrush(Color(color));
      case Gdi::BsNull: return QBrush(Qt::NoBrush);
      case Gdi::BsHatched: {
        // Indexed by the record's hatch number, 0 to 5; a larger number gives a solid brush.
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(Color(color), hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
      }
      default: return QBrush(Color(color));
    }
  }

  void SelectStock(std::uint32_t h) {
    switch (h) {
      case Stock::WhiteBrush: dc_.brush = QBrush(Qt::white); break;
      case Stock::LtGrayBrush: dc_.brush = QBrush(QColor(192, 192, 192)); break;
      case Stock::GrayBrush: dc_.brush = QBrush(QColor(128, 128, 128)); break;
      case Stock::DkGrayBrush: dc_.brush = QBrush(QColor(64, 64, 64)); break;
      case Stock::BlackBrush: dc_.brush = QBrush(Qt::black); break;
      case Stock::NullBrush: dc_.brush = QBrush(Qt::NoBrush); break;
      case Stock::WhitePen: dc_.pen = QPen(Qt::white, 0); break;
      case Stock::BlackPen: dc_.pen = QPen(Qt::black, 0); break;
      case Stock::NullPen: dc_.pen = QPen(Qt::NoPen); break;
      default:
        // Any flagged handle not listed above, the stock fonts included, selects the default font.
        if (h >= Stock::Flag) dc_.font = LogFont();
    }
  }

  // Gives null for an index beyond the table, which has as many entries as the header announces
  // and at least one. Handles come straight from the records, so each caller has to test the
  // result.
  Object* Slot(std::uint32_t ih) { return ih < objects_.size() ? &objects_[ih] : nullptr; }

  // A scanline fill on the image's own pixels. It takes a seed from the stack, goes left to the
  // end of the open stretch, fills to the right, and pushes one seed for each open stretch it
  // passes in the rows above and below.
  void FloodFill(QPointF at, ColorRef color, std::uint32_t mode) {
    if (!image_ || inPath_ || dc_.brush.style() == Qt::NoBrush) return;
    QImage& img = *image_;
    // The seed is tested in floating point first: one far outside the image
    // has no pixel to convert to.
    const QPointF m = Full().map(at);
    // Written as a negated range so that NaN is refused too. The half pixel follows the rounding
    // below: -0.4 still rounds to 0, while width - 0.5 would round to width.
    if (!(m.x() >= -0.5 && m.y() >= -0.5 && m.x() < img.width() - 0.5 && m.y() < img.height() - 0.5)) return;
    const QPoint d(int(std::lround(m.x())), int(std::lround(m.y())));
    // Exactly -0.5 passes the test above but rounds to -1, which is caught here.
    if (!img.rect().contains(d)) return;
    // The alpha byte is masked off here and in matches, so only the colour decides.
    const QRgb target = Color(color).rgb() & 0xFFFFFF;
    const QRgb fill = dc_.brush.color().rgb();
    const int w = img.width();
    // Filled pixels are marked: in border mode they would still pass the test.
    std::vector<bool> visited(std::size_t(w) * std::size_t(img.height()), false);
    auto matches = [&](int x, int y) {
      if (visited[std::size_t(y) * std::size_t(w) + std::size_t(x)]) return false;
      const QRgb c = img.pixel(x, y) & 0xFFFFFF;
      // In surface mode the fill covers pixels of the given colour; otherwise it spreads until it
      // meets that colour.
      return mode == Gdi::FloodFillSurface ? c == target : c != target;
    };
    if (!matches(d.x(), d.y())) return;
    std::vector<QPoint> stack{d};
    while (!stack.empty()) {
      const QPoint q = stack.back();
      stack.pop_back();
      // The pixel may have been filled by another run since it was pushed.
      if (!matches(q.x(), q.y())) continue;
      int x = q.x();
      while (x > 0 && matches(x - 1, q.y())) --x;
      // They remember whether the previous pixel's neighbour was open, so ten open pixels in a row
      // above give one seed and not ten.
      bool up = false, down = false;
      for (; x < w && matches(x, q.y()); ++x) {
        img.setPixel(x, q.y(), fill);
        visited[std::size_t(q.y()) * std::size_t(w) + std::size_t(x)] = true;
        if (q.y() > 0) {
          const bool m = matches(x, q.y() - 1);
          if (m && !up) stack.emplace_back(x, q.y() - 1);
          up = m;
        }
        if (q.y() + 1 < img.height()) {
          const bool m = matches(x, q.y() + 1);
          if (m && !down) stack.emplace_back(x, q.y() + 1);
          down = m;
        }
      }
    }
  }

  static QPainter::CompositionMode RopMode(std::uint32_t rop) {
    switch (rop) {
      case 0x008800C6: return QPainter::RasterOp_SourceAndDestination;
      case 0x00EE0086: return QPainter::RasterOp_SourceOrDestination;
      case 0x00660046: return QPainter::RasterOp_SourceXorDestination;
      // Every other code paints the source as it is.
      default: return QPainter::CompositionMode_SourceOver;
    }
  }

  void Record(const EmfRecordView& rec) {
    binio::Reader r(rec.bytes);
    // A record begins with its type and size, four bytes each; the fields read below follow them.
    r.Skip(8);
    switch (rec.type) {
      case Emr::SetMapMode: dc_.mapMode = r.U32(); break;
      case Emr::SetWindowOrgEx: { const double x = r.I32(), y = r.I32(); dc_.winOrg = {x, y}; break; }
      case Emr::SetViewportOrgEx: { const double x = r.I32(), y = r.I32(); dc_.vpOrg = {x, y}; break; }
      case Emr::SetWindowExtEx: {
        const double cx = r.I32(), cy = r.I32();
        // An extent with a zero side is ignored and the earlier one stays, as Page divides by the
        // window extent.
        if (cx && cy) dc_.winExt = {cx, cy};
        break;
      }
      case Emr::SetViewportExtEx: {
        const double cx = r.I32(), cy = r.I32();
        if (cx && cy) dc_.vpExt = {cx, cy};
        break;
      }
      case Emr::SetWorldTransform: {
        const double m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(), dy = r.F32();
        const QTransform t(m11, m12, m21, m22, dx, dy);
        // A matrix without an inverse is refused, since text in a path needs the inverse of the
        // whole mapping. The sum is finite only when none of the six numbers is infinite or NaN,
        // so one test covers them all.
        if (t.isInvertible() && std::isfinite(m11 + m12 + m21 + m22 + dx + dy)) dc_.world = t;
        break;
      }
      case Emr::ModifyWorldTransform: {
        const double m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(), dy = r.F32();
        const std::uint32_t mode = r.U32();
        const QTransform t(m11, m12, m21, m22, dx, dy);
        if (!std::isfinite(m11 + m12 + m21 + m22 + dx + dy)) break;
        // Mode 1 resets, 2 applies the new matrix before the current one, 3 after it, and 4
        // replaces it. The order matters: with a world that doubles, a shift by 10 ends as 20 in
        // mode 2 but as 10 in mode 3.
        if (mode == 1) dc_.world = QTransform();
        else if (mode == 2) dc_.world = t * dc_.world;
        else if (mode == 3) dc_.world = dc_.world * t;
        else if (mode == 4 && t.isInvertible()) dc_.world = t;
        break;
      }
      case Emr::SetBkMode: dc_.bkMode = r.U32(); break;
      case Emr::SetPolyFillMode: dc_.polyFill = r.U32(); break;
      case Emr::SetRop2: dc_.rop2 = r.U32(); break;
      case Emr::SetTextAlign: dc_.textAlign = r.U32(); break;
      case Emr::SetTextColor: dc_.textColor = r.U32(); break;
      case Emr::SetBkColor: dc_.bkColor = r.U32(); break;
      case Emr::SaveDC:
        // The depth is capped so that a long run of saves cannot use up memory; further ones are
        // dropped.
        if (saved_.size() < 1024) saved_.push_back(dc_);
        break;
      case Emr::RestoreDC: {
        const std::int32_t n = r.I32();
        // Negative numbers count back from the latest save, positive ones count from the first.
        // With three saves, -1 gives index 2 and 1 gives index 0; zero or a save that does not
        // exist gives SIZE_MAX and changes nothing. The 64-bit negation keeps the lowest 32-bit
        // value from overflowing.
        std::size_t keep = n < 0 ? (saved_.size() >= std::size_t(-std::int64_t(n)) ? saved_.size() + n : SIZE_MAX)
                                 : (n >= 1 && std::size_t(n) <= saved_.size() ? std::size_t(n) - 1 : SIZE_MAX);
        if (keep == SIZE_MAX) break;
        dc_ = saved_[keep];
        // Drops the restored save together with all made after it.
        saved_.resize(keep);
        break;
      }
      case Emr::IntersectClipRect: {
        // Braced initialisers are evaluated from left to right, so the reads follow the record's
        // order; as plain call arguments they would have no fixed order.
        const RectL c{r.I32(), r.I32(), r.I32(), r.I32()};
        QPainterPath box;
        box.addRect(QRectF(QPointF(c.left, c.top), QPointF(c.right, c.bottom)).normalized());
        // Mapped at once, so a later change of the mapping does not move the clip.
        CombineClip(Full().map(box), Gdi::RgnAnd);
        break;
      }
      case Emr::ExtSelectClipRgn: {
        const std::uint32_t size = r.U32(), mode = r.U32();
        if (size == 0) {
          if (mode == Gdi::RgnCopy) dc_.clipped = false;  // no region: clipping removed
          break;
        }
        // The region's rectangles, in device units of the recording.
        binio::Reader rr(rec.bytes.substr(16, size));
        // Steps over the region header's size and type; after the count follow the data size and
        // the bounds, 4 + 16 bytes, skipped as well.
        rr.Skip(8);
        const std::uint32_t count = rr.U32();
        rr.Skip(20);
        QPainterPath region;
        for (std::uint32_t i = 0; i < count && rr.ok(); ++i) {
          const double l = rr.I32(), t = rr.I32(), rt = rr.I32(), b = rr.I32();
          if (rr.ok()) region.addRect(QRectF(QPointF(l, t), QPointF(rt, b)).normalized());
        }
        // Only output_ applies here; the world and page mappings do not touch device units.
        CombineClip(output_.map(region), mode);
        break;
      }
      case Emr::CreatePen: {
        const std::uint32_t ih = r.U32(), style = r.U32();
        const std::int32_t w = r.I32();
        // The width is stored as a point, whose y is not used.
        r.I32();
        const ColorRef c = r.U32();
        if (Object* o = Slot(ih)) *o = {Object::Pen, MakePen(style, w, c), {}, {}};
        break;
      }
      case Emr::ExtCreatePen: {
        const std::uint32_t ih = r.U32();
        // Steps over the four numbers that place a pattern bitmap; the pen is made from style,
        // width and colour alone.
        r.Skip(16);
        const std::uint32_t style = r.U32(), width = r.U32();
        r.U32();
        const ColorRef c = r.U32();
        // Limited to 2^20 before the cast, as a huge unsigned width would turn negative and end as
        // a hairline.
        if (Object* o = Slot(ih)) *o = {Object::Pen, MakePen(style, std::int32_t(std::min<std::uint32_t>(width, 1u << 20)), c), {}, {}};
        break;
      }
      case Emr::CreateBrushIndirect: {
        const std::uint32_t ih = r.U32(), style = r.U32();
        const ColorRef c = r.U32();
        const std::uint32_t hatch = r.U32();
        if (Object* o = Slot(ih)) *o = {Object::Brush, {}, MakeBrush(style, c, hatch), {}};
        break;
      }
      case Emr::CreateDibPatternBrushPt: {
        const std::uint32_t ih = r.U32();
        r.U32();
        const std::uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        const QImage pattern = DecodeDib(rec.bytes, offBmi, cbBmi, offBits, cbBits);
        // A bitmap that cannot be decoded gives a black brush, so the slot is filled either way.
        if (Object* o = Slot(ih)) *o = {Object::Brush, {}, pattern.isNull() ? QBrush(Qt::black) : QBrush(pattern), {}};
        break;
      }
      case Emr::ExtCreateFontIndirectW: {
        const std::uint32_t ih = r.U32();
        LogFont f;
        f.height = r.I32(), f.width = r.I32(), f.escapement = r.I32(), f.orientation = r.I32(), f.weight = r.I32();
        // Eight single-byte fields are taken together, of which only the first four are used.
        const std::string flags = r.Bytes(8);
        if (flags.size() == 8) {
          f.italic = flags[0], f.underline = flags[1], f.strikeOut = flags[2], f.charSet = std::uint8_t(flags[3]);
        }
        for (char16_t& c : f.faceName) c = static_cast<char16_t>(r.U16());
        // Ends the name by force, as the record may fill the whole array.
        f.faceName[31] = 0;
        if (Object* o = Slot(ih)) *o = {Object::Font, {}, {}, f};
        break;
      }
      case Emr::SelectObject: {
        const std::uint32_t ih = r.U32();
        if (ih & Stock::Flag) {
          SelectStock(ih);
        } else if (const Object* o = Slot(ih)) {
          // A slot that was never filled or is already deleted has kind None and leaves the
          // selection as it is.
          if (o->kind == Object::Pen) dc_.pen = o->pen;
          else if (o->kind == Object::Brush) dc_.brush = o->brush;
          else if (o->kind == Object::Font) dc_.font = o->font;
        }
        break;
      }
      case Emr::DeleteObject: {
        if (Object* o = Slot(r.U32())) *o = Object();
        break;
      }
      case Emr::MoveToEx: {
        const std::int32_t x = r.I32(), y = r.I32();
        dc_.current = QPointF(x, y);
        path_.MoveTo({x, y});
        break;
      }
      case Emr::LineTo: {
        const std::int32_t x = r.I32(), y = r.I32();
        if (inPath_) {
          // RestoreDC or text can change dc_.current without the path knowing, so the two are
          // brought together before each figure that continues from it.
          SyncPath();
          path_.LineTo({x, y});
        } else {
          QPainterPath line(dc_.current);
          line.lineTo(x, y);
          Figure(line, false);
        }
        dc_.current = QPointF(x, y);
        break;
      }
      case Emr::Rectangle: case Emr::Ellipse: {
        const RectL b{r.I32(), r.I32(), r.I32(), r.I32()};
        if (inPath_) {
          if (rec.type == Emr::Rectangle) path_.Rectangle(b);
          else path_.Ellipse(b);
          break;
        }
        QPainterPath path;
        if (rec.type == Emr::Rectangle) path.addRect(BoxOf(b));
        else path.addEllipse(BoxOf(b));
        Figure(path, true);
        break;
      }
      case Emr::RoundRect: {
        const RectL b{r.I32(), r.I32(), r.I32(), r.I32()};
        const std::int32_t cw = r.I32(), ch = r.I32();
        if (inPath_) {
          path_.RoundRect(b, cw, ch);
          break;
        }
        const double w = std::abs(double(cw)), h = std::abs(double(ch));
        QPainterPath path;
        // The record gives the full width and height of the corner ellipse, while Qt takes its
        // radii, hence the halves.
        path.addRoundedRect(BoxOf(b), w / 2, h / 2);
        Figure(path, true);
        break;
      }
      case Emr::Arc: case Emr::Chord: case Emr::Pie: case Emr::ArcTo: {
        const RectL b{r.I32(), r.I32(), r.I32(), r.I32()};
        const PointL s{r.I32(), r.I32()}, e{r.I32(), r.I32()};
        if (inPath_) {
          SyncPath();
          path_.Arc(rec.type, b, s, e);
          // The path works out where the arc ended, so the position is read back from it.
          if (rec.type == Emr::ArcTo) dc_.current = QPointF(path_.Current().x, path_.Current().y);
          break;
        }
        QPointF start, end;
        QPainterPath arc = ArcPath(b, s, e, rec.type, &start, &end);
        if (rec.type == Emr::ArcTo) {
          QPainterPath withLine(dc_.current);
          withLine.lineTo(start);
          // Turns the arc's opening move into a line, so the lead-in and the arc form one
          // connected figure.
          withLine.connectPath(arc);
          arc = withLine;
          dc_.current = end;
        }
        Figure(arc, rec.type == Emr::Chord || rec.type == Emr::Pie);
        break;
      }
      case Emr::SetPixelV: {
        const double x = r.I32(), y = r.I32();
        const ColorRef c = r.U32();
        if (!inPath_ && Prepare(Qt::NoPen, QBrush(Color(c)))) {
          // The point is mapped first and then filled as one target pixel, whatever the scale:
          // (3.7, 2.2) fills pixel 3, 2.
          const QPointF d = Full().map(QPointF(x, y));
          p_.resetTransform();
          p_.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), Color(c));
        }
        break;
      }
      case Emr::ExtFloodFill: {
        const double x = r.I32(), y = r.I32();
        const ColorRef c = r.U32();
        const std::uint32_t mode = r.U32();
        FloodFill({x, y}, c, mode);
        break;
      }
      case Emr::PolyBezier: case Emr::Polygon: case Emr::Polyline: case Emr::PolyBezierTo: case Emr::PolylineTo:
      case Emr::PolyBezier16: case Emr::Polygon16: case Emr::Polyline16: case Emr::PolyBezierTo16:
      case Emr::PolylineTo16:
        Poly(rec.type, r);
        break;
      case Emr::PolyPolyline: case Emr::PolyPolygon: case Emr::PolyPolyline16: case Emr::PolyPolygon16:
        PolyPoly(rec.type, r);
        break;
      case Emr::ExtTextOutW: case Emr::ExtTextOutA: {
        // Steps over the bounds (16 bytes), the graphics mode (4) and the two scales (8).
        r.Skip(16 + 4 + 8);
        const double x = r.I32(), y = r.I32();
        const std::uint32_t chars = r.U32(), offString = r.U32(), options = r.U32();
        r.Skip(16);
        const std::uint32_t offDx = r.U32();
        // The spacing: one entry a unit (a pair of them with vertical spacing).
        constexpr std::uint32_t kEtoPdy = 0x2000;
        const std::size_t entry = options & kEtoPdy ? 8 : 4;
        std::vector<std::int32_t> spacing;
        // The table must start behind the type and size and hold an entry for each character: 40
        // bytes left with entries of 8 serve 5. Dividing the bytes left avoids a product that
        // could overflow. On failure the spacing stays empty and Text uses the font's widths.
        if (offDx >= 8 && offDx <= rec.bytes.size() && (rec.bytes.size() - offDx) / entry >= chars) {
          binio::Reader dr(rec.bytes.substr(offDx));
          for (std::uint32_t i = 0; i < chars; ++i) {
            spacing.push_back(dr.I32());
            // The vertical part is read past and not used.
            if (entry == 8) dr.I32();
          }
        }
        QString text;
        if (rec.type == Emr::ExtTextOutW) {
          // substr throws when its start lies past the end, so the offset is held to the record's
          // size; the reader then fails on the missing text.
          binio::Reader sr(rec.bytes.substr(std::min<std::size_t>(offString, rec.bytes.size()), std::size_t(chars) * 2));
          std::u16string s;
          for (std::uint32_t i = 0; i < chars && sr.ok(); ++i) s.push_back(static_cast<char16_t>(sr.U16()));
          // The read that failed has already added a unit, which is taken off again.
          if (!sr.ok()) s.pop_back();
          text = QString::fromStdU16String(s);
        } else {
          // Bytes of the font's character set, their spacing one entry a byte.
          const std::string_view bytes = rec.bytes.substr(std::min<std::size_t>(offString, rec.bytes.size()), chars);
          const std::vector<AnsiCharacter> decoded = DecodeAnsi(bytes, dc_.font.charSet);
          for (const AnsiCharacter& c : decoded) text += c.units;
          // Goes from one entry a byte to one a UTF-16 unit, the count that Text requires.
          if (!spacing.empty()) spacing = UnitAdvances(decoded, spacing);
        }
        Text({x, y}, text, std::vector<double>(spacing.begin(), spacing.end()));
        break;
      }
      case Emr::StretchDIBits: {
        r.Skip(16);
        const double xd = r.I32(), yd = r.I32();
        const std::int32_t xs = r.I32(), ys = r.I32(), cxs = r.I32(), cys = r.I32();
        const std::uint32_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
        r.U32();
        const std::uint32_t rop = r.U32();
        const double cxd = r.I32(), cyd = r.I32();
        const QImage img = DecodeDib(rec.bytes, offBmi, cbBmi, offBits, cbBits);
        if (img.isNull() || inPath_ || !Prepare(Qt::NoPen, Qt::NoBrush)) break;
        // Replaces the mode Prepare took from rop2, as a bitmap brings its own code.
        p_.setCompositionMode(RopMode(rop));
        // The source rectangle (rows counted from the bottom) within the
        // image, worked out wide so that no sum overflows.
        const std::int64_t top = std::int64_t(img.height()) - ys - cys;
        const std::int64_t l = std::clamp<std::int64_t>(xs, 0, img.width());
        // QImage counts rows from the top: with height 100, ys 10 and cys 30, the source runs from
        // row 60 to row 90.
        const std::int64_t t = std::clamp<std::int64_t>(top, 0, img.height());
        const std::int64_t rt = std::clamp<std::int64_t>(std::int64_t(xs) + cxs, 0, img.width());
        const std::int64_t b = std::clamp<std::int64_t>(top + cys, 0, img.height());
        // When nothing of the rectangle is left inside the image, the whole image is drawn.
        const QRect src = cxs > 0 && cys > 0 && rt > l && b > t ? QRect(int(l), int(t), int(rt - l), int(b - t)) : img.rect();
        p_.drawImage(QRectF(xd, yd, cxd, cyd), img, src);
        break;
      }
      case Emr::BeginPath:
        // Figure records go by this flag, so it must change together with the path's own state
        // here, at EndPath and at AbortPath.
        inPath_ = true;
        path_.Begin();
        break;
      case Emr::EndPath:
        inPath_ = false;
        path_.End();
        break;
      case Emr::AbortPath:
        inPath_ = false;
        path_.Abort();
        break;
      case Emr::CloseFigure: path_.CloseFigure(); break;
      case Emr::FlattenPath: path_.Flatten(); break;
      case Emr::StrokePath: case Emr::FillPath: case Emr::StrokeAndFillPath: case Emr::SelectClipPath: {
        // Each operation takes the closed path and consumes it; with the
        // bracket still open the device refuses it.
        if (path_.Count() < 0) break;
        QPainterPath pp = path_.ToPainterPath();
        pp.setFillRule(dc_.polyFill == Gdi::Winding ? Qt::WindingFill : Qt::OddEvenFill);
        // Read before Abort discards the path. An empty path is neither drawn nor made a clip, so
        // the existing clip survives it.
        const bool hadPath = path_.Count() > 0;
        path_.Abort();
        if (rec.type == Emr::SelectClipPath) {
          const std::uint32_t mode = r.U32();
          if (hadPath) CombineClip(Full().map(pp), mode);
          break;
        }
        const QPen pen = rec.type == Emr::FillPath ? QPen(Qt::NoPen) : dc_.pen;
        const QBrush brush = rec.type == Emr::StrokePath ? QBrush(Qt::NoBrush) : dc_.brush;
        if (hadPath && Prepare(pen, brush)) p_.drawPath(pp);
        break;
      }
      default: break;  // records without a figure of their own
    }
  }

  QPainter& p_;
  // Held by reference, so the document must outlive the player, as it does in PlayEmf.
  const EmfDocument& doc_;
  // Reference pixels to target coordinates, fixed by the constructor.
  QTransform output_;
  double pxPerMmX_ = 96 / 25.4, pxPerMmY_ = 96 / 25.4;
  QImage* image_ = nullptr;
  DcState dc_;
  std::vector<DcState> saved_;
  std::vector<Object> objects_;
  bool inPath_ = false;
  GdiPath path_;
};

}  // namespace

// Gives false, with nothing drawn, only when the metafile cannot be parsed; records that Record
// does not know are passed over and the result is still true.
bool PlayEmf(QPainter& painter, const QByteArray& emf, const QRectF& target) {
  const auto doc = ParseEmf(emf);
  if (!doc) return false;
  Player(painter, *doc, target).Run();
  return true;
}

QImage RenderEmf(const QByteArray& emf, QSize size, QColor background) {
  QImage img(size, QImage::Format_RGB32);
  // An empty size or a failed allocation gives a null image, on which no painter can work.
  if (img.isNull()) return img;
  img.fill(background);
  QPainter p(&img);
  // The result is not looked at: a metafile that cannot be parsed leaves the plain background.
  PlayEmf(p, emf, QRectF(QPointF(0, 0), QSizeF(size)));
  return img;
}

QRectF FramePixels(const QByteArray& emf) {
  const auto doc = ParseEmf(emf);
  if (!doc) return {};
  const EmfHeader& h = doc->header;
  // Without a device size the frame is taken at 96 pixels an inch, so 2540 hundredths of a
  // millimetre give 96 pixels.
  double kx = 96 / 2540.0, ky = 96 / 2540.0;
  if (h.deviceMicrometersX > 0 && h.deviceMicrometersY > 0) kx = h.devicePixelsX * 10.0 / h.deviceMicrometersX, ky = h.devicePixelsY * 10.0 / h.deviceMicrometersY;
  else if (h.deviceMillimetersX > 0 && h.deviceMillimetersY > 0) kx = h.devicePixelsX / (h.deviceMillimetersX * 100.0), ky = h.devicePixelsY / (h.deviceMillimetersY * 100.0);
  return QRectF(h.frame.left * kx, h.frame.top * ky, (double(h.frame.right) - h.frame.left) * kx,
                (double(h.frame.bottom) - h.frame.top) * ky);
}

}  // namespace metafile
