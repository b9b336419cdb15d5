// The drawing model on QImage (a window or picture box: persistent image,
// screen image, XOR by a figure mask) and on a paint device (printer, PDF).
#include "platform/surface.h"

#include "platform/glyph_cache.h"
#include "platform/pen_raster.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

namespace platform {
bool KeepTextPictures = true;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Screen pixels per inch of an image surface: point sizes convert at this.
constexpr double kImageDpi = 96;
// Where the baseline sits in a font cell, as a share of the cell height:
// the cell is the em box, as in the Japanese fonts the drawings were made
// with, so a character of height h fills a cell of height h.
constexpr double kCellAscent = 0.88;
// Device coordinates beyond this are clipped here before they reach the
// painter, which drops or slows down on far-away geometry.
constexpr double kCoordLimit = 1 << 15;
// Cosmetic line patterns (pixels on, off, ...) of styles 1 to 4.
const QVector<qreal> kDash{18, 6};
const QVector<qreal> kDot{3, 3};
const QVector<qreal> kDashDot{9, 6, 3, 6};
const QVector<qreal> kDashDotDot{9, 3, 3, 3, 3, 3};

QRgb ToQRgb(RgbColor c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
RgbColor FromQRgb(QRgb q) { return MakeRgb(qRed(q), qGreen(q), qBlue(q)); }
double Round(double v) { return std::floor(v + 0.5); }
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
// The share of its font's advances a text is laid out at.
double Spread(const SurfaceFont& f) { return std::isfinite(f.advanceScale) && f.advanceScale > 0 ? f.advanceScale : 1; }

// Liang-Barsky: clips the segment to r; false when nothing of it is inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - r.left(), r.right() - x1, y1 - r.top(), r.bottom() - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = ax;
  y1 = ay;
  return true;
}

struct PenKey {
  QRgb color = 0;
  int width = 0;
  int style = -1;
  bool operator==(const PenKey&) const = default;
};

struct FontKey {
  QString name;
  int pixels = 0;
  bool bold = false, italic = false, underline = false;
  bool operator==(const FontKey&) const = default;
};

struct FontEntry {
  FontKey key;
  QFont font;
  QFontMetricsF metrics{QFont()};
  int serial = 0;
  // The faces of the font's list at its size, and each plain character's
  // glyph among them (face 0xFF: none has it).
  std::vector<QRawFont> faces;
  struct Char {
    std::uint8_t face;
    std::uint32_t glyph;
    float advance;
  };
  std::unordered_map<char16_t, Char> chars;
};

// One drawing target with its painter kept open while nothing else needs it.
struct Layer {
  QImage image;
  QPaintDevice* device = nullptr;  // set for the device-backed surface
  QPainter painter;
  PenKey pen;
  int fontSerial = 0;
  // Set while a figure is drawn with a pen whose pixels we write ourselves
  // (a solid one-pixel pen on an image): the painter's per-pixel calls are
  // most of a full redraw's time.
  std::optional<PenRaster> raster;

  QPaintDevice* target() { return device ? device : static_cast<QPaintDevice*>(&image); }
  bool Begin() {
    if (painter.isActive()) return true;
    if (!painter.begin(target())) return false;
    pen = PenKey{};
    fontSerial = 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    return true;
  }
  void End() {
    if (painter.isActive() && !device) painter.end();
  }
  void Point(const QPointF& a) {
    if (raster) raster->Point(a);
    else painter.drawPoint(a);
  }
  void Line(const QPointF& a, const QPointF& b) {
    if (raster) raster->Line(a, b);
    else painter.drawLine(a, b);
  }
  void Polyline(const QPointF* points, int count) {
    if (raster) raster->Polyline(points, count);
    else painter.drawPolyline(points, count);
  }
  // Whole-pixel centre and radii.
  void Ellipse(const QPointF& c, double rx, double ry) {
    constexpr double kLargest = 1 << 14;
    if (raster && rx >= 1 && ry >= 1 && rx < kLargest && ry < kLargest)
      raster->Ellipse(QRect(int(c.x() - rx), int(c.y() - ry), int(2 * rx), int(2 * ry)));
    else
      painter.drawEllipse(c, rx, ry);
  }
  void Path(const QPainterPath& path) {
    if (raster) raster->Path(path);
    else painter.drawPath(path);
  }
  void SetPen(QRgb color, int width, int style) {
    const PenKey key{color, width, style};
    if (key == pen) return;
    pen = key;
    QPen p{QColor::fromRgb(color)};
    if (width <= 1) {
      p.setWidth(0);
      p.setCosmetic(true);
      switch (style) {
        case 1: p.setDashPattern(kDash); break;
        case 2: p.setDashPattern(kDot); break;
        case 3: p.setDashPattern(kDashDot); break;
        case 4: p.setDashPattern(kDashDotDot); break;
        default: break;
      }
    } else {
      p.setWidth(width);
      p.setCapStyle(Qt::RoundCap);
      p.setJoinStyle(Qt::RoundJoin);
    }
    painter.setPen(p);
  }
};

}  // namespace

