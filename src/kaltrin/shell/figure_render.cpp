// Drawing the figure records onto pictures and into the metafile control.
#include "kaltrin/shell/figure_render.h"

#include <QString>

#include <cmath>

#include "common/cad_shared.h"
#include "common/cp932.h"
#include "common/module1_routines.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/com_dispatch.h"
#include "platform/surface.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace CNV {
namespace {

constexpr double Pi = 3.14159265358979;
namespace Mode = Kaltrin::FigureMode;
namespace com = platform::com;

// The records keep text in code page 932, while the drawing side works with Unicode.
QString FieldString(const std::string& raw) { return QString::fromStdString(cp932::ToUtf8(raw)); }

}  // namespace

void PictureTarget::SetStyle(std::int16_t style) { picture_.DrawStyle = style; }
void PictureTarget::Line(double x1, double y1, double x2, double y2) { picture_.Line(x1, y1, x2, y2); }
void PictureTarget::Circle(double x, double y, double r) { picture_.Circle(x, y, r, picture_.ForeColor); }
void PictureTarget::Arc(double x, double y, double r, double start, double end) {
  picture_.Circle(x, y, r, picture_.ForeColor, start, end, 1, true);
}
void PictureTarget::EllipseArc(double x, double y, double radius, double start, double end, double aspect) {
  picture_.Circle(x, y, radius, picture_.ForeColor, start, end, aspect, true);
}

// Picture 1 marks the block with just a green upright line: y 100 and height 50 give a line from
// 100 to 150. The other pictures write the text itself.
void PictureTarget::TextBlock(double x, double y, double height, const std::string& text) {
  if (index_ == 1) {
    picture_.Line(x, y, x, y + height, platform::MakeRgb(0, 128, 0));
    return;
  }
  picture_.TextOut(x, y, FieldString(text), picture_.ForeColor);
}

// Only the selection preview, index 0, writes figure texts, but the line style is reset for every
// index. The height is measured with the upright font first and then fixed in pixels for the
// rotated one: 30 units at 2 units per pixel give 15. The upright font is put back at the end so
// that the rotation does not reach later texts.
void PictureTarget::Text(const Kaltrin::FigureText& t) {
  picture_.DrawStyle = 0;
  if (index_ != 0) return;
  platform::SurfaceFont font;
  font.name = QString::fromStdString(Cad::StripTextMarker(cp932::ToUtf8(t.FontName)));
  font.bold = t.Bold != 0;
  font.italic = t.Italic != 0;
  font.size = t.Size * 0.613;
  picture_.Font = font;
  const QString text = QString::fromStdString(Cad::StripTextMarker(cp932::ToUtf8(t.Text)));
  const double h = unitsPerPixel_ > 0 ? std::round(picture_.TextHeight(text) / unitsPerPixel_) : 0;
  platform::SurfaceFont rotated = font;
  rotated.pixelHeight = h;
  rotated.escapement = t.Angle;
  picture_.Font = rotated;
  picture_.TextOut(t.X, t.Y, text, picture_.ForeColor);
  picture_.Font = font;
}

void MetafileTarget::SetStyle(std::int16_t style) {
  com::PutProperty(control_, com::DispId::DrawStyle, std::int32_t(style));
}
void MetafileTarget::Line(double x1, double y1, double x2, double y2) {
  com::CallMethod(control_, com::DispId::DrawLine, {float(x1), float(y1), float(x2), float(y2)});
}
void MetafileTarget::Circle(double x, double y, double r) {
  com::CallMethod(control_, com::DispId::DrawCircle, {float(x), float(y), float(r)});
}
void MetafileTarget::Arc(double x, double y, double r, double s, double e) {
  // The control takes the arc as its bounding square followed by the start and end points. For
  // radius 10 about the origin from 0 to a quarter turn, that is -10, -10, 10, 10, then 10, 0 and
  // 0, 10.
  com::CallMethod(control_, com::DispId::DrawArc,
                  {float(x - r), float(y - r), float(x + r), float(y + r), float(x + r * std::cos(s)),
                   float(y + r * std::sin(s)), float(x + r * std::cos(e)), float(y + r * std::sin(e))});
}

// The record's size counts pixels of the sheet's first picture, so it is turned into world units
// and then into the control's own pixels. Size 9 at 5 units per pixel is 45 units.
void MetafileTarget::Text(const Kaltrin::FigureText& t) {
  const double size = t.Size * unitsPerPixel_;
  const TextPlace place = TextPlacement(t, size);
  if (auto font = com::GetProperty(control_, com::DispId::Font).toObject()) {
    com::PutProperty(font.get(), com::FontDispId::Name, QString::fromStdString(place.FontName));
    const std::int32_t pixels = com::CallMethod(control_, com::DispId::PixelsFromX, {float(size)}).toInt();
    // A text too small for one pixel keeps the size the font already had.
    if (pixels > 0) com::PutProperty(font.get(), com::FontDispId::Size, pixels);
    com::PutProperty(font.get(), com::FontDispId::Bold, t.Bold != 0);
    com::PutProperty(font.get(), com::FontDispId::Italic, t.Italic != 0);
  }
  com::PutProperty(control_, com::DispId::FontRotation, float(t.Angle));
  com::CallMethod(control_, com::DispId::DrawText, {float(place.X), float(place.Y), QString::fromStdString(place.Text)});
}

