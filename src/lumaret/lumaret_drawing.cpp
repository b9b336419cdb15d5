// The control's line and shape primitives, texts and markers: user
// coordinates to recording pixels, one metafile record each; with EPS output
// on, the same figure into the open path or as PostScript.
#include <QFontMetricsF>

#include <cmath>

#include "lumaret/lumaret_control.h"
#include "lumaret/lumaret_errors.h"
#include "platform/metafile/font_faces.h"
#include "platform/metafile/text_advances.h"

namespace lumaret {

using namespace platform::com;
namespace Gdi = metafile::Gdi;
namespace Emr = metafile::Emr;

// Each member converts all its points first, so that a coordinate out of
// range fails the member before anything is drawn anywhere.

Error Lumaret::DrawLine(float x1, float y1, float x2, float y2) {
  // Drawing without a recording is not an error: the member does nothing and reports success. The
  // other primitives start with the same test.
  if (!recording_) return {};
  metafile::PointL a, b, ea, eb;
  // Each point is converted twice, into recording pixels by Device and into the EPS output's
  // coordinates by EpsPoint. The two results are not interchangeable.
  if (Error e = Device(x1, y1, &a)) return e;
  if (Error e = Device(x2, y2, &b)) return e;
  if (Error e = EpsPoint(x1, y1, &ea)) return e;
  if (Error e = EpsPoint(x2, y2, &eb)) return e;
  recording_->MoveTo(a);
  recording_->LineTo(b);
  if (!EpsOn()) return {};
  // While a path is open the figure is only collected, in recording pixels, and no PostScript is
  // written for it here.
  if (pathOpen_) {
    pathDc_.MoveTo(a);
    pathDc_.LineTo(b);
    return {};
  }
  EpsOpenPath();
  // PostScript needs a current point before a lineto, so the moveto has to come first.
  eps_.Write(ea.x, ea.y, "moveto");
  eps_.Write(eb.x, eb.y, "lineto");
  return {};
}

Error Lumaret::DrawLineTo(float x, float y) {
  if (!recording_) return {};
  metafile::PointL p, ep;
  if (Error e = Device(x, y, &p)) return e;
  if (Error e = EpsPoint(x, y, &ep)) return e;
  // Must be read before LineTo, which moves the current position to p. Afterwards the start of the
  // line would be lost to the path and the EPS output.
  const metafile::PointL from = recording_->Current();
  recording_->LineTo(p);
  if (!EpsOn()) return {};
  if (pathOpen_) {
    // The path continues from where the recording stood.
    pathDc_.SetCurrent(from);
    pathDc_.LineTo(p);
    return {};
  }
  // Gives the lineto its starting point. The position is in recording pixels, unlike ep.
  EpsContinueFrom(from);
  eps_.Write(ep.x, ep.y, "lineto");
  return {};
}

Error Lumaret::DrawMoveTo(float x, float y) {
  if (!recording_) return {};
  metafile::PointL p, ep;
  if (Error e = Device(x, y, &p)) return e;
  if (Error e = EpsPoint(x, y, &ep)) return e;
  // Sets the position that a following DrawLineTo reads back as its start.
  recording_->MoveTo(p);
  if (!EpsOn()) return {};
  if (pathOpen_) return pathDc_.MoveTo(p), Error{};
  EpsOpenPath();
  eps_.Write(ep.x, ep.y, "moveto");
  return {};
}

Error Lumaret::DrawBox(std::uint32_t kind, float x1, float y1, float x2, float y2) {
  if (!recording_) return {};
  metafile::RectL box, ebox;
  if (Error e = DeviceBox(x1, y1, x2, y2, &box)) return e;
  if (Error e = EpsBox(x1, y1, x2, y2, &ebox)) return e;
  // Any kind other than Rectangle is drawn as an ellipse, so callers should pass only these two.
  if (kind == Emr::Rectangle) recording_->Rectangle(box);
  else recording_->Ellipse(box);
  if (!EpsOn()) return {};
  if (pathOpen_) {
    if (kind == Emr::Rectangle) pathDc_.Rectangle(box);
    else pathDc_.Ellipse(box);
  } else if (kind == Emr::Rectangle) {
    EpsRectangle(ebox);
  } else {
    EpsEllipse(ebox);
  }
  return {};
}

Error Lumaret::DrawRoundRect(float x1, float y1, float x2, float y2, float x3, float y3) {
  if (!recording_) return {};
  metafile::RectL box, ebox;
  if (Error e = DeviceBox(x1, y1, x2, y2, &box)) return e;
  if (Error e = EpsBox(x1, y1, x2, y2, &ebox)) return e;
  std::int32_t w = 0, h = 0;
  // The corner size is a length, not a position, so it is scaled without the origin and its sign
  // is dropped: 2 units at -10 pixels per unit give 20. Both roundings come before the record
  // because they can fail.
  if (Error e = RoundToLong(std::abs(double(x3) * double(pixelsPerUnitX_)), &w)) return e;
  if (Error e = RoundToLong(std::abs(double(y3) * double(pixelsPerUnitY_)), &h)) return e;
  recording_->RoundRect(box, w, h);
  if (!EpsOn()) return {};
  if (pathOpen_) pathDc_.RoundRect(box, w, h);
  else EpsRoundRect(ebox, w, h);
  return {};
}

Error Lumaret::DrawArcFamily(std::uint32_t kind, float x1, float y1, float x2, float y2, float xr1, float yr1,
                             float xr2, float yr2) {
  if (!recording_) return {};
  metafile::RectL box, ebox;
  // s and e are the start and end points that cut the arc out of the ellipse in the box; es and ee
  // are the same points for the EPS output. Since e is taken, the errors here are called err.
  metafile::PointL s, e, es, ee;
  if (Error err = DeviceBox(x1, y1, x2, y2, &box)) return err;
  if (Error err = Device(xr1, yr1, &s)) return err;
  if (Error err = Device(xr2, yr2, &e)) return err;
  if (Error err = EpsBox(x1, y1, x2, y2, &ebox)) return err;
  if (Error err = EpsPoint(xr1, yr1, &es)) return err;
  if (Error err = EpsPoint(xr2, yr2, &ee)) return err;
  // Needed by ArcTo, which joins the arc to the current position and then moves it, so it is saved
  // before the record is written.
  const metafile::PointL from = recording_->Current();
  switch (kind) {
    case Emr::Arc: recording_->Arc(box, s, e); break;
    case Emr::Chord: recording_->Chord(box, s, e); break;
    case Emr::ArcTo: recording_->ArcTo(box, s, e); break;
    default: recording_->Pie(box, s, e); break;
  }
  if (!EpsOn()) return {};
  if (pathOpen_) {
    pathDc_.SetCurrent(from);
    pathDc_.Arc(kind, box, s, e);
    return {};
  }
  // Arc and ArcTo are both open curves. What sets ArcTo apart is the call of EpsContinueFrom and
  // the flag passed to EpsArc.
  const ArcKind shape = kind == Emr::Chord ? ArcKind::Chord : kind == Emr::Pie ? ArcKind::Pie : ArcKind::Open;
  if (kind == Emr::ArcTo) EpsContinueFrom(from);
  EpsArc(ebox, es, ee, kind == Emr::ArcTo, shape);
  return {};
}

Error Lumaret::DrawCircle(float x, float y, float radius, float arcStart, float arcEnd, float ratio, bool pie) {
  if (!recording_) return {};
  if (pixelsPerUnitY_ == 0) return DivisionByZero();
  // Converts the radius so that it spans as many pixels vertically as horizontally, then applies
  // the ratio. Radius 2 at 10 by 20 pixels per unit is 20 pixels, hence ry = 1; a ratio of 0.5
  // makes it 0.5. The division is why a zero vertical scale is refused above.
  const float ry = static_cast<float>(double(radius) * pixelsPerUnitX_ / pixelsPerUnitY_ * ratio);
  // Equal angles mean the whole ellipse, and the pie flag is then ignored.
  if (arcStart == arcEnd) return DrawBox(Emr::Ellipse, x - radius, y - ry, x + radius, y + ry);
  const float xs = static_cast<float>(x + radius * std::cos(double(arcStart)));
  // The sine is subtracted so that angles run counterclockwise on a y axis pointing down. With a
  // negative vertical scale and a positive horizontal one ry is negative too, which keeps the
  // direction the same on the picture.
  const float ys = static_cast<float>(y - ry * std::sin(double(arcStart)));
  const float xe = static_cast<float>(x + radius * std::cos(double(arcEnd)));
  const float ye = static_cast<float>(y - ry * std::sin(double(arcEnd)));
  return DrawArcFamily(pie ? Emr::Pie : Emr::Arc, x - radius, y - ry, x + radius, y + ry, xs, ys, xe, ye);
}

Error Lumaret::DrawPixel(float x, float y, const Variant& color) {
  if (!recording_) return {};
  metafile::PointL p;
  if (Error e = Device(x, y, &p)) return e;
  // Accepts an empty value, a number or a string; anything else fails before the pixel is
  // recorded.
  if (!color.isEmpty() && !color.isNumeric() && color.type() != Variant::Type::String)
    return {ErrorNumber::TypeMismatch, QStringLiteral("Type mismatch")};
  // A system colour is translated, as the flood fills do.
  const std::int32_t c = color.isEmpty() ? foreColor_ : color.toInt();
  recording_->SetPixel(p, Translate(c));
  return {};
}

Error Lumaret::FloodFill(float x, float y, std::int32_t color, std::uint32_t mode) {
  if (!recording_) return {};
  metafile::PointL p;
  if (Error e = Device(x, y, &p)) return e;
  // Goes into the recording only; like DrawPixel, this member has no EPS step.
  recording_->ExtFloodFill(p, Translate(color), mode);
  return {};
}

Error Lumaret::DrawText(float x, float y, const QString& text) {
  if (!recording_) return {};
  metafile::PointL p;
  if (Error e = Device(x, y, &p)) return e;
  // Each character's advance in the recorded font, for the readers that
  // place characters by them, and the text's extent for the bounds.
  const metafile::LogFont lf = RecordingFont();
  QFont f = font_ ? font_->ToQFont(0) : QFont();
  f.setFamilies(metafile::PaperFamilies(f.family()));  // the face the player draws it in
  // The recorded height can be negative, which in a LOGFONT means character height, while Qt wants
  // a pixel size above 0: -16 becomes 16 and 0 becomes 1.
  f.setPixelSize(std::max(1, std::abs(lf.height)));
  const QFontMetricsF fm(f);
  // Saved before TextOut, which moves the current position when the alignment says to update it.
  const metafile::PointL from = recording_->Current();
  recording_->TextOut(p, text, metafile::TextAdvances(f, text), static_cast<std::int32_t>(std::ceil(fm.height())));
  if (!EpsOn()) return {};
  if (pathOpen_) {
    // The text's outline joins the path, in the window's font turned by the rotation.
    const std::uint32_t align = PathTextAlign();
    // With TaUpdateCp the text starts at the current position and the given x and y are ignored;
    // otherwise it starts at the converted point.
    const metafile::PointL at = (align & Gdi::TaUpdateCp) ? from : p;
    pathDc_.AddOutline(metafile::TextOutline(metafile::FontOfLogFont(lf, std::abs(lf.height)), text,
                                             QPointF(at.x, at.y), align, lf.escapement));
    return {};
  }
  return EpsText(x, y, text);
}

Error Lumaret::DrawPointsPolygon(const std::vector<float>& xs, const std::vector<float>& ys) {
  if (!recording_) return {};
  std::vector<metafile::PointL> pts(xs.size()), eps(xs.size());
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    // The whole list is converted before Polygon is called, so one point out of range leaves no
    // partial figure. Both lists should have the same length, as in the calls from DrawMarker.
    if (Error e = Device(xs[i], ys[i], &pts[i])) return e;
    if (Error e = EpsPoint(xs[i], ys[i], &eps[i])) return e;
  }
  recording_->Polygon(pts);
  if (!EpsOn()) return {};
  if (pathOpen_) pathDc_.Polygon(pts);
  else EpsPolygon(eps);
  return {};
}

