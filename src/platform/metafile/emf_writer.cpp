/*
 * Builds an enhanced metafile in memory as one growing byte buffer. Calls that draw lines,
 * figures, text or images widen the running bounds, then open a record with Begin, append its
 * fields and close it with End, which pads it and patches in its size. Creating an object takes a
 * handle from a table that also remembers pen widths, and selecting one updates the pen width and
 * text angle that later bounds depend on. The constructor reserves the header's room; Finish comes
 * last, because it moves the buffer away after adding the end record, and fills in the final
 * bounds, size and counts.
 */
#include "platform/metafile/emf_writer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace metafile {
namespace {

// Finish must write exactly this many bytes, since the description follows at this offset: the
// fields reach 88 with the millimetres, 100 with the pixel format and OpenGL fields, and 108 with
// the micrometres.
constexpr std::size_t kHeaderSize = 108;

// Bounds are gathered in 64 bits so that widening them cannot wrap; they saturate only when
// written, so 2147483650 becomes 2147483647.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void PutRect(ByteSink& w, const RectL& r) {
  w.I32(r.left);
  w.I32(r.top);
  w.I32(r.right);
  w.I32(r.bottom);
}

}  // namespace

// Copies the bit pattern, where a cast would convert the value: 1.0f must go out as 0x3F800000,
// not as 1.
void ByteSink::F32(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  U32(u);
}

// Without a primary screen the defaults of ReferenceDevice stand; with a screen of no size only
// its pixel defaults do.
ReferenceDevice ScreenReferenceDevice() {
  ReferenceDevice d;
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return d;
  // A resolution of zero or less would spoil the divisions below, so 96 takes its place.
  const double dpiX = s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96;
  const double dpiY = s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96;
  const QSize px = s->size();
  if (px.width() > 0 && px.height() > 0) {
    d.pixelsX = px.width();
    d.pixelsY = px.height();
  }
  // The device tells its size in whole millimetres; the micrometres follow
  // from them, so that every reader maps the frame onto the same pixels.
  d.micrometersX = static_cast<std::int32_t>(std::lround(d.pixelsX * 25.4 / dpiX)) * 1000;
  // For example, 1080 pixels at 96 dots per inch are 285.75 mm, which rounds to 286 and is stored
  // as 286000.
  d.micrometersY = static_cast<std::int32_t>(std::lround(d.pixelsY * 25.4 / dpiY)) * 1000;
  return d;
}

EmfWriter::EmfWriter(const RectL& frame, const ReferenceDevice& device, const QString& description)
    : frame_(frame), device_(device), description_(description) {
  // The header is written at Finish; keep its room.
  out_.Bytes(std::string(kHeaderSize, '\0'));
  // The text goes directly behind the reserved room, where the offset written by Finish points.
  // Finish works out its length again from description_, so both must use the same string.
  const std::u16string d = description.toStdU16String();
  for (char16_t c : d) out_.U16(c);
  out_.U16(0);
  out_.U16(0);  // the description ends with two nulls (no picture name)
  while (out_.s.size() % 4) out_.U16(0);
  // The header counts as a record but never passes through End, which counts the others.
  records_ = 1;
}

// Leaves the size at zero for End to fill. Only one start is remembered, so records cannot nest:
// each Begin needs its End before the next Begin.
void EmfWriter::Begin(std::uint32_t type) {
  recordStart_ = out_.s.size();
  out_.U32(type);
  out_.U32(0);
}

// Pads before measuring, so the stored size covers the padding. Testing the whole buffer's length
// is enough, because the header and every earlier record also end on a multiple of four.
void EmfWriter::End() {
  while (out_.s.size() % 4) out_.s.push_back('\0');
  out_.PutU32At(recordStart_ + 4, static_cast<std::uint32_t>(out_.s.size() - recordStart_));
  ++records_;
}

void EmfWriter::Simple(std::uint32_t type, std::uint32_t value) {
  Begin(type);
  out_.U32(value);
  End();
}