TextPlace TextPlacement(const Kaltrin::FigureText& t, double size) {
  TextPlace p;
  p.FontName = Cad::FontNamePart(cp932::ToUtf8(t.FontName));
  p.Text = Cad::StripTextMarker(cp932::ToUtf8(t.Text));
  // The start point shifts by a tenth of the size at right angles to the writing direction. At
  // angle 0 and size 45, Y grows by 4.5 and X stays; at angle 300 the direction wraps from 390 to
  // 30.
  double a = t.Angle + 90.0;
  if (a > 360) a -= 360;
  p.X = t.X + 0.1 * size * std::cos(a * Pi / 180);
  p.Y = t.Y + 0.1 * size * std::sin(a * Pi / 180);
  return p;
}

void DrawPolyline(const Kaltrin::FigureRecord& rec, FigureTarget& target) {
  std::vector<Kaltrin::FigureVertex> v = rec.Vertices;
  // The closing point goes into a copy, leaving the record as it was. Its own bulge is 0 and never
  // read; the last real vertex's bulge shapes the closing segment.
  if (rec.Closed == 1 && !v.empty()) v.push_back({v.front().X, v.front().Y, 0});
  // Written as i + 1 because the size is unsigned: size minus 1 would wrap round for an empty
  // list.
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[i + 1];
    if (a.Bulge == 0) {
      target.Line(a.X, a.Y, b.X, b.Y);
      continue;
    }
    if (a.X == b.X && a.Y == b.Y) continue;  // no centre for coincident vertices
    double cx = 0, cy = 0, r = 0, rad = 0, s = 0, e = 0;
    Module1::BulgeArcCenter({a.X, a.Y, b.X, b.Y}, a.Bulge, cx, cy, r);
    Module1::VectorAngle(a.X - cx, a.Y - cy, rad, s, 2);
    Module1::VectorAngle(b.X - cx, b.Y - cy, rad, e, 2);
    // Arcs run counter-clockwise, so a clockwise segment is drawn backwards: from 90 to 0 degrees
    // becomes 0 to 90.
    if (a.Bulge < 0) Module1::SwapDouble(s, e);
    target.Arc(cx, cy, std::fabs(r), s * Pi / 180, e * Pi / 180);
  }
}

void DrawRecords(const Kaltrin::Figure& figure, FigureTarget& target) {
  for (const auto& rec : figure.Records) {
    // Set anew for each record, since a picture's Text resets the style. Styles above 4 are drawn
    // as 0.
    target.SetStyle(rec.LineStyle > 4 ? 0 : rec.LineStyle);
    const auto& n = rec.Numbers;
    switch (rec.Mode) {
      case Mode::Line: target.Line(n[0], n[1], n[2], n[3]); break;
      case Mode::Polyline: DrawPolyline(rec, target); break;
      case Mode::Circle: target.Circle(n[0], n[1], n[2]); break;
      case Mode::Arc: target.Arc(n[0], n[1], n[2], n[3] * Pi / 180, n[4] * Pi / 180); break;
      // The angles pass unconverted, unlike those of an arc, which are stored in degrees. The
      // radius is n[2] up to a ratio of 1 and n[3] above it: 40, 60 and 1.5 give 60. The metafile
      // target inherits the empty EllipseArc and TextBlock, so neither kind is recorded.
      case Mode::Ellipse: {
        const double ratio = n[4];
        target.EllipseArc(n[0], n[1], ratio <= 1 ? n[2] : n[3], n[5], n[6], ratio);
        break;
      }
      case Mode::TextBlock: target.TextBlock(n[0], n[1], n[2], rec.BlockText); break;
      case Mode::Text: target.Text(rec.Text); break;
      default: break;  // solids are never drawn
    }
  }
}

bool DrawFigure(platform::Surface& picture, int index, const std::string& path, double factor) {
  const auto figure = Kaltrin::ReadFigure(path);
  if (!figure) return false;
  const auto& h = figure->Head;
  // Only the preview is cleared here; the other pictures are drawn over what they already hold.
  if (index == 0) picture.Cls();
  Module1::FitPictureScale(picture, h.MinX, h.MinY, h.MaxX, h.MaxY, factor);
  // The units per pixel must be taken after the fit, which changes the scale.
  PictureTarget target(picture, index, Module1::UnitsPerPixel(picture));
  DrawRecords(*figure, target);
  return true;
}

double MeasurePictureScale(const platform::Surface& picture1) {
  // The scale width can be negative, and a picture without width gives 0 instead of a division by
  // zero: -2000 over 400 pixels is 5.
  return picture1.PixelWidth() > 0 ? std::fabs(picture1.ScaleWidth) / picture1.PixelWidth() : 0;
}

bool DrawFigureToMetafile(com::Dispatch* control, platform::Surface& picture1, const std::string& path, double factor) {
  const auto figure = Kaltrin::ReadFigure(path);
  if (!figure || !control) return false;
  const auto& h = figure->Head;
  // The fit stays on the first picture after the return, even if the recording does not start, and
  // later measurements of its scale rely on it.
  Module1::FitPictureScale(picture1, h.MinX, h.MinY, h.MaxX, h.MaxY, factor);
  const double left = picture1.ScaleLeft, top = picture1.ScaleTop;
  const double right = left + picture1.ScaleWidth, bottom = top + picture1.ScaleHeight;
  if (com::Invoke(control, com::DispId::StartDraw, com::InvokeKind::Method,
                  {float(left), float(top), float(right), float(bottom)}))
    return false;
  MetafileTarget target(control, MeasurePictureScale(picture1));
  DrawRecords(*figure, target);
  return true;
}

}  // namespace CNV
}  // namespace Kaltrin
