#include "tessaly/output/text_output.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/cad_shared.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas_state.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "tessaly/output/metafile_calls.h"
#include "tessaly/output/output_targets.h"
#include "common/plane_constants.h"
#include "platform/surface.h"
#include "platform/twips.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

namespace DispId = metafile::DispId;
namespace FontDispId = platform::com::FontDispId;

double Radians(double degrees) { return degrees * plane::Pi / 180; }

// -1 marks a text outside the store (a dimension value): always shown.
bool LayerHidden(i16 layerNo) {
  if (layerNo < 0 || layerNo > MaxLayers) return false;
  return Layers[std::size_t(layerNo)].Visible == 0;
}

// The metafile control's font is sized in points from this share of a text's size.
constexpr double kMetafileSizeShare = 0.8;

// The pixels of the em a text has in the metafile and on paper, at a
// picture's scale: the control's points at the screen's pixels per inch.
double MetafileEmPixels(float size, float unitsPerPixel) {
  return size * kMetafileSizeShare * platform::ScreenDpi() / 72 / unitsPerPixel;
}

// Whole pixels, halves to even; 0 or less (or no number) becomes 1.
std::int32_t FontPixels(float size, float unitsPerPixel) {
  const float cell = static_cast<float>(double(size) * 1.1);
  const double q = double(cell) / double(unitsPerPixel);
  if (std::isnan(q)) return 1;
  const double r = std::nearbyint(std::clamp(q, -2147483648.0, 2147483647.0));
  return r <= 0 ? 1 : static_cast<std::int32_t>(r);
}

// Wholly right of, left of, above or below the canvas's view.
bool Culled(const platform::Surface& s, const TextBox& box) {
  float minX = 9999999, maxX = -9999999, minY = 9999999, maxY = -9999999;
  for (int k = 1; k <= 4; ++k) {
    minX = std::min(minX, box.X[k]);
    maxX = std::max(maxX, box.X[k]);
    minY = std::min(minY, box.Y[k]);
    maxY = std::max(maxY, box.Y[k]);
  }
  return minX > s.ScaleLeft + s.ScaleWidth || maxX < s.ScaleLeft || minY > s.ScaleTop ||
         s.ScaleTop + s.ScaleHeight > maxY;
}

void DrawBoxOutline(platform::Surface& s, const TextBox& box, std::uint32_t color) {
  static std::vector<std::pair<double, double>> corners;
  corners.clear();
  for (int k = 1; k <= 4; ++k) corners.emplace_back(box.X[k], box.Y[k]);
  s.Polyline(corners, color, true);
}

// The text with a font of its cell height turned by its angle; the device's
// font keeps the record's name and style, not the size or the turn.
// Its characters stand as far apart as on paper, where the metafile's em is
// a few per cent smaller than the cell height of the canvas's font.
void WriteRotated(platform::Surface& s, const TextRecord& r, const TextLayout& m, float unitsPerPixel,
                  std::uint32_t color) {
  s.ForeColor = color;
  s.Font.name = QString::fromStdString(m.FontName);
  s.Font.bold = r.Bold != 0;
  s.Font.italic = r.Italic != 0;
  s.Font.underline = r.Underline != 0;
  const platform::SurfaceFont kept = s.Font;
  s.Font.pixelHeight = m.FontHeight;
  s.Font.escapement = r.Angle;
  s.Font.advanceScale = MetafileEmPixels(r.Size, unitsPerPixel) / m.FontHeight;
  s.TextOut(m.StartX, m.StartY, QString::fromStdString(m.Text), color);
  s.Font = kept;
}

struct PlacedText {
  TextLayout layout;
  TextBox box;
  float unitsPerPixel;
};

PlacedText Place(const TextRecord& r, float unitsPerPixel) {
  PlacedText p{TextMetrics(r, unitsPerPixel), {}, unitsPerPixel};
  p.box = RotatedBox(p.layout.StartX, p.layout.StartY, r.Angle, r.Width, r.Height);
  return p;
}

// Written when the font height is legible on the device, else its box.
void WriteOrBox(platform::Surface& s, const TextRecord& r, const PlacedText& p, std::uint32_t color,
                std::int32_t smallest) {
  if (p.layout.FontHeight >= smallest && p.layout.FontHeight <= 1000)
    WriteRotated(s, r, p.layout, p.unitsPerPixel, color);
  else
    DrawBoxOutline(s, p.box, color);
}

void OutPictureText(platform::Surface& s, const TextRecord& r, std::uint32_t color, float unitsPerPixel,
                    std::int32_t smallest, bool cull) {
  const PlacedText p = Place(r, unitsPerPixel);
  if (cull && Culled(s, p.box)) return;
  WriteOrBox(s, r, p, color, smallest);
}