// The index into penWidths_ is the handle, and the value tells its use: -1 is free, 0 is taken by
// something without a pen width, and more is a pen's width plus one. The lowest free slot is
// reused first. The slot returned still reads -1, so the caller must fill it before asking for
// another.
std::uint32_t EmfWriter::NewHandle() {
  for (std::size_t i = 1; i < penWidths_.size(); ++i)
    if (penWidths_[i] < 0) return static_cast<std::uint32_t>(i);
  // Slot 0 is filled once and never handed out, since handle 0 stands for the metafile itself.
  if (penWidths_.empty()) penWidths_.push_back(0);
  penWidths_.push_back(-1);
  return static_cast<std::uint32_t>(penWidths_.size() - 1);
}

std::uint32_t EmfWriter::CreatePen(std::uint32_t style, std::int32_t width, ColorRef color) {
  const std::uint32_t h = NewHandle();
  // A width of 3 is stored as 4, and a width of 0 counts as one pixel and is stored as 2.
  // SelectObject takes the one off again.
  penWidths_[h] = (style & 0xFF) == Gdi::PsNull ? 0 : std::max(1, width) + 1;  // +1 marks a pen
  Begin(Emr::CreatePen);
  out_.U32(h);
  out_.U32(style);
  out_.I32(width);
  out_.I32(0);
  out_.U32(color);
  End();
  return h;
}

std::uint32_t EmfWriter::CreateBrush(std::uint32_t style, ColorRef color, std::uint32_t hatch) {
  const std::uint32_t h = NewHandle();
  penWidths_[h] = 0;
  Begin(Emr::CreateBrushIndirect);
  out_.U32(h);
  out_.U32(style);
  out_.U32(color);
  out_.U32(hatch);
  End();
  return h;
}

// Must run inside an open record. It appends the bitmap at the record's end, then fills the four
// fields the caller left at offBmiField: header offset, header size, bits offset, bits size. Both
// offsets count from the record's start, not from the buffer's.
void EmfWriter::WriteDib(const QImage& image, std::size_t recordStart, std::size_t offBmiField) {
  // A bottom-up 32-bit DIB: BITMAPINFOHEADER, then the rows.
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  const std::size_t bmiAt = out_.s.size();
  out_.U32(40);
  out_.I32(img.width());
  // A positive height declares the rows bottom-up, which the loop below must match by starting at
  // the last row.
  out_.I32(img.height());
  out_.U16(1);
  out_.U16(32);
  out_.U32(0);  // BI_RGB
  // Rows of four-byte pixels need no padding, so 10 by 5 pixels take 200 bytes.
  out_.U32(static_cast<std::uint32_t>(img.width() * img.height() * 4));
  out_.I32(0);
  out_.I32(0);
  out_.U32(0);
  out_.U32(0);
  const std::size_t bitsAt = out_.s.size();
  for (int y = img.height() - 1; y >= 0; --y) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    // Format_RGB32 keeps 0xFF in the top byte, which the bitmap format reserves, so it is cleared.
    for (int x = 0; x < img.width(); ++x) out_.U32(row[x] & 0x00FFFFFFu);
  }
  out_.PutU32At(offBmiField, static_cast<std::uint32_t>(bmiAt - recordStart));
  out_.PutU32At(offBmiField + 4, 40);
  out_.PutU32At(offBmiField + 8, static_cast<std::uint32_t>(bitsAt - recordStart));
  out_.PutU32At(offBmiField + 12, static_cast<std::uint32_t>(out_.s.size() - bitsAt));
}

std::uint32_t EmfWriter::CreatePatternBrush(const QImage& pattern) {
  const std::uint32_t h = NewHandle();
  penWidths_[h] = 0;
  Begin(Emr::CreateDibPatternBrushPt);
  out_.U32(h);
  out_.U32(Gdi::DibRgbColors);
  // The position is kept because the offsets are known only after the bitmap is written. Here the
  // fields start at byte 16 of the record, the bitmap header at 32 and the bits at 72.
  const std::size_t offField = out_.s.size();
  for (int i = 0; i < 4; ++i) out_.U32(0);
  WriteDib(pattern, recordStart_, offField);
  End();
  return h;
}