struct Surface::Impl {
  bool isDevice = false;
  Layer persistent, screen, scratch, dev;
  // The screen image is behind the persistent image: the window shows the
  // persistent image alone, and the screen is brought up to date only when
  // temporary drawing or a reader needs it.
  bool screenStale = true;
  std::vector<QPointF> points;
  QPainterPath path;
  // Texts shaped once per font (its serial) and text: a redraw writes the
  // same texts again and again, and only the turn differs between them.
  // Each glyph is placed along the line from the text's origin, by the face
  // of the font's list it comes from.
  struct Placed {
    std::uint8_t face;
    std::uint32_t glyph;
    float x, y;  // y from the baseline
  };
  struct Shaped {
    std::vector<Placed> glyphs;
    double advance = 0;
  };
  struct ShapedKey {
    int serial;
    QString text;
    bool operator==(const ShapedKey&) const = default;
  };
  struct ShapedHash {
    std::size_t operator()(const ShapedKey& k) const { return qHash(k.text, std::size_t(k.serial)); }
  };
  std::unordered_map<ShapedKey, Shaped, ShapedHash> shaped;
  GlyphCache glyphs;

  // Characters that need no shaping take their glyph from the first face of
  // the font's list that has it; anything else is laid out by Qt.
  static bool Plain(QChar c) {
    if (c.isSurrogate()) return false;
    switch (c.category()) {
      case QChar::Mark_NonSpacing:
      case QChar::Mark_SpacingCombining:
      case QChar::Mark_Enclosing:
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Other_NotAssigned: return false;
      default: return c.script() != QChar::Script_Arabic && c.script() != QChar::Script_Hebrew;
    }
  }

  const FontEntry::Char* PlainChar(FontEntry& f, QChar c) {
    auto it = f.chars.find(c.unicode());
    if (it == f.chars.end()) {
      FontEntry::Char out{0xFF, 0, 0};
      const QString one(c);
      for (std::size_t i = 0; i < f.faces.size(); ++i) {
        const QList<quint32> g = f.faces[i].glyphIndexesForString(one);
        if (g.size() != 1 || g[0] == 0) continue;
        // The design's advances, not the hinted whole pixels: a text is as
        // long at any size as the same text in the metafile.
        const QList<QPointF> a = f.faces[i].advancesForGlyphIndexes(g, QRawFont::UseDesignMetrics);
        out = {std::uint8_t(i), g[0], a.isEmpty() ? 0.0f : float(a[0].x())};
        break;
      }
      it = f.chars.emplace(c.unicode(), out).first;
    }
    return it->second.face == 0xFF ? nullptr : &it->second;
  }

  std::uint8_t FaceIndex(FontEntry& f, const QRawFont& raw) {
    for (std::size_t i = 0; i < f.faces.size(); ++i)
      if (f.faces[i] == raw) return std::uint8_t(i);
    if (f.faces.size() >= 32) return 0xFF;
    f.faces.push_back(raw);
    return std::uint8_t(f.faces.size() - 1);
  }

  Shaped Shape(FontEntry& f, const QString& text) {
    Shaped s;
    bool plain = true;
    for (QChar c : text) {
      const FontEntry::Char* g = Plain(c) ? PlainChar(f, c) : nullptr;
      if (!g) {
        plain = false;
        break;
      }
      s.glyphs.push_back({g->face, g->glyph, float(s.advance), 0});
      s.advance += g->advance;
    }
    if (plain) return s;
    s = Shaped{};
    QTextLayout layout(text, f.font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return s;
    s.advance = line.horizontalAdvance();
    const double ascent = line.ascent();
    for (const QGlyphRun& run : line.glyphRuns()) {
      const std::uint8_t face = FaceIndex(f, run.rawFont());
      const QList<quint32> ids = run.glyphIndexes();
      const QList<QPointF> at = run.positions();
      for (qsizetype i = 0; i < ids.size() && i < at.size(); ++i)
        if (face != 0xFF) s.glyphs.push_back({face, ids[i], float(at[i].x()), float(at[i].y() - ascent)});
    }
    return s;
  }

  // Shaped once, for the width and for the drawing, and kept for the next
  // time the same text is written in the same font.
  const Shaped& ShapedText(FontEntry& f, const QString& text) {
    auto found = shaped.find({f.serial, text});
    if (found == shaped.end()) {
      constexpr std::size_t kShapedKept = 8192;
      if (shaped.size() >= kShapedKept) shaped.clear();
      found = shaped.emplace(ShapedKey{f.serial, text}, Shape(f, text)).first;
    }
    return found->second;
  }

  std::vector<std::unique_ptr<FontEntry>> fonts;
  std::map<QString, QStringList> families;
  int nextFontSerial = 1;
  std::size_t nextFontSlot = 0;

  int Width() const { return isDevice ? dev.device->width() : persistent.image.width(); }
  int Height() const { return isDevice ? dev.device->height() : persistent.image.height(); }
  QRectF View(double margin) const { return QRectF(-margin, -margin, Width() + 2 * margin, Height() + 2 * margin); }

  void RefreshScreen() {
    std::memcpy(screen.image.bits(), persistent.image.constBits(), std::size_t(persistent.image.sizeInBytes()));
    screenStale = false;
  }

  // The layer the next figure goes to, its painter open; null when nothing can be drawn.
  Layer* DrawLayer(bool autoRedraw) {
    Layer* l;
    if (isDevice) {
      l = &dev;
    } else if (autoRedraw) {
      l = &persistent;
      screenStale = true;
    } else {
      if (screenStale) RefreshScreen();
      l = &screen;
    }
    return l->Begin() ? l : nullptr;
  }

  Layer& Scratch() {
    if (scratch.image.size() != persistent.image.size()) {
      scratch.End();
      scratch.image = QImage(persistent.image.size(), QImage::Format_RGB32);
      scratch.image.fill(0xFF000000u);
    }
    scratch.Begin();
    return scratch;
  }

  // XOR of the colour onto every pixel that the scratch figure covers, once,
  // clearing the scratch behind it.
  void XorMask(const QRect& r, QImage& target, QRgb color) {
    const quint32 bits = color & 0x00FFFFFFu;
    uchar* mask = scratch.image.bits();
    uchar* dst = target.bits();
    const qsizetype mstride = scratch.image.bytesPerLine(), dstride = target.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* m = reinterpret_cast<quint32*>(mask + y * mstride);
      auto* d = reinterpret_cast<quint32*>(dst + y * dstride);
      for (int x = r.left(); x <= r.right(); ++x) {
        if (m[x] & 0x00FFFFFFu) {
          d[x] ^= bits;
          m[x] = 0xFF000000u;
        }
      }
    }
  }

