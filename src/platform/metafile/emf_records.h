// Record types, structures and GDI constants of enhanced metafiles and
// metafiles, from the published record layouts.
#pragma once

#include <cstdint>

namespace metafile {

// Holds edges only and does not say whether right and bottom lie inside: the writer takes figure
// boxes with both outside, but bounds with both inside, so an empty bound is 0, 0, -1, -1.
struct RectL {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const RectL&) const = default;
};

struct PointL {
  std::int32_t x = 0, y = 0;
  bool operator==(const PointL&) const = default;
};

// A colour reference: 0x00BBGGRR.
using ColorRef = std::uint32_t;

// In little-endian order the bytes are 20 45 4D 46, hence the leading blank.
inline constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
inline constexpr std::uint32_t kEmfVersion = 0x00010000;
inline constexpr std::uint32_t kGdiCommentId = 0x43494447;  // "GDIC"
// Public comments: a group of records begins and ends.
inline constexpr std::uint32_t kCommentBeginGroup = 2, kCommentEndGroup = 3;
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// Enhanced-metafile record types.
namespace Emr {
// These numbers are the file format itself and must not be renumbered. The enum is unscoped, so a
// name converts to std::uint32_t without a cast when it is passed as a record type. The list has
// gaps, such as 23 and 26, so a type read from a file may have no name here.
enum : std::uint32_t {
  Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6, PolyPolyline = 7,
  PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10, SetViewportExtEx = 11, SetViewportOrgEx = 12,
  SetBrushOrgEx = 13, Eof = 14, SetPixelV = 15, SetMapperFlags = 16, SetMapMode = 17, SetBkMode = 18,
  SetPolyFillMode = 19, SetRop2 = 20, SetStretchBltMode = 21, SetTextAlign = 22, SetTextColor = 24,
  SetBkColor = 25, MoveToEx = 27, ExcludeClipRect = 29, IntersectClipRect = 30, ScaleViewportExtEx = 31,
  ScaleWindowExtEx = 32, SaveDC = 33, RestoreDC = 34, SetWorldTransform = 35, ModifyWorldTransform = 36,
  SelectObject = 37, CreatePen = 38, CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42,
  Rectangle = 43, RoundRect = 44, Arc = 45, Chord = 46, Pie = 47, ExtFloodFill = 53, LineTo = 54, ArcTo = 55,
  BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63, StrokePath = 64,
  FlattenPath = 65, WidenPath = 66, SelectClipPath = 67, AbortPath = 68, GdiComment = 70, ExtSelectClipRgn = 75,
  StretchDIBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83, ExtTextOutW = 84,
  PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88, PolylineTo16 = 89,
  PolyPolyline16 = 90, PolyPolygon16 = 91, CreateDibPatternBrushPt = 94, ExtCreatePen = 95,
};
}  // namespace Emr

// Metafile (WMF) record functions.
namespace Meta {
// Functions are 16 bits wide here and numbered apart from the enhanced records: SaveDC is 0x001E
// here but 33 in Emr. The namespaces keep the equal names from clashing.
enum : std::uint16_t {
  Eof = 0x0000, SaveDC = 0x001E, RealizePalette = 0x0035, SetBkMode = 0x0102, SetMapMode = 0x0103,
  SetRop2 = 0x0104, SetPolyFillMode = 0x0106, SetStretchBltMode = 0x0107, RestoreDC = 0x0127,
  SelectObject = 0x012D, SetTextAlign = 0x012E, DeleteObject = 0x01F0, SetBkColor = 0x0201,
  SetTextColor = 0x0209, SetWindowOrg = 0x020B, SetWindowExt = 0x020C, SetViewportOrg = 0x020D,
  SetViewportExt = 0x020E, LineTo = 0x0213, MoveTo = 0x0214, CreatePenIndirect = 0x02FA,
  CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC, Polygon = 0x0324, Polyline = 0x0325,
  Ellipse = 0x0418, Rectangle = 0x041B, SetPixel = 0x041F, TextOut = 0x0521, PolyPolygon = 0x0538,
  RoundRect = 0x061C, Arc = 0x0817, Pie = 0x081A, Chord = 0x0830, ExtTextOut = 0x0A32,
  CreatePalette = 0x00F7, SelectPalette = 0x0234, CreatePatternBrush = 0x01F9, DibCreatePatternBrush = 0x0142,
  CreateRegion = 0x06FF,
};
}  // namespace Meta