std::uint32_t EmfWriter::CreateFont(const LogFont& f) {
  const std::uint32_t h = NewHandle();
  penWidths_[h] = 0;
  Begin(Emr::ExtCreateFontIndirectW);
  out_.U32(h);
  out_.I32(f.height);
  out_.I32(f.width);
  out_.I32(f.escapement);
  out_.I32(f.orientation);
  out_.I32(f.weight);
  for (std::uint8_t b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality,
                         f.pitchAndFamily})
    out_.Bytes(std::string(1, static_cast<char>(b)));
  // All 32 units are written, nulls included. They complete the 92 bytes of the plain font
  // structure: 20 for the integers, 8 for the single bytes and 64 for the name.
  for (char16_t c : f.faceName) out_.U16(c);
  // The rest of the panose form (full name, style, version, panose), empty,
  // for readers that expect the record at its usual size.
  out_.Bytes(std::string(320 - 92, '\0'));
  // Runs beside penWidths_ under the same handles, but grows only when a font is created; slots
  // skipped on the way get an angle of zero.
  fontEscapements_.resize(std::max<std::size_t>(fontEscapements_.size(), h + 1), 0);
  fontEscapements_[h] = f.escapement;
  End();
  return h;
}

// Besides writing the record, keeps the text angle for TextOut and the pen width for Include.
// Stock handles have the high bit set and so fail the index checks, which is why they are compared
// by name.
void EmfWriter::SelectObject(std::uint32_t handle) {
  if (handle == Stock::SystemFont || handle == Stock::DefaultGuiFont) escapement_ = 0;
  else if (handle < fontEscapements_.size() && handle < penWidths_.size() && penWidths_[handle] == 0)
    escapement_ = fontEscapements_[handle];
  if (handle == Stock::BlackPen || handle == Stock::WhitePen) penWidth_ = 1, penStyle_ = 0;
  else if (handle == Stock::NullPen) penWidth_ = 0, penStyle_ = Gdi::PsNull;
  else if (handle < penWidths_.size() && penWidths_[handle] != 0 && penWidths_[handle] != -1)
    penWidth_ = penWidths_[handle] - 1, penStyle_ = 0;
  Simple(Emr::SelectObject, handle);
}

// Frees the slot for the next object: with handles 1, 2 and 3 in use, deleting 2 makes the next
// creation return 2. A stock handle lies beyond the table and changes nothing in it.
void EmfWriter::DeleteObject(std::uint32_t handle) {
  if (handle < penWidths_.size()) penWidths_[handle] = -1;
  Simple(Emr::DeleteObject, handle);
}

// Takes two opposite corners in any order, both inside the area, and widens the box of the current
// path and that of the whole picture. Stroked figures grow by half the pen's width on each side:
// with a width of 5, a line from 10,10 to 20,10 covers 8,8 to 22,12.
void EmfWriter::Include(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, bool stroked) {
  if (boundsFixed_) return;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const std::int64_t grow = stroked ? penWidth_ / 2 : 0;
  l -= grow, t -= grow, r += grow, b += grow;
  if (!havePathBounds_) pl_ = l, pt_ = t, pr_ = r, pb_ = b;
  else pl_ = std::min(pl_, l), pt_ = std::min(pt_, t), pr_ = std::max(pr_, r), pb_ = std::max(pb_, b);
  havePathBounds_ = true;
  if (!haveBounds_) {
    bl_ = l, bt_ = t, br_ = r, bb_ = b;
    haveBounds_ = true;
    return;
  }
  bl_ = std::min(bl_, l), bt_ = std::min(bt_, t), br_ = std::max(br_, r), bb_ = std::max(bb_, b);
}

// Draws nothing, so the bounds stay; the point matters once a later record starts from it.
void EmfWriter::MoveTo(PointL p) {
  current_ = p;
  Begin(Emr::MoveToEx);
  out_.I32(p.x);
  out_.I32(p.y);
  End();
}