  enum class Ink { Pen, Fill, Text };

  // A figure's bounds with room for its pen, and the pixels of the image it may touch.
  QRectF Padded(const Surface& s, const QRectF& bounds) const {
    const double pad = std::max(1, s.DrawWidth) + 2;
    return bounds.normalized().adjusted(-pad, -pad, pad, pad);
  }
  QRect Area(const Surface& s, const QRectF& bounds) const {
    return Padded(s, bounds).toAlignedRect().intersected(QRect(0, 0, Width(), Height()));
  }

  // Draws one figure: straight onto the layer with the copy pen, or through
  // the scratch mask with the XOR pen so that no pixel of the figure is
  // inverted twice and a second drawing restores the image exactly.
  template <class F>
  bool Figure(const Surface& s, const QRectF& bounds, RgbColor color, Ink ink, F&& draw) {
    const int width = std::max(1, s.DrawWidth);
    const int style = width > 1 ? 0 : s.DrawStyle;
    const QRectF padded = Padded(s, bounds);
    if (!padded.intersects(View(0))) return false;
    Layer* l = DrawLayer(s.AutoRedraw);
    if (!l) return false;
    const QRgb q = ToQRgb(color);
    const bool xorPen = s.DrawMode == PenMode::Xor && !isDevice;
    const QRect area = Area(s, bounds);
    Layer& paintOn = xorPen ? Scratch() : *l;
    // Nothing of the figure may stay in the scratch outside the area cleared after it.
    if (xorPen) paintOn.painter.setClipRect(area);
    const QRgb inkColor = xorPen ? 0xFFFFFFFFu : q;
    if (ink == Ink::Fill) {
      paintOn.painter.setPen(Qt::NoPen);
      paintOn.painter.setBrush(QColor::fromRgb(inkColor));
      paintOn.pen = PenKey{};
    } else {
      paintOn.SetPen(inkColor, ink == Ink::Text ? 1 : width, ink == Ink::Text ? 0 : style);
    }
    if (ink == Ink::Pen && !isDevice && width <= 1 && (style < 1 || style > 4) && paintOn.image.depth() == 32)
      paintOn.raster.emplace(paintOn.image, xorPen ? area : paintOn.image.rect(), inkColor);
    draw(paintOn);
    paintOn.raster.reset();
    if (ink == Ink::Fill) paintOn.painter.setBrush(Qt::NoBrush);
    if (xorPen) {
      paintOn.painter.setClipping(false);
      XorMask(area, l->image, q);
    }
    return true;
  }