Error Lumaret::DrawMarker(float x, float y, float sizeX, std::int32_t type) {
  if (!recording_) return {};
  if (pixelsPerUnitY_ == 0) return DivisionByZero();
  const float s = sizeX;
  // Gives the marker the same pixel size in both directions, as DrawCircle does for its radius.
  const float sy = static_cast<float>(double(sizeX) * pixelsPerUnitX_ / pixelsPerUnitY_);
  // An unknown type draws nothing and still succeeds, so the default case below stands for type 6
  // alone.
  if (type < 0 || type > 6) return {};
  const float r3 = static_cast<float>(std::sqrt(3.0));
  switch (type) {
    case 0: return DrawBox(Emr::Ellipse, x - s, y - sy, x + s, y + sy);
    case 1: return DrawBox(Emr::Rectangle, x - s, y - sy, x + s, y + sy);
    // An equilateral triangle centred on the point: the base lies sy/√3 to one side and the tip
    // 2·sy/√3 to the other. For s = sy = 3 that is 1.73 and 3.46, a height of 5.20 over a base of
    // 6. Type 3 is its mirror image.
    case 2: return DrawPointsPolygon({x - s, x + s, x}, {y + sy / r3, y + sy / r3, y - 2 * sy / r3});
    case 3: return DrawPointsPolygon({x - s, x + s, x}, {y - sy / r3, y - sy / r3, y + 2 * sy / r3});
    // The corners are listed in order around the diamond; another order would make its sides
    // cross.
    case 4: return DrawPointsPolygon({x, x - s, x, x + s}, {y - sy, y, y + sy, y});
    case 5:
      // Built from two strokes, so unlike a polygon it moves the current position, which ends at
      // (x, y + sy); the cross of type 6 ends at (x + s, y - sy).
      if (Error e = DrawMoveTo(x - s, y)) return e;
      if (Error e = DrawLineTo(x + s, y)) return e;
      if (Error e = DrawMoveTo(x, y - sy)) return e;
      return DrawLineTo(x, y + sy);
    default:
      if (Error e = DrawMoveTo(x - s, y - sy)) return e;
      if (Error e = DrawLineTo(x + s, y + sy)) return e;
      if (Error e = DrawMoveTo(x - s, y + sy)) return e;
      return DrawLineTo(x + s, y - sy);
  }
}

Error Lumaret::DrawMarkers(float sizeX, std::int32_t type) {
  // Stops at the end of the shorter list. A failing marker ends the loop, and those before it stay
  // drawn.
  for (std::size_t i = 0; i < pointX_.size() && i < pointY_.size(); ++i)
    if (Error e = DrawMarker(pointX_[i], pointY_[i], sizeX, type)) return e;
  return {};
}

}  // namespace lumaret