void EmfWriter::LineTo(PointL p) {
  // Must come before current_ changes, as the line starts at the old point.
  Include(current_.x, current_.y, p.x, p.y, true);
  current_ = p;
  Begin(Emr::LineTo);
  out_.I32(p.x);
  out_.I32(p.y);
  End();
}

void EmfWriter::Box(std::uint32_t type, const RectL& given) {
  // Readers draw an ellipse only from a box whose top lies above its bottom.
  const RectL box = type != Emr::Ellipse ? given
                                         : RectL{std::min(given.left, given.right), std::min(given.top, given.bottom),
                                                 std::max(given.left, given.right), std::max(given.top, given.bottom)};
  // Right and bottom lie outside the figure, so a box from 0 to 10 covers the pixels 0 to 9.
  Include(box.left, box.top, box.right - 1, box.bottom - 1, true);
  Begin(type);
  PutRect(out_, box);
  End();
}

void EmfWriter::RoundRect(const RectL& box, std::int32_t cornerW, std::int32_t cornerH) {
  Include(box.left, box.top, box.right - 1, box.bottom - 1, true);
  Begin(Emr::RoundRect);
  PutRect(out_, box);
  out_.I32(cornerW);
  out_.I32(cornerH);
  End();
}

void EmfWriter::ArcRecord(std::uint32_t type, const RectL& box, PointL start, PointL end) {
  // The whole box bounds the figure; arc-to also draws from the current point.
  Include(box.left, box.top, box.right - 1, box.bottom - 1, true);
  // An area of one point, the old current point, is enough: the connecting line ends on the
  // ellipse, which the box already covers.
  if (type == Emr::ArcTo) Include(current_.x, current_.y, current_.x, current_.y, true);
  Begin(type);
  PutRect(out_, box);
  out_.I32(start.x);
  out_.I32(start.y);
  out_.I32(end.x);
  out_.I32(end.y);
  End();
  if (type == Emr::ArcTo) {
    // The current point moves to where the end radial meets the ellipse.
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = std::abs(box.right - box.left) / 2.0, ry = std::abs(box.bottom - box.top) / 2.0;
    // Stretching the height by rx / ry turns the ellipse into a circle, so the angle fits the
    // cosine and sine below. For a box 0,0,200,100 and an end point 200,100 the angle is 45
    // degrees and the new current point 171,85. A box without height uses the factor 1 instead of
    // dividing by zero.
    const double a = std::atan2((end.y - cy) * (ry > 0 ? rx / ry : 1), end.x - cx);
    current_ = {Clamp32(std::llround(cx + rx * std::cos(a))), Clamp32(std::llround(cy + ry * std::sin(a)))};
  }
}

void EmfWriter::SetPixel(PointL p, ColorRef c) {
  Include(p.x, p.y, p.x, p.y, false);
  Begin(Emr::SetPixelV);
  out_.I32(p.x);
  out_.I32(p.y);
  out_.U32(c);
  End();
}

void EmfWriter::ExtFloodFill(PointL p, ColorRef c, std::uint32_t mode) {
  // How far the fill spreads depends on the picture when it is played, so only its starting point
  // can count.
  Include(p.x, p.y, p.x, p.y, false);
  Begin(Emr::ExtFloodFill);
  out_.I32(p.x);
  out_.I32(p.y);
  out_.U32(c);
  out_.U32(mode);
  End();
}

// Writes nothing for an empty list. The two types that continue from the current point include it
// in the bounds and then move it to the last point; the others leave it alone. For curves the
// control points serve as bounds, since a Bezier curve never leaves their hull.
void EmfWriter::PolyRecord(std::uint32_t type, const std::vector<PointL>& pts) {
  if (pts.empty()) return;
  const bool fromCurrent = type == Emr::PolylineTo || type == Emr::PolyBezierTo;
  std::int64_t l = pts[0].x, t = pts[0].y, r = l, b = t;
  for (const PointL& p : pts) l = std::min<std::int64_t>(l, p.x), t = std::min<std::int64_t>(t, p.y),
                                r = std::max<std::int64_t>(r, p.x), b = std::max<std::int64_t>(b, p.y);
  if (fromCurrent) {
    l = std::min<std::int64_t>(l, current_.x), t = std::min<std::int64_t>(t, current_.y);
    r = std::max<std::int64_t>(r, current_.x), b = std::max<std::int64_t>(b, current_.y);
    current_ = pts.back();
  }
  Include(l, t, r, b, true);
  Begin(type);
  // The record's own box holds the bare points; the pen's width goes only into the running bounds.
  PutRect(out_, {Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b)});
  out_.U32(static_cast<std::uint32_t>(pts.size()));
  for (const PointL& p : pts) out_.I32(p.x), out_.I32(p.y);
  End();
}

