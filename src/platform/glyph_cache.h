// The ink of single glyphs per face, size and turn, kept as runs of whole
// pixels so that a redraw writes its texts by copying them, within a bound.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

// A glyph's ink from the pixel of its origin: rows of pixels set.
struct GlyphInk {
  struct Run {
    std::int16_t y, x, length;
  };
  std::vector<Run> runs;
};

class GlyphCache {
 public:
  // The ink of `glyph` of `face` (known here by `faceId`, one per face and
  // pixel size) turned `centiDegrees` hundredths of a degree counter-
  // clockwise. Kept for the next call unless `keep` is false.
  const GlyphInk& Ink(std::uint32_t faceId, const QRawFont& face, std::uint32_t glyph, int centiDegrees, bool keep);
  // Sets the ink's pixels with its origin at `at`, only inside `clip`.
  static void Write(const GlyphInk& ink, QImage& image, QPoint at, const QRect& clip, QRgb color);

  // Bytes the kept glyphs take; when a new glyph would pass the bound, the
  // kept ones are dropped and the cache fills again.
  std::size_t Bytes() const { return bytes_; }
  std::size_t Kept() const { return kept_.size(); }
  std::size_t Rendered() const { return rendered_; }
  std::size_t bound = std::size_t(32) << 20;

 private:
  void Render(const QRawFont& face, std::uint32_t glyph, int centiDegrees, GlyphInk& out);

  std::unordered_map<std::uint64_t, GlyphInk> kept_;
  GlyphInk scratch_;
  QImage canvas_;
  std::size_t bytes_ = 0;
  std::size_t rendered_ = 0;
};

}  // namespace platform
