// Records drawing into enhanced-metafile bytes: the header with frame,
// bounds and reference device, the object table and the drawing records.
// Coordinates are logical units of the recording (pixels of the reference
// device, no mapping mode).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/metafile/emf_records.h"

namespace metafile {

// Little-endian bytes appended in place (records are patched after writing).
struct ByteSink {
  std::string s;
  void U16(std::uint16_t v) { s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8)); }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float f);
  void Bytes(std::string_view b) { s.append(b); }
  void PutU32At(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
  }
};

// The device a recording refers to: its size in pixels and in micrometres
// (the screen's in whole millimetres, as the device reports it).
struct ReferenceDevice {
  std::int32_t pixelsX = 1920, pixelsY = 1080;
  std::int32_t micrometersX = 508000, micrometersY = 285750;  // 96 pixels per inch
  std::int32_t MillimetersX() const { return micrometersX / 1000; }
  std::int32_t MillimetersY() const { return micrometersY / 1000; }
};

// The primary screen as the reference device (96 pixels per inch when
// there is no screen).
ReferenceDevice ScreenReferenceDevice();

class EmfWriter {
 public:
  // frame in 0.01 mm; description as application name (no picture name).
  EmfWriter(const RectL& frame, const ReferenceDevice& device, const QString& description);

  // Objects take the lowest free index from 1; selecting a stock object
  // uses its Stock value.
  std::uint32_t CreatePen(std::uint32_t style, std::int32_t width, ColorRef color);
  std::uint32_t CreateBrush(std::uint32_t style, ColorRef color, std::uint32_t hatch);
  // A pattern brush from an 8 × 8 (or any) bitmap.
  std::uint32_t CreatePatternBrush(const QImage& pattern);
  std::uint32_t CreateFont(const LogFont& font);
  void SelectObject(std::uint32_t handle);
  void DeleteObject(std::uint32_t handle);

  void SetTextColor(ColorRef c) { Simple(Emr::SetTextColor, c); }
  void SetBkColor(ColorRef c) { Simple(Emr::SetBkColor, c); }
  void SetBkMode(std::uint32_t m) { Simple(Emr::SetBkMode, m); }
  void SetPolyFillMode(std::uint32_t m) { Simple(Emr::SetPolyFillMode, m); }
  void SetRop2(std::uint32_t m) { Simple(Emr::SetRop2, m); }
  void SetTextAlign(std::uint32_t m) {
    textAlign_ = m;
    Simple(Emr::SetTextAlign, m);
  }
  void SetStretchBltMode(std::uint32_t m) { Simple(Emr::SetStretchBltMode, m); }

  void MoveTo(PointL p);
  void LineTo(PointL p);
  void Rectangle(const RectL& box) { Box(Emr::Rectangle, box); }
  void Ellipse(const RectL& box) { Box(Emr::Ellipse, box); }
  void RoundRect(const RectL& box, std::int32_t cornerW, std::int32_t cornerH);
  void Arc(const RectL& box, PointL start, PointL end) { ArcRecord(Emr::Arc, box, start, end); }
  void Chord(const RectL& box, PointL start, PointL end) { ArcRecord(Emr::Chord, box, start, end); }
  void Pie(const RectL& box, PointL start, PointL end) { ArcRecord(Emr::Pie, box, start, end); }
  void ArcTo(const RectL& box, PointL start, PointL end) { ArcRecord(Emr::ArcTo, box, start, end); }
  void SetPixel(PointL p, ColorRef c);
  void ExtFloodFill(PointL p, ColorRef c, std::uint32_t mode);
  void Polygon(const std::vector<PointL>& points) { PolyRecord(Emr::Polygon, points); }
  void Polyline(const std::vector<PointL>& points) { PolyRecord(Emr::Polyline, points); }
  void PolyBezier(const std::vector<PointL>& points) { PolyRecord(Emr::PolyBezier, points); }
  // From the current position through the points, which it then ends on.
  void PolylineTo(const std::vector<PointL>& points) { PolyRecord(Emr::PolylineTo, points); }
  void PolyBezierTo(const std::vector<PointL>& points) { PolyRecord(Emr::PolyBezierTo, points); }
  void PolyPolygon(const std::vector<std::vector<PointL>>& polygons);
  // A record of 32-bit fields without figure bounds of its own (mapping
  // modes, saved states).
  void Record(std::uint32_t type, std::initializer_list<std::int32_t> values);
  // Bounds given by the caller in place of those the figures add up to
  // (a converted picture whose logical units are not pixels).
  void OverrideBounds(const RectL& bounds);
  // Text at the reference point with the selected font and alignment:
  // advances holds each UTF-16 unit's advance along the text's direction
  // (missing ones count 0), height the font's cell height, for the bounds.
  void TextOut(PointL p, const QString& text, const std::vector<std::int32_t>& advances, std::int32_t height);
  // A bitmap stretched onto the destination rectangle with a raster operation.
  void StretchDIBits(const RectL& dest, const QImage& image, std::uint32_t rop);
  // A comment record carrying the given payload.
  void Comment(const QByteArray& payload);