void EmfWriter::PolyPolygon(const std::vector<std::vector<PointL>>& polygons) {
  std::size_t total = 0;
  for (const auto& poly : polygons) total += poly.size();
  // Without a single point the limits below would keep their extreme starting values.
  if (total == 0) return;
  std::int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (const auto& poly : polygons)
    for (const PointL& p : poly) l = std::min<std::int64_t>(l, p.x), t = std::min<std::int64_t>(t, p.y),
                                 r = std::max<std::int64_t>(r, p.x), b = std::max<std::int64_t>(b, p.y);
  Include(l, t, r, b, true);
  Begin(Emr::PolyPolygon);
  PutRect(out_, {Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b)});
  out_.U32(static_cast<std::uint32_t>(polygons.size()));
  out_.U32(static_cast<std::uint32_t>(total));
  // The counts of all polygons come before the first point. A triangle and a square give 2, 7,
  // then 3 and 4, then seven points.
  for (const auto& poly : polygons) out_.U32(static_cast<std::uint32_t>(poly.size()));
  for (const auto& poly : polygons)
    for (const PointL& p : poly) out_.I32(p.x), out_.I32(p.y);
  End();
}

// Passes the values through and updates neither the bounds nor the current point nor any other
// state kept here.
void EmfWriter::Record(std::uint32_t type, std::initializer_list<std::int32_t> values) {
  Begin(type);
  for (std::int32_t v : values) out_.I32(v);
  End();
}

// From here on Include returns at once, and Bounds gives this box without cutting it to the frame.
void EmfWriter::OverrideBounds(const RectL& b) {
  bl_ = b.left, bt_ = b.top, br_ = b.right, bb_ = b.bottom;
  haveBounds_ = true;
  boundsFixed_ = true;
}