  // An ellipse arc too large for the painter, flattened in device pixels
  // (sweep in radians counter-clockwise on screen) with chords within a
  // quarter pixel of the curve, and drawn clipped to the view. Only the
  // chords near the view are made: the curve's visible spans come from its
  // crossings with the view's sides, and the chords keep the places they
  // have on the whole curve, so the pixels are those of drawing them all.
  void DrawFarArc(Layer& p, double cx, double cy, double rx, double ry, double a1, double sweep, bool pieStart,
                  bool pieEnd) {
    const double r = std::max(rx, ry);
    const double step = r < 1 ? 1.0 : 2 * std::acos(1 - 0.25 / r);
    // Clamped before the conversion: a huge radius gives a step of 0.
    const double steps = std::ceil(sweep / step);
    const int n = !(steps >= 8) ? 8 : steps > 200000 ? 200000 : int(steps);
    auto at = [&](int i) {
      const double a = a1 + sweep * i / n;
      return QPointF(cx + rx * std::cos(a), cy - ry * std::sin(a));
    };
    auto run = [&](std::initializer_list<QPointF> ends) {
      points.assign(ends);
      DrawClippedRun(p);
    };
    if (pieStart) run({QPointF(cx, cy), at(0)});
    // A chord strays from its arc by at most its sagitta.
    const double sagitta = r * (1 - std::cos(sweep / n / 2));
    const QRectF near = View(64 + sagitta + 2);
    std::vector<double> cuts{0, sweep};
    auto cut = [&](double t) {
      double u = std::fmod(t - a1, kTwoPi);
      if (u < 0) u += kTwoPi;
      if (u > 0 && u < sweep) cuts.push_back(u);
    };
    const bool flat = !(rx > 0 && ry > 0 && std::isfinite(near.width()));
    if (!flat) {
      for (double side : {near.left(), near.right()})
        if (const double c = (side - cx) / rx; std::fabs(c) <= 1) cut(std::acos(c)), cut(-std::acos(c));
      for (double side : {near.top(), near.bottom()})
        if (const double sn = (cy - side) / ry; std::fabs(sn) <= 1) cut(std::asin(sn)), cut(kPi - std::asin(sn));
    }
    std::sort(cuts.begin(), cuts.end());
    // The chords of each visible span, a chord more on either side.
    std::vector<std::pair<int, int>> spans;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double u0 = cuts[k], u1 = cuts[k + 1];
      if (!(u1 > u0)) continue;
      const double m = a1 + (u0 + u1) / 2;
      if (!flat && !near.contains(QPointF(cx + rx * std::cos(m), cy - ry * std::sin(m)))) continue;
      const int i0 = std::max(0, int(std::floor(u0 / sweep * n)) - 1);
      const int i1 = std::min(n, int(std::ceil(u1 / sweep * n)) + 1);
      if (!spans.empty() && i0 <= spans.back().second) spans.back().second = std::max(spans.back().second, i1);
      else spans.emplace_back(i0, i1);
    }
    for (const auto& [i0, i1] : spans) {
      points.clear();
      for (int i = i0; i <= i1; ++i) points.push_back(at(i));
      DrawClippedRun(p);
    }
    if (pieEnd) run({at(n), QPointF(cx, cy)});
  }

  // The segments of `points` clipped to the view, one by one.
  void DrawClippedRun(Layer& p) {
    const QRectF view = View(64);
    for (std::size_t i = 1; i < points.size(); ++i) {
      double x1 = points[i - 1].x(), y1 = points[i - 1].y(), x2 = points[i].x(), y2 = points[i].y();
      if (ClipSegment(x1, y1, x2, y2, view)) p.Line(QPointF(Round(x1), Round(y1)), QPointF(Round(x2), Round(y2)));
    }
  }

  FontEntry& FontFor(const SurfaceFont& f) {
    const double dpi = isDevice ? dev.device->logicalDpiY() : kImageDpi;
    const double px = f.pixelHeight > 0 ? f.pixelHeight : f.size * dpi / 72;
    FontKey key{f.name.trimmed(), int(std::clamp(Round(std::isfinite(px) ? px : 1), 1.0, 20000.0)), f.bold, f.italic,
                f.underline};
    for (auto& e : fonts)
      if (e->key == key) return *e;
    auto e = std::make_unique<FontEntry>();
    e->key = key;
    e->font.setFamilies(FamiliesFor(key.name));
    e->font.setPixelSize(key.pixels);
    e->font.setBold(key.bold);
    e->font.setItalic(key.italic);
    e->font.setUnderline(key.underline);
    // Drawings erase a text by writing it again in the background colour,
    // which only leaves no trace when glyphs are not blended.
    if (!isDevice) e->font.setStyleStrategy(QFont::NoAntialias);
    e->metrics = QFontMetricsF(e->font);
    for (const QString& family : e->font.families()) {
      QFont one(e->font);
      one.setFamilies({family});
      e->faces.push_back(QRawFont::fromFont(one));
    }
    e->serial = nextFontSerial++;
    constexpr std::size_t kCached = 16;
    if (fonts.size() < kCached) {
      fonts.push_back(std::move(e));
      return *fonts.back();
    }
    fonts[nextFontSlot] = std::move(e);
    FontEntry& out = *fonts[nextFontSlot];
    nextFontSlot = (nextFontSlot + 1) % kCached;
    return out;
  }

  // The drawings name Windows' Japanese fonts; installed faces stand in: the
  // fixed-pitch Gothic (half-width letters half an em, as the text widths of
  // the drawings assume) by IPAGothic, as on paper, else the Noto mono face;
  // the proportional ones ("Ｐ", "UI") by the Noto sans face, Mincho by the
  // serif face.
  const QStringList& FamiliesFor(const QString& name) {
    auto it = families.find(name);
    if (it != families.end()) return it->second;
    auto has = [&](const char* part) { return name.contains(QString::fromUtf8(part), Qt::CaseInsensitive); };
    const bool serif = has("明朝") || has("Mincho") || has("Serif");
    const bool proportional = has("Ｐ") || has("PGothic") || has("UI Gothic");
    const bool gothic = has("ゴシック") || has("Gothic");
    QStringList list;
    if (!name.isEmpty() && QFontDatabase::hasFamily(name)) list << name;
    if (serif) {
      list << QStringLiteral("Noto Serif CJK JP");
    } else {
      if (gothic && !proportional) list << QStringLiteral("IPAGothic") << QStringLiteral("Noto Sans Mono CJK JP");
      list << QStringLiteral("Noto Sans CJK JP");
    }
    return families.emplace(name, list).first->second;
  }

  void UseFont(Layer& l, const FontEntry& e) {
    if (l.fontSerial == e.serial) return;
    l.painter.setFont(e.font);
    l.fontSerial = e.serial;
  }
};