  // The path bracket and the operations on its path.
  void BeginPath();
  void EndPath() { Bare(Emr::EndPath); }
  void AbortPath() { Bare(Emr::AbortPath); }
  void CloseFigure() { Bare(Emr::CloseFigure); }
  void FlattenPath() { Bare(Emr::FlattenPath); }
  void StrokePath() { PathOperation(Emr::StrokePath); }
  void FillPath() { PathOperation(Emr::FillPath); }
  void StrokeAndFillPath() { PathOperation(Emr::StrokeAndFillPath); }
  // The path combined with the clipping region by mode (Gdi::RgnAnd ..
  // Gdi::RgnCopy).
  void SelectClipPath(std::uint32_t mode) { Simple(Emr::SelectClipPath, mode); }
  // No clipping region any more.
  void RemoveClip();

  // The recording's current position, as the last move or line left it.
  PointL Current() const { return current_; }

  // Ends the recording and answers the file bytes; the writer is spent.
  QByteArray Finish();
  // Bounds of what was drawn so far within the frame, inclusive; empty
  // (0, 0, -1, -1) when none.
  RectL Bounds() const;

 private:
  void Begin(std::uint32_t type);
  void End();
  void Simple(std::uint32_t type, std::uint32_t value);
  void Box(std::uint32_t type, const RectL& box);
  void ArcRecord(std::uint32_t type, const RectL& box, PointL start, PointL end);
  void PolyRecord(std::uint32_t type, const std::vector<PointL>& points);
  void Bare(std::uint32_t type);
  void PathOperation(std::uint32_t type);
  std::uint32_t NewHandle();
  void Include(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, bool stroked);
  void WriteDib(const QImage& image, std::size_t recordStart, std::size_t offBmiField);

  ByteSink out_;
  std::size_t recordStart_ = 0;
  std::uint32_t records_ = 0;
  RectL frame_;
  ReferenceDevice device_;
  QString description_;
  std::vector<std::int32_t> penWidths_;  // by handle; -1 free, 0 a non-pen object
  std::vector<std::int32_t> fontEscapements_;  // by handle
  std::int32_t escapement_ = 0;
  std::uint32_t textAlign_ = 0;
  std::int32_t penWidth_ = 1;
  std::int32_t penStyle_ = 0;
  PointL current_;
  bool haveBounds_ = false;
  bool boundsFixed_ = false;
  std::int64_t bl_ = 0, bt_ = 0, br_ = 0, bb_ = 0;
  // What the figures of the open path cover, for the path operations.
  bool havePathBounds_ = false;
  std::int64_t pl_ = 0, pt_ = 0, pr_ = 0, pb_ = 0;
};

}  // namespace metafile