void EmfWriter::TextOut(PointL p, const QString& text, const std::vector<std::int32_t>& advances,
                        std::int32_t height) {
  const std::u16string s = text.toStdU16String();
  // One advance for each UTF-16 unit, so a surrogate pair takes two. Missing advances stay zero
  // and surplus ones are ignored.
  std::vector<std::int32_t> dx(s.size(), 0);
  std::int64_t w = 0;
  for (std::size_t i = 0; i < dx.size() && i < advances.size(); ++i) w += dx[i] = advances[i];
  const std::int64_t h = std::max(0, height);
  RectL textBounds{0, 0, -1, -1};
  if (!s.empty()) {
    // The text's box along its direction, turned about the reference point.
    const PointL at = (textAlign_ & Gdi::TaUpdateCp) ? current_ : p;
    const std::uint32_t horizontal = textAlign_ & 6, vertical = textAlign_ & 24;
    const double l = horizontal == Gdi::TaCenter ? -w / 2.0 : horizontal == Gdi::TaRight ? double(-w) : 0.0;
    // The baseline is taken to lie 80 percent down the text's height, an estimate without font
    // data: a height of 20 puts the top at -16.
    const double t = vertical == Gdi::TaBaseline ? -h * 0.8 : vertical == Gdi::TaBottom ? double(-h) : 0.0;
    const double a = escapement_ / 10.0 * std::numbers::pi / 180, c = std::cos(a), sn = std::sin(a);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Bit 0 of k picks the right side and bit 1 the lower side, which gives the four corners.
    for (int k = 0; k < 4; ++k) {
      const double x = l + (k & 1 ? double(w) : 0.0), y = t + (k & 2 ? double(h) : 0.0);
      // With y growing downwards this turns counter-clockwise: at an escapement of 900 the corner
      // 100,0 lands at 0,-100, so the text runs upwards.
      const double tx = x * c + y * sn, ty = -x * sn + y * c;
      if (k == 0) minX = maxX = tx, minY = maxY = ty;
      minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    const std::int64_t bl = at.x + std::llround(std::floor(minX)), bt = at.y + std::llround(std::floor(minY));
    // The box is rounded outwards, then loses one because its edges are inclusive: unturned text
    // 50 wide and 20 high at 10,10 ends at 59,29.
    const std::int64_t br = at.x + std::llround(std::ceil(maxX)) - 1, bb = at.y + std::llround(std::ceil(maxY)) - 1;
    // Text without width or height leaves the running bounds alone and keeps the empty box.
    if (br >= bl && bb >= bt) {
      Include(bl, bt, br, bb, false);
      textBounds = {Clamp32(bl), Clamp32(bt), Clamp32(br), Clamp32(bb)};
    }
  }
  Begin(Emr::ExtTextOutW);
  PutRect(out_, textBounds);
  out_.U32(1);  // compatible graphics mode
  out_.F32(0);
  out_.F32(0);
  out_.I32(p.x);
  out_.I32(p.y);
  out_.U32(static_cast<std::uint32_t>(s.size()));
  // The fixed part is 8 bytes of type and size, 16 of bounds, 12 of mode and scales and 40 of text
  // fields. A field added above must raise this number.
  const std::uint32_t offString = 76;
  out_.U32(offString);
  out_.U32(0);  // no options
  PutRect(out_, {0, 0, -1, -1});
  // Rounds up to whole 32-bit words, as the padding loop below does: 3 units take 6 bytes, padded
  // to 8, so the advances start at 84.
  const std::uint32_t stringBytes = static_cast<std::uint32_t>((s.size() * 2 + 3) / 4 * 4);
  out_.U32(s.empty() ? 0 : offString + stringBytes);  // offDx
  for (char16_t c : s) out_.U16(c);
  while ((out_.s.size() - recordStart_) % 4) out_.U16(0);
  // Each character's own advance: readers place the characters by these.
  for (std::int32_t d : dx) out_.I32(d);
  End();
}

void EmfWriter::StretchDIBits(const RectL& dest, const QImage& image, std::uint32_t rop) {
  if (image.isNull()) return;
  Include(dest.left, dest.top, dest.right - 1, dest.bottom - 1, false);
  Begin(Emr::StretchDIBits);
  // The bounds are sorted, while the extents written further down keep their sign, by which a
  // mirrored destination stays mirrored.
  PutRect(out_, {std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                 std::max(dest.left, dest.right) - 1, std::max(dest.top, dest.bottom) - 1});
  out_.I32(dest.left);
  out_.I32(dest.top);
  out_.I32(0);
  out_.I32(0);
  out_.I32(image.width());
  out_.I32(image.height());
  const std::size_t offField = out_.s.size();
  for (int i = 0; i < 4; ++i) out_.U32(0);
  out_.U32(Gdi::DibRgbColors);
  out_.U32(rop);
  out_.I32(dest.right - dest.left);
  out_.I32(dest.bottom - dest.top);
  WriteDib(image, recordStart_, offField);
  End();
}

void EmfWriter::Bare(std::uint32_t type) {
  Begin(type);
  End();
}

// Forgets the box of the last path, so that PathOperation reports only what was added since; the
// picture's bounds stay.
void EmfWriter::BeginPath() {
  havePathBounds_ = false;
  Bare(Emr::BeginPath);
}

void EmfWriter::PathOperation(std::uint32_t type) {
  Begin(type);
  PutRect(out_, havePathBounds_ ? RectL{Clamp32(pl_), Clamp32(pt_), Clamp32(pr_), Clamp32(pb_)} : RectL{0, 0, -1, -1});
  End();
}

void EmfWriter::RemoveClip() {
  Begin(Emr::ExtSelectClipRgn);
  out_.U32(0);  // no region data
  // Copy mode without region data resets the clip, where the other modes would need a region.
  out_.U32(Gdi::RgnCopy);
  End();
}

void EmfWriter::Comment(const QByteArray& payload) {
  Begin(Emr::GdiComment);
  // The count is the payload without padding: 5 bytes give a count of 5 in a record of 20.
  out_.U32(static_cast<std::uint32_t>(payload.size()));
  out_.Bytes(std::string_view(payload.constData(), static_cast<std::size_t>(payload.size())));
  End();
}

RectL EmfWriter::Bounds() const {
  if (!haveBounds_) return {0, 0, -1, -1};
  std::int64_t l = bl_, t = bt_, r = br_, b = bb_;
  if (!boundsFixed_) {
    // What lies outside the frame is no part of the picture.
    const double kx = device_.micrometersX > 0 ? device_.pixelsX * 10.0 / device_.micrometersX : 96 / 2540.0;
    // Pixels for each 0.01 mm, the frame's unit. With 1920 pixels on 508000 micrometres a frame
    // edge at 2540 falls on pixel 96, so 95 is the last one inside. An unknown device size falls
    // back to 96 dots per inch.
    const double ky = device_.micrometersY > 0 ? device_.pixelsY * 10.0 / device_.micrometersY : 96 / 2540.0;
    l = std::max<std::int64_t>(l, std::llround(frame_.left * kx));
    t = std::max<std::int64_t>(t, std::llround(frame_.top * ky));
    r = std::min<std::int64_t>(r, std::llround(frame_.right * kx) - 1);
    b = std::min<std::int64_t>(b, std::llround(frame_.bottom * ky) - 1);
    // Everything drawn lay outside the frame, so the picture counts as empty.
    if (l > r || t > b) return {0, 0, -1, -1};
  }
  return {Clamp32(l), Clamp32(t), Clamp32(r), Clamp32(b)};
}

QByteArray EmfWriter::Finish() {
  // The end record comes first so that the size and record count below include it.
  Begin(Emr::Eof);
  out_.U32(0);
  out_.U32(16);
  // The end record repeats its own size as its last field: 8 bytes of type and size and three
  // fields make 20.
  out_.U32(20);
  End();
  std::string s = std::move(out_.s);
  ByteSink h;
  h.U32(Emr::Header);
  h.U32(0);  // size: header and description
  PutRect(h, Bounds());
  PutRect(h, frame_);
  h.U32(kEmfSignature);
  h.U32(kEmfVersion);
  // Already the final size, because the header's room has been part of the buffer from the start.
  h.U32(static_cast<std::uint32_t>(s.size()));
  h.U32(records_);
  // Slot 0 counts too, and deleting never shrinks the table, so this covers the highest handle
  // ever used. The field has 16 bits, hence the cap.
  std::uint32_t handles = static_cast<std::uint32_t>(std::max<std::size_t>(1, penWidths_.size()));
  h.U16(static_cast<std::uint16_t>(std::min<std::uint32_t>(handles, 0xFFFF)));
  h.U16(0);
  const std::u16string d = description_.toStdU16String();
  h.U32(static_cast<std::uint32_t>(d.size() + 2));
  h.U32(kHeaderSize);
  h.U32(0);  // palette entries
  h.I32(device_.pixelsX);
  h.I32(device_.pixelsY);
  h.I32(device_.MillimetersX());
  h.I32(device_.MillimetersY());
  h.U32(0);  // no pixel format
  h.U32(0);
  h.U32(0);  // no OpenGL
  h.I32(device_.micrometersX);
  h.I32(device_.micrometersY);
  // Replaces the reserved bytes with equally many, so the description and the records keep their
  // places.
  s.replace(0, h.s.size(), h.s);
  // The header record runs to the first drawing record.
  const std::uint32_t headerRecord =
      static_cast<std::uint32_t>(kHeaderSize + ((d.size() + 2) * 2 + 3) / 4 * 4);
  ByteSink fix{std::move(s)};
  // A description of 3 characters and its two nulls take 10 bytes, padded to 12, which gives a
  // header record of 120.
  fix.PutU32At(4, headerRecord);
  s = std::move(fix.s);
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace metafile