Surface::Surface(int width, int height) : d_(std::make_unique<Impl>()) {
  width = std::max(1, width);
  height = std::max(1, height);
  d_->persistent.image = QImage(width, height, QImage::Format_RGB32);
  d_->persistent.image.fill(ToQRgb(BackColor));
  d_->screen.image = QImage(width, height, QImage::Format_RGB32);
  ScaleWidth = width;
  ScaleHeight = height;
}

Surface::Surface(QPaintDevice* device) : d_(std::make_unique<Impl>()) {
  d_->isDevice = true;
  d_->dev.device = device;
  d_->dev.Begin();
  ScaleWidth = PixelWidth();
  ScaleHeight = PixelHeight();
}

Surface::~Surface() {
  d_->persistent.End();
  d_->screen.End();
  d_->scratch.End();
  if (d_->dev.painter.isActive()) d_->dev.painter.end();
}

int Surface::PixelWidth() const { return std::max(1, d_->Width()); }
int Surface::PixelHeight() const { return std::max(1, d_->Height()); }

void Surface::Resize(int width, int height) {
  if (d_->isDevice) return;
  width = std::max(1, width);
  height = std::max(1, height);
  Impl& d = *d_;
  d.persistent.End();
  d.screen.End();
  d.scratch.End();
  QImage grown(width, height, QImage::Format_RGB32);
  grown.fill(ToQRgb(BackColor));
  {
    QPainter p(&grown);
    p.drawImage(0, 0, d.persistent.image);
  }
  d.persistent.image = grown;
  d.screen.image = QImage(width, height, QImage::Format_RGB32);
  d.scratch.image = QImage();
  d.screenStale = true;
  if (ScaleMode == 3) {
    ScaleWidth = width;
    ScaleHeight = height;
  }
  if (onChanged) onChanged();
}

void Surface::Scale(double x1, double y1, double x2, double y2) {
  ScaleMode = 0;
  ScaleLeft = x1;
  ScaleTop = y1;
  ScaleWidth = x2 - x1;
  ScaleHeight = y2 - y1;
}

void Surface::ScalePixels() {
  ScaleMode = 3;
  ScaleLeft = ScaleTop = 0;
  ScaleWidth = PixelWidth();
  ScaleHeight = PixelHeight();
}

double Surface::ScaleX(double userWidth) const { return userWidth * PixelWidth() / std::fabs(ScaleWidth); }
double Surface::ScaleY(double userHeight) const { return userHeight * PixelHeight() / std::fabs(ScaleHeight); }
double Surface::ToPixelX(double x) const { return (x - ScaleLeft) * PixelWidth() / ScaleWidth; }
double Surface::ToPixelY(double y) const { return (y - ScaleTop) * PixelHeight() / ScaleHeight; }
double Surface::FromPixelX(double px) const { return ScaleLeft + px * ScaleWidth / PixelWidth(); }
double Surface::FromPixelY(double py) const { return ScaleTop + py * ScaleHeight / PixelHeight(); }

void Surface::Cls() {
  CurrentX = CurrentY = 0;
  Impl& d = *d_;
  if (d.isDevice) return;
  if (AutoRedraw) {
    if (d.persistent.Begin())
      d.persistent.painter.fillRect(QRect(0, 0, d.Width(), d.Height()), QColor::fromRgb(ToQRgb(BackColor)));
  }
  d.screenStale = true;
  if (onChanged) onChanged();
}

