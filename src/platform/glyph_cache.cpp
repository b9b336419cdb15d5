/*
 * Draws a glyph once on a scratch canvas, turns its pixels into horizontal runs relative to the
 * origin, and later fills those runs into a target image. Ink finds or renders the runs and Write
 * paints them in whatever colour is asked for. A reference from Ink should be used before the next
 * Ink call, which may overwrite the scratch ink or empty the cache.
 */
#include "platform/glyph_cache.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace platform {

const GlyphInk& GlyphCache::Ink(std::uint32_t faceId, const QRawFont& face, std::uint32_t glyph, int centiDegrees,
                                bool keep) {
  if (!keep) {
    Render(face, glyph, centiDegrees, scratch_);
    return scratch_;
  }
  // Glyph indexes of a face are 16-bit, and a turn under 36000 hundredths.
  const std::uint64_t key = (std::uint64_t(faceId) << 32) | (std::uint64_t(centiDegrees & 0xFFFF) << 16) | (glyph & 0xFFFF);
  if (auto it = kept_.find(key); it != kept_.end()) return it->second;
  GlyphInk ink;
  Render(face, glyph, centiDegrees, ink);
  const std::size_t size = ink.runs.size() * sizeof(GlyphInk::Run) + sizeof(GlyphInk) + 48;
  if (bytes_ + size > bound) {
    kept_.clear();
    bytes_ = 0;
  }
  bytes_ += size;
  return kept_.emplace(key, std::move(ink)).first->second;
}

void GlyphCache::Render(const QRawFont& face, std::uint32_t glyph, int centiDegrees, GlyphInk& out) {
  ++rendered_;
  out.runs.clear();
  // Room for the glyph turned any way about its origin in the middle.
  const int em = std::max(1, int(face.pixelSize() + 0.5));
  // A 16 pixel face gets n = 56 and its origin at 28. The canvas only grows, so on a larger one
  // the origin is still at c, not in the middle.
  const int n = 3 * em + 8, c = n / 2;
  if (canvas_.width() < n) canvas_ = QImage(n, n, QImage::Format_ARGB32_Premultiplied);
  canvas_.fill(Qt::transparent);
  {
    QPainter p(&canvas_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::white);
    // Qt turns clockwise for positive angles because y points down, hence the minus sign. The turn
    // applies first, then the shift to c.
    p.setTransform(QTransform().rotate(-centiDegrees / 100.0) * QTransform::fromTranslate(c, c));
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(0, 0)});
    p.drawGlyphRun(QPointF(0, 0), run);
  }
  const int size = canvas_.width();
  for (int y = 0; y < size; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(canvas_.constScanLine(y));
    for (int x = 0; x < size;) {
      if (qAlpha(row[x]) < 128) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < size && qAlpha(row[x]) >= 128) ++x;
      // With c = 28, set pixels in columns 30 to 33 become x = 2, length 4.
      out.runs.push_back({std::int16_t(y - c), std::int16_t(from - c), std::int16_t(x - from)});
    }
  }
}

// The clip is the only limit tested, so it must lie within the image, whose pixels must be 32 bits
// wide. Pixels are replaced, not blended.
void GlyphCache::Write(const GlyphInk& ink, QImage& image, QPoint at, const QRect& clip, QRgb color) {
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
  for (const GlyphInk::Run& r : ink.runs) {
    const int y = at.y() + r.y;
    if (y < top || y > bottom) continue;
    // Both ends are inclusive: a run at x = -2 of length 5 drawn at 10 covers 8 to 12, and a clip
    // starting at 10 leaves 10 to 12.
    const int x0 = std::max(left, at.x() + r.x), x1 = std::min(right, at.x() + r.x + r.length - 1);
    if (x0 > x1) continue;
    auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
    std::fill(row + x0, row + x1 + 1, color);
  }
}

}  // namespace platform