void OutMetafileText(const TextRecord& stored, std::uint32_t color) {
  // The control's font is sized from a smaller copy: the stored text keeps its size.
  TextRecord r = stored;
  r.Size = static_cast<float>(r.Size * kMetafileSizeShare);
  const TextLayout m = TextMetrics(r, View.UnitsPerPixel);
  metafile::ForeColor(PaperColor(color));
  platform::com::Dispatch* control = MetafileControl();
  const std::shared_ptr<platform::com::Dispatch> font = platform::com::GetProperty(control, DispId::Font).toObject();
  platform::com::PutProperty(font.get(), FontDispId::Name, QString::fromStdString(m.FontName));
  const double pixels = metafile::Call(DispId::PixelsFromX, {r.Size}).toDouble();
  if (pixels > 0) platform::com::PutProperty(font.get(), FontDispId::Size, static_cast<float>(pixels));
  platform::com::PutProperty(font.get(), FontDispId::Bold, r.Bold != 0);
  platform::com::PutProperty(font.get(), FontDispId::Italic, r.Italic != 0);
  platform::com::PutProperty(font.get(), FontDispId::Underline, r.Underline != 0);
  platform::com::PutProperty(control, DispId::FontRotation, static_cast<float>(r.Angle));
  metafile::Call(DispId::DrawText, {m.StartX, m.StartY, QString::fromStdString(m.Text)});
}

}  // namespace

TextLayout TextMetrics(const TextRecord& r, float unitsPerPixel) {
  TextLayout m;
  m.FontName = FontNamePart(r.FontName.str());
  m.FontHeight = FontPixels(r.Size, unitsPerPixel);
  m.Text = StripTextMarker(r.Text.str());

  double theta = r.Angle + 90;
  if (theta > 360) theta -= 360;
  const float bx = static_cast<float>(r.X + 0.1 * r.Size * std::cos(Radians(theta)));
  const float by = static_cast<float>(r.Y + 0.1 * r.Size * std::sin(Radians(theta)));
  float sx = bx, sy = by;
  const std::string& align = r.Align.str();
  if (align[0] == '1') sy += r.Height;
  if (align[0] == '2') sy += r.Height / 2;
  if (align[1] == '1') sx -= r.Width / 2;
  if (align[1] == '2') sx -= r.Width;

  if (r.Angle != 0) {
    const float dx = sx - bx, dy = sy - by;
    const float d = static_cast<float>(std::sqrt(double(dx) * dx + double(dy) * dy));
    double beta = AngleDeg(dx, dy, 0) + r.Angle;
    if (beta > 360) beta -= 360;
    sx = static_cast<float>(bx + d * std::cos(Radians(beta)));
    sy = static_cast<float>(by + d * std::sin(Radians(beta)));
  }
  m.StartX = sx;
  m.StartY = sy;
  return m;
}

TextBox RotatedBox(float x, float y, i16 angleDeg, float w, float h) {
  const double a = Radians(angleDeg), c = std::cos(a), s = std::sin(a);
  const float dx[5] = {0, 0, w, w, 0}, dy[5] = {0, 0, 0, -h, -h};
  TextBox box;
  for (int k = 1; k <= 4; ++k) {
    box.X[k] = static_cast<float>(x + dx[k] * c - dy[k] * s);
    box.Y[k] = static_cast<float>(y + dx[k] * s + dy[k] * c);
  }
  return box;
}

void OutText(const TextRecord& r, std::uint32_t color, i16 target) {
  if (LayerHidden(r.LayerNo)) return;
  switch (target) {
    case OutputTarget::Canvas:
      if (platform::Surface* s = TargetSurface(target)) OutPictureText(*s, r, color, View.UnitsPerPixel, 5, true);
      break;
    case OutputTarget::Preview:
      if (platform::Surface* s = TargetSurface(target))
        OutPictureText(*s, r, color, View.PreviewUnitsPerPixel, 3, false);
      break;
    case OutputTarget::Sketch:
      if (platform::Surface* s = TargetSurface(target)) OutPictureText(*s, r, color, SketchUnitsPerPixel, 3, false);
      break;
    case OutputTarget::Metafile:
    case OutputTarget::MetafileTexts: OutMetafileText(r, color); break;
    case OutputTarget::Dxf: CNV::WriteText(r, 10); break;
    default: break;  // the printer gets its texts from the text metafile
  }
}

void DrawTextOnCanvas(i16 index, i16 colorIndex, i16 style, i16 persist) {
  platform::Surface* s = TargetSurface(OutputTarget::Canvas);
  if (!s || index < 0 || index > TextCount) return;
  const TextRecord& r = Texts[std::size_t(index)];
  if (LayerHidden(r.LayerNo)) return;
  const PlacedText p = Place(r, View.UnitsPerPixel);
  if (Culled(*s, p.box)) return;

  CanvasStateGuard keep(*s);
  if (persist != 0) {
    s->DrawMode = platform::PenMode::Copy;
    s->AutoRedraw = true;
  }
  s->DrawStyle = style == 2 ? 2 : 0;
  const std::uint32_t color = colorIndex >= 0 && colorIndex <= 16 ? Palette.Colors[std::size_t(colorIndex)] : 0;
  WriteOrBox(*s, r, p, color, 5);
  if (style == 2) DrawBoxOutline(*s, p.box, color);
}

}  // namespace Cad
}  // namespace Tessaly