void Surface::Line(double x1, double y1, double x2, double y2, RgbColor color) {
  CurrentX = x2;
  CurrentY = y2;
  if (DrawStyle == 5) return;
  double a = ToPixelX(x1), b = ToPixelY(y1), c = ToPixelX(x2), e = ToPixelY(y2);
  if (!Finite(a, b) || !Finite(c, e)) return;
  if (std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(e)}) > kCoordLimit &&
      !ClipSegment(a, b, c, e, d_->View(64)))
    return;
  const QPointF p1(Round(a), Round(b)), p2(Round(c), Round(e));
  if (d_->Figure(*this, QRectF(p1, p2), color, Impl::Ink::Pen, [&](Layer& l) { l.Line(p1, p2); }) &&
      !d_->isDevice && onChanged)
    onChanged();
}

void Surface::Box(double x1, double y1, double x2, double y2, RgbColor color, bool filled) {
  CurrentX = x2;
  CurrentY = y2;
  double a = ToPixelX(x1), b = ToPixelY(y1), c = ToPixelX(x2), e = ToPixelY(y2);
  if (!Finite(a, b) || !Finite(c, e)) return;
  const double limit = kCoordLimit;
  a = Round(std::clamp(a, -limit, limit));
  b = Round(std::clamp(b, -limit, limit));
  c = Round(std::clamp(c, -limit, limit));
  e = Round(std::clamp(e, -limit, limit));
  const QRectF cells = QRectF(QPointF(std::min(a, c), std::min(b, e)), QPointF(std::max(a, c) + 1, std::max(b, e) + 1));
  bool drawn = false;
  if (filled || FillStyle == 0) {
    const RgbColor fill = filled ? color : FillColor;
    drawn |= d_->Figure(*this, cells, fill, Impl::Ink::Fill, [&](Layer& l) { l.painter.drawRect(cells); });
  }
  if (!filled && DrawStyle != 5) {
    const std::array<QPointF, 5> corners{QPointF(a, b), QPointF(c, b), QPointF(c, e), QPointF(a, e), QPointF(a, b)};
    drawn |= d_->Figure(*this, cells, color, Impl::Ink::Pen,
                        [&](Layer& l) { l.Polyline(corners.data(), int(corners.size())); });
  }
  if (drawn && !d_->isDevice && onChanged) onChanged();
}

void Surface::PSet(double x, double y, RgbColor color) {
  CurrentX = x;
  CurrentY = y;
  if (DrawStyle == 5) return;
  const double a = ToPixelX(x), b = ToPixelY(y);
  if (!Finite(a, b)) return;
  Impl& d = *d_;
  const QPointF pt(Round(a), Round(b));
  if (DrawWidth <= 1 && !d.isDevice) {
    // One pixel: written straight into the layer.
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= d.Width() || pt.y() >= d.Height()) return;
    const int px = int(pt.x()), py = int(pt.y());
    Layer* l = d.DrawLayer(AutoRedraw);
    if (!l) return;
    auto* row = reinterpret_cast<quint32*>(l->image.bits() + py * l->image.bytesPerLine());
    const QRgb q = ToQRgb(color);
    row[px] = DrawMode == PenMode::Xor ? row[px] ^ (q & 0x00FFFFFFu) : q;
    if (onChanged) onChanged();
    return;
  }
  if (d.Figure(*this, QRectF(pt, pt), color, Impl::Ink::Pen, [&](Layer& l) { l.Point(pt); }) &&
      !d.isDevice && onChanged)
    onChanged();
}

