// The drawing model of a window, a picture box or a printer page: a user
// scale, a persistent image with a temporary layer over it, copy and XOR
// pens, line styles and widths, lines, boxes, points, circles and arcs,
// texts with rotated fonts, text measuring. Every output routine of the
// programs draws through it, so tests can render off screen and read pixels.
#pragma once

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPaintDevice;
class QPainter;

namespace platform {

// Colours are RGB values with red in the low byte, as the programs keep them.
using RgbColor = std::uint32_t;
inline constexpr RgbColor MakeRgb(int r, int g, int b) {
  return std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

// The pens of DrawMode, by the numbers the programs store and compare.
namespace PenMode {
enum : int { Xor = 7, Copy = 13 };
}

struct SurfaceFont {
  QString name;
  double size = 9;         // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double escapement = 0;   // degrees counter-clockwise
  double pixelHeight = 0;  // when above 0, the character height in device pixels (overrides size)
  double advanceScale = 1;  // the characters' advances as a share of the font's own
};

// The image-backed surfaces keep each glyph's ink per face, size and turn
// and copy it wherever the glyph is written again; false renders every
// glyph afresh (to compare the two).
extern bool KeepTextPictures;

// What the kept glyphs of a surface take (for tests).
struct TextCacheUse {
  std::size_t bytes = 0, glyphs = 0, rendered = 0;
};

class Surface {
 public:
  // Image-backed: a window or picture box of width x height pixels, with a
  // persistent image and a temporary layer.
  Surface(int width, int height);
  // Device-backed: draws straight onto a printer page or another paint
  // device owned by the caller (no layers; AutoRedraw has no effect).
  explicit Surface(QPaintDevice* device);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int PixelWidth() const;
  int PixelHeight() const;
  // Keeps the persistent image's content at the top left.
  void Resize(int width, int height);

  // User scale: ScaleLeft/ScaleTop is the top-left corner; ScaleHeight is
  // negative when y grows upward. ScaleMode 3 is pixels, 0 user.
  double ScaleLeft = 0, ScaleTop = 0, ScaleWidth = 1, ScaleHeight = 1;
  int ScaleMode = 3;
  void Scale(double x1, double y1, double x2, double y2);  // sets user mode
  void ScalePixels();                                      // back to mode 3
  double ScaleX(double userWidth) const;   // user units to pixels (width)
  double ScaleY(double userHeight) const;  // user units to pixels (height, positive)
  double ToPixelX(double x) const;
  double ToPixelY(double y) const;
  double FromPixelX(double px) const;
  double FromPixelY(double py) const;

  // Persistent drawing on: figures go into the persistent image.
  bool AutoRedraw = true;
  // The pen (PenMode; other modes draw like the copy pen).
  int DrawMode = PenMode::Copy;
  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 transparent.
  int DrawStyle = 0;
  int DrawWidth = 1;  // pixels
  RgbColor ForeColor = MakeRgb(0, 0, 0);
  RgbColor BackColor = MakeRgb(255, 255, 255);
  // 0 solid fill, 1 transparent.
  int FillStyle = 1;
  RgbColor FillColor = MakeRgb(0, 0, 0);
  double CurrentX = 0, CurrentY = 0;
  SurfaceFont Font;
  bool FontTransparent = true;

  // Clears: with AutoRedraw on, the persistent image to BackColor; with it
  // off, the temporary layer (the persistent image shows alone again).
  void Cls();
  void Line(double x1, double y1, double x2, double y2, RgbColor color);
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }
  void Box(double x1, double y1, double x2, double y2, RgbColor color, bool filled = false);
  void PSet(double x, double y, RgbColor color);
  // Circle or arc: radius in user x units, angles in radians counter-
  // clockwise (a negative angle also draws the radius to that end), aspect
  // = vertical / horizontal radius; for aspect > 1 the radius is the vertical one.
  void Circle(double x, double y, double radius, RgbColor color, double start = 0, double end = 0,
              double aspect = 1, bool arc = false);
  // A polygon or polyline in user units.
  void Polyline(const std::vector<std::pair<double, double>>& points, RgbColor color, bool closed = false);
  // Text with the current font at (x, y) (top left of the text's box
  // before rotation), moving CurrentX past it.
  void TextOut(double x, double y, const QString& text, RgbColor color);
  void Print(const QString& text) { TextOut(CurrentX, CurrentY, text, ForeColor); }
  double TextWidth(const QString& text) const;   // user units
  double TextHeight(const QString& text) const;  // user units, positive
  // Copies a picture stretched into a user rectangle.
  void PaintPicture(const QImage& picture, double x, double y, double w, double h);
  // Lends the painter of the layer the next figure goes to (the page of a
  // device-backed surface), in device pixels, for pictures that paint
  // themselves; its state is given back afterwards.
  void PaintWith(const std::function<void(QPainter&)>& paint);

  // The persistent image; and what the window shows (persistent plus temporary).
  const QImage& Image() const;
  const QImage& Screen() const;
  // RGB at a user point of the screen image (for tests), red in the low byte.
  RgbColor Point(double x, double y) const;
  // The kept glyphs, and the bound of bytes they may take.
  TextCacheUse TextCache() const;
  void SetTextCacheBound(std::size_t bytes);

  // Called after anything changed what the window shows.
  std::function<void()> onChanged;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace platform