// Stock objects, selected by index with the high bit set.
namespace Stock {
// The high bit keeps stock objects apart from created ones, whose handles are small table indices.
// NullPen, for example, is 0x80000008, which fails an index check against the handle table.
inline constexpr std::uint32_t Flag = 0x80000000u;
enum : std::uint32_t {
  WhiteBrush = Flag | 0, LtGrayBrush = Flag | 1, GrayBrush = Flag | 2, DkGrayBrush = Flag | 3,
  BlackBrush = Flag | 4, NullBrush = Flag | 5, WhitePen = Flag | 6, BlackPen = Flag | 7, NullPen = Flag | 8,
  SystemFont = Flag | 13, DefaultGuiFont = Flag | 17,
};
}  // namespace Stock

// Pen styles (low byte), brush styles and hatches, modes.
namespace Gdi {
// Names of different groups share values: PsSolid, BsSolid, HsHorizontal and DibRgbColors are all
// 0. A value has a meaning only together with the field it came from.
enum : std::uint32_t {
  PsSolid = 0, PsDash = 1, PsDot = 2, PsDashDot = 3, PsDashDotDot = 4, PsNull = 5, PsInsideFrame = 6,
  BsSolid = 0, BsNull = 1, BsHatched = 2, BsPattern = 3, BsDibPattern = 5,
  HsHorizontal = 0, HsVertical = 1, HsFDiagonal = 2, HsBDiagonal = 3, HsCross = 4, HsDiagCross = 5,
  Transparent = 1, Opaque = 2, Alternate = 1, Winding = 2,
  // TaCenter (6) contains the bit of TaRight (2), and TaBaseline (24) that of TaBottom (8). Mask
  // with 6 or 24 and compare the whole result; a test of the single bit would take centred text
  // for right-aligned.
  TaUpdateCp = 1, TaRight = 2, TaCenter = 6, TaBottom = 8, TaBaseline = 24,
  R2Black = 1, R2NotMergePen = 2, R2MaskNotPen = 3, R2NotCopyPen = 4, R2MaskPenNot = 5, R2Not = 6,
  R2XorPen = 7, R2NotMaskPen = 8, R2MaskPen = 9, R2NotXorPen = 10, R2Nop = 11, R2MergeNotPen = 12,
  R2CopyPen = 13, R2MergePenNot = 14, R2MergePen = 15, R2White = 16,
  MmText = 1, MmLoMetric = 2, MmHiMetric = 3, MmLoEnglish = 4, MmHiEnglish = 5, MmTwips = 6,
  MmIsotropic = 7, MmAnisotropic = 8,
  // Flood-fill modes as the record numbers them.
  FloodFillBorder = 0, FloodFillSurface = 1,
  RgnAnd = 1, RgnOr = 2, RgnXor = 3, RgnDiff = 4, RgnCopy = 5,
  // SrcCopy is a raster operation for bitmaps and no member of the R2 series, which runs from 1 to
  // 16.
  SrcCopy = 0x00CC0020, DibRgbColors = 0,
};
}  // namespace Gdi

// The logical font of the font records.
struct LogFont {
  std::int32_t height = 0;  // negative: character (em) height, positive: cell height
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  std::int32_t orientation = 0;
  std::int32_t weight = 400;
  // CreateFont writes these eight as single bytes in this order, so they fill two whole 32-bit
  // words.
  std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 1;
  std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  // UTF-16 units, the closing null included, which leaves 31 for the name.
  char16_t faceName[32] = {};
};

}  // namespace metafile