void Surface::Circle(double x, double y, double radius, RgbColor color, double start, double end, double aspect,
                     bool arc) {
  CurrentX = x;
  CurrentY = y;
  Impl& d = *d_;
  const double cx = ToPixelX(x), cy = ToPixelY(y);
  const double r = ScaleX(std::fabs(radius));
  double k = std::fabs(aspect);
  if (!Finite(cx, cy) || !std::isfinite(r) || !std::isfinite(k)) return;
  if (DrawStyle == 5 && (arc || FillStyle != 0)) return;
  double rx = k > 1 ? r / k : r, ry = k > 1 ? r : r * k;
  const QPointF c(Round(cx), Round(cy));
  const QRectF bounds(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
  const bool far = rx > kCoordLimit || ry > kCoordLimit || std::fabs(cx) > kCoordLimit || std::fabs(cy) > kCoordLimit;
  rx = Round(rx);
  ry = Round(ry);
  bool drawn = false;
  if (!arc) {
    if (FillStyle == 0 && !far)
      drawn |= d.Figure(*this, bounds, FillColor, Impl::Ink::Fill, [&](Layer& l) { l.painter.drawEllipse(c, rx, ry); });
    if (DrawStyle != 5)
      drawn |= d.Figure(*this, bounds, color, Impl::Ink::Pen, [&](Layer& l) {
        if (far) {
          d.DrawFarArc(l, c.x(), c.y(), rx, ry, 0, kTwoPi, false, false);
        } else if (rx < 1 && ry < 1) {
          l.Point(c);
        } else {
          l.Ellipse(c, rx, ry);
        }
      });
  } else {
    // A negative angle also draws the radius to that end of the arc.
    const bool pieStart = start < 0, pieEnd = end < 0;
    // Angles up to 2 pi (in single precision a hair above it) stand as they are.
    auto reduce = [](double a) { return a > kTwoPi + 1e-6 ? std::fmod(a, kTwoPi) : a; };
    const double a1 = reduce(std::fabs(start)), a2 = reduce(std::fabs(end));
    double sweep = a2 - a1;
    if (sweep <= 0) sweep += kTwoPi;
    sweep = std::min(sweep, kTwoPi);
    drawn = d.Figure(*this, bounds, color, Impl::Ink::Pen, [&](Layer& l) {
      if (far) {
        d.DrawFarArc(l, c.x(), c.y(), rx, ry, a1, sweep, pieStart, pieEnd);
        return;
      }
      const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
      d.path.clear();
      d.path.arcMoveTo(box, a1 * 180 / kPi);
      d.path.arcTo(box, a1 * 180 / kPi, sweep * 180 / kPi);
      l.Path(d.path);
      // The radii run on whole pixels to the ends' pixels: from an end a hair
      // short of a pixel row the painter would draw the whole radius a row off.
      auto end = [&](double a) { return QPointF(Round(c.x() + rx * std::cos(a)), Round(c.y() - ry * std::sin(a))); };
      if (pieStart) l.Line(c, end(a1));
      if (pieEnd) l.Line(c, end(a1 + sweep));
    });
  }
  if (drawn && !d.isDevice && onChanged) onChanged();
}

void Surface::Polyline(const std::vector<std::pair<double, double>>& points, RgbColor color, bool closed) {
  if (points.empty()) return;
  const auto& last = closed ? points.front() : points.back();
  CurrentX = last.first;
  CurrentY = last.second;
  if (DrawStyle == 5) return;
  Impl& d = *d_;
  d.points.clear();
  bool far = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& [x, y] : points) {
    const double a = ToPixelX(x), b = ToPixelY(y);
    if (!Finite(a, b)) return;
    far |= std::fabs(a) > kCoordLimit || std::fabs(b) > kCoordLimit;
    const QPointF pt = far ? QPointF(a, b) : QPointF(Round(a), Round(b));
    if (d.points.empty()) {
      minX = maxX = pt.x();
      minY = maxY = pt.y();
    }
    minX = std::min(minX, pt.x());
    maxX = std::max(maxX, pt.x());
    minY = std::min(minY, pt.y());
    maxY = std::max(maxY, pt.y());
    d.points.push_back(pt);
  }
  if (closed && points.size() > 1) d.points.push_back(d.points.front());
  const QRectF bounds(QPointF(minX, minY), QPointF(maxX, maxY));
  if (d.Figure(*this, bounds, color, Impl::Ink::Pen,
               [&](Layer& l) {
                 if (far)
                   d.DrawClippedRun(l);
                 else if (d.points.size() == 1)
                   l.Point(d.points.front());
                 else
                   l.Polyline(d.points.data(), int(d.points.size()));
               }) &&
      !d.isDevice && onChanged)
    onChanged();
}

void Surface::TextOut(double x, double y, const QString& text, RgbColor color) {
  CurrentX = x;
  CurrentY = y;
  if (text.isEmpty()) return;
  Impl& d = *d_;
  FontEntry& f = d.FontFor(Font);
  const Impl::Shaped& shaped = d.ShapedText(f, text);
  if (shaped.glyphs.empty() && shaped.advance <= 0) return;
  const double spread = Spread(Font);
  const double advance = shaped.advance * spread;
  CurrentX = x + advance * ScaleWidth / PixelWidth();
  const double px = ToPixelX(x), py = ToPixelY(y);
  if (!Finite(px, py) || std::fabs(px) > kCoordLimit || std::fabs(py) > kCoordLimit) return;
  const double em = f.key.pixels;
  // Turns in hundredths of a degree, so that a glyph's ink is kept per turn.
  const double escapement = std::isfinite(Font.escapement) ? Font.escapement : 0;
  int centi = int(std::lround(std::fmod(escapement, 360.0) * 100));
  if (centi < 0) centi += 36000;
  if (centi >= 36000) centi -= 36000;
  const double angle = centi / 100.0;
  const QPointF origin(Round(px), Round(py));
  QTransform turn;
  turn.rotate(-angle);
  const QTransform t = turn * QTransform::fromTranslate(origin.x(), origin.y());
  // The cell, widened by half an em for italic overhangs and underlines.
  const QRectF cell(-em / 2, -em / 2, advance + em, em * 2);
  const QRectF bounds = t.mapRect(cell);
  const bool opaque = !FontTransparent;
  const QColor back = QColor::fromRgb(ToQRgb(BackColor));
  const double baseline = em * kCellAscent;
  // On the images, glyphs are written from their kept ink (white on the
  // scratch layer of an exclusive-or pen); the device and very large
  // letters are drawn by the painter.
  constexpr double kLargestKept = 160;
  const bool fromInk = !d.isDevice && em <= kLargestKept;
  const QRgb ink = (DrawMode == PenMode::Xor ? 0xFFFFFFFFu : ToQRgb(color)) | 0xFF000000u;
  const QRect area = d.Area(*this, bounds);
  if (d.Figure(*this, bounds, color, Impl::Ink::Text,
               [&](Layer& l) {
                 QPainter& p = l.painter;
                 if (opaque || f.key.underline) {
                   p.setTransform(t);
                   if (opaque) p.fillRect(QRectF(0, 0, advance, em), back);
                   if (f.key.underline) {
                     const double thick = std::max(1.0, f.metrics.lineWidth());
                     p.fillRect(QRectF(0, baseline + f.metrics.underlinePos(), advance, thick), QColor::fromRgb(ink));
                   }
                   p.resetTransform();
                 }
                 if (fromInk) {
                   for (const Impl::Placed& g : shaped.glyphs) {
                     const QPointF at = t.map(QPointF(g.x * spread, baseline + g.y));
                     const GlyphInk& mask = d.glyphs.Ink(std::uint32_t(f.serial) * 32 + g.face, f.faces[g.face],
                                                         g.glyph, centi, KeepTextPictures);
                     GlyphCache::Write(mask, l.image, QPoint(int(Round(at.x())), int(Round(at.y()))), area, ink);
                   }
                   return;
                 }
                 // Each face's glyphs in one run, placed as on the images.
                 p.setTransform(t);
                 d.UseFont(l, f);
                 for (std::size_t face = 0; face < f.faces.size(); ++face) {
                   QList<quint32> ids;
                   QList<QPointF> at;
                   for (const Impl::Placed& g : shaped.glyphs)
                     if (g.face == face) ids.push_back(g.glyph), at.push_back(QPointF(g.x * spread, baseline + g.y));
                   if (ids.isEmpty()) continue;
                   QGlyphRun run;
                   run.setRawFont(f.faces[face]);
                   run.setGlyphIndexes(ids);
                   run.setPositions(at);
                   p.drawGlyphRun(QPointF(0, 0), run);
                 }
                 p.resetTransform();
               }) &&
      !d.isDevice && onChanged)
    onChanged();
}

double Surface::TextWidth(const QString& text) const {
  if (text.isEmpty()) return 0;
  const double spread = Spread(Font);
  const double advance = d_->ShapedText(d_->FontFor(Font), text).advance * spread;
  return advance * std::fabs(ScaleWidth) / PixelWidth();
}

double Surface::TextHeight(const QString& /*text*/) const {
  return d_->FontFor(Font).key.pixels * std::fabs(ScaleHeight) / PixelHeight();
}

void Surface::PaintPicture(const QImage& picture, double x, double y, double w, double h) {
  Impl& d = *d_;
  const double px = ToPixelX(x), py = ToPixelY(y);
  const double pw = w * PixelWidth() / ScaleWidth, ph = h * PixelHeight() / ScaleHeight;
  if (!Finite(px, py) || !Finite(pw, ph) || picture.isNull()) return;
  const QRectF target = QRectF(px, py, pw, ph).normalized();
  if (!target.intersects(d.View(0))) return;
  Layer* l = d.DrawLayer(AutoRedraw);
  if (!l) return;
  l->painter.drawImage(target, picture);
  if (!d.isDevice && onChanged) onChanged();
}

void Surface::PaintWith(const std::function<void(QPainter&)>& paint) {
  Impl& d = *d_;
  Layer* l = paint ? d.DrawLayer(AutoRedraw) : nullptr;
  if (!l) return;
  l->painter.save();
  paint(l->painter);
  l->painter.restore();
  if (!d.isDevice && onChanged) onChanged();
}

const QImage& Surface::Image() const {
  static const QImage none;
  if (d_->isDevice) return none;
  d_->persistent.End();
  return d_->persistent.image;
}

const QImage& Surface::Screen() const {
  static const QImage none;
  Impl& d = *d_;
  if (d.isDevice) return none;
  if (d.screenStale) {
    d.persistent.End();
    return d.persistent.image;
  }
  d.screen.End();
  return d.screen.image;
}

TextCacheUse Surface::TextCache() const {
  const GlyphCache& g = d_->glyphs;
  return {g.Bytes(), g.Kept(), g.Rendered()};
}

void Surface::SetTextCacheBound(std::size_t bytes) { d_->glyphs.bound = bytes; }

RgbColor Surface::Point(double x, double y) const {
  const Impl& d = *d_;
  if (d.isDevice) return 0xFFFFFFFFu;
  const double a = Round(ToPixelX(x)), b = Round(ToPixelY(y));
  const QImage& img = d.screenStale ? d.persistent.image : d.screen.image;
  if (!Finite(a, b) || a < 0 || b < 0 || a >= img.width() || b >= img.height()) return 0xFFFFFFFFu;
  const auto* row = reinterpret_cast<const quint32*>(img.constScanLine(int(b)));
  return FromQRgb(row[int(a)]);
}

}  // namespace platform
