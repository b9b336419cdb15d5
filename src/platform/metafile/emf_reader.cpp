/*
 * Turns raw metafile bytes into a checked list of records and decodes the bitmaps embedded in
 * them. ParseEmf reads the fixed header, then walks the records by their own size fields, passing
 * each one after the header through CheckRecord, which relies on MinimumSize and Within, and
 * succeeds only on reaching an end record. DecodeDib works separately on one record's bytes and
 * checks its ranges again itself. The two LooksLike functions are cheap signature tests that
 * validate nothing further. Offsets inside a record count from the record's first byte, the type
 * field.
 */
#include "platform/metafile/emf_reader.h"

#include <QImage>

#include "common/binary_io.h"

namespace metafile {
namespace {

// Largest bitmap a record may decode to, in pixels.
constexpr std::uint64_t kMaxDibPixels = 32u * 1024u * 1024u;

// The least size of a record of each type that the player reads.
std::uint32_t MinimumSize(std::uint32_t type) {
  // Sizes include the 8 bytes of type and size that start every record. CheckRecord subtracts
  // fixed sizes such as 28 or 32 from the record size, so an entry lowered below those numbers
  // would let the unsigned subtraction wrap. Types not named here need only the 8 bytes.
  switch (type) {
    case Emr::Eof: return 20;
    case Emr::SaveDC: case Emr::BeginPath: case Emr::EndPath: case Emr::CloseFigure: case Emr::FlattenPath:
    case Emr::AbortPath: return 8;
    case Emr::SetMapMode: case Emr::SetBkMode: case Emr::SetPolyFillMode: case Emr::SetRop2:
    case Emr::SetStretchBltMode: case Emr::SetTextAlign: case Emr::SetTextColor: case Emr::SetBkColor:
    case Emr::RestoreDC: case Emr::SelectObject: case Emr::DeleteObject: case Emr::SelectClipPath: return 12;
    case Emr::ExtSelectClipRgn: return 16;
    case Emr::SetWindowExtEx: case Emr::SetWindowOrgEx: case Emr::SetViewportExtEx: case Emr::SetViewportOrgEx:
    case Emr::MoveToEx: case Emr::LineTo: return 16;
    case Emr::SetPixelV: return 20;
    case Emr::Rectangle: case Emr::Ellipse: case Emr::ExtFloodFill: case Emr::CreateBrushIndirect:
    case Emr::ScaleViewportExtEx: case Emr::ScaleWindowExtEx: return 24;
    case Emr::CreatePen: return 28;
    case Emr::RoundRect: return 32;
    case Emr::SetWorldTransform: return 32;
    case Emr::ModifyWorldTransform: return 36;
    case Emr::Arc: case Emr::Chord: case Emr::Pie: case Emr::ArcTo: return 40;
    case Emr::PolyBezier: case Emr::Polygon: case Emr::Polyline: case Emr::PolyBezierTo: case Emr::PolylineTo:
    case Emr::PolyBezier16: case Emr::Polygon16: case Emr::Polyline16: case Emr::PolyBezierTo16:
    case Emr::PolylineTo16: return 28;
    case Emr::PolyPolyline: case Emr::PolyPolygon: case Emr::PolyPolyline16: case Emr::PolyPolygon16: return 32;
    case Emr::GdiComment: return 12;
    case Emr::ExtCreateFontIndirectW: return 12 + 92;
    case Emr::ExtTextOutA: case Emr::ExtTextOutW: return 76;
    case Emr::StretchDIBits: return 80;
    case Emr::CreateDibPatternBrushPt: return 32;
    case Emr::ExtCreatePen: return 52;
    default: return 8;
  }
}

// Comparing len with size - off, after off <= size is known, avoids the sum off + len, which could
// wrap. With size 100, off 90 and len 20 fails because only 10 bytes remain; off 100 with len 0
// passes.
bool Within(std::uint64_t off, std::uint64_t len, std::uint64_t size) { return off <= size && len <= size - off; }

// The variable parts of a record fit inside it.
bool CheckRecord(std::uint32_t type, std::string_view rec) {
  const std::uint64_t size = rec.size();
  // This must come first: the cases below subtract from size and read fixed fields on the strength
  // of it.
  if (size < MinimumSize(type)) return false;
  binio::Reader r(rec);
  r.Skip(8);
  switch (type) {
    case Emr::PolyBezier: case Emr::Polygon: case Emr::Polyline: case Emr::PolyBezierTo: case Emr::PolylineTo:
    case Emr::PolyBezier16: case Emr::Polygon16: case Emr::Polyline16: case Emr::PolyBezierTo16:
    case Emr::PolylineTo16: {
      r.Skip(16);
      const std::uint64_t n = r.U32();
      // A point is two 16-bit or two 32-bit coordinates. The comparison depends on the 16-bit
      // types being numbered above their 32-bit counterparts.
      const std::uint64_t each = type >= Emr::PolyBezier16 ? 4 : 8;
      return r.ok() && n <= (size - 28) / each;
    }
    case Emr::PolyPolyline: case Emr::PolyPolygon: case Emr::PolyPolyline16: case Emr::PolyPolygon16: {
      r.Skip(16);
      const std::uint64_t polys = r.U32();
      const std::uint64_t points = r.U32();
      const std::uint64_t each = type >= Emr::PolyPolyline16 ? 4 : 8;
      // Bounding polys first keeps 4 * polys from exceeding size - 32 in the next test. For a
      // 16-bit record of 60 bytes with 2 polygons, the counts take 8 of the 28 variable bytes,
      // leaving 20, so at most 5 points.
      if (!r.ok() || polys > (size - 32) / 4) return false;
      if (points > (size - 32 - 4 * polys) / each) return false;
      std::uint64_t sum = 0;
      for (std::uint64_t i = 0; i < polys; ++i) sum += r.U32();
      // The per-polygon counts must add up to exactly the total that was bounded above, so walking
      // the points polygon by polygon stays within it.
      return r.ok() && sum == points;
    }
    case Emr::GdiComment: {
      const std::uint64_t n = r.U32();
      return r.ok() && n <= size - 12;
    }
    case Emr::ExtSelectClipRgn: {
      const std::uint64_t n = r.U32();
      return r.ok() && n <= size - 16;
    }
    case Emr::ExtTextOutA: case Emr::ExtTextOutW: {
      r.Skip(16 + 4 + 8 + 8);
      const std::uint64_t chars = r.U32();
      const std::uint64_t offString = r.U32();
      const std::uint32_t options = r.U32();
      r.Skip(16);
      const std::uint64_t offDx = r.U32();
      (void)options;
      if (!r.ok()) return false;
      // The product is taken in 64 bits, so doubling a 32-bit character count can't wrap. Ten wide
      // characters need 20 bytes from offString.
      const std::uint64_t bytes = chars * (type == Emr::ExtTextOutW ? 2 : 1);
      if (chars > size || !Within(offString, bytes, size)) return false;
      return offDx == 0 || Within(offDx, 0, size);
    }
    case Emr::StretchDIBits: {
      r.Skip(16 + 24);
      const std::uint64_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      return r.ok() && Within(offBmi, cbBmi, size) && Within(offBits, cbBits, size);
    }
    case Emr::CreateDibPatternBrushPt: {
      r.Skip(8);
      const std::uint64_t offBmi = r.U32(), cbBmi = r.U32(), offBits = r.U32(), cbBits = r.U32();
      return r.ok() && Within(offBmi, cbBmi, size) && Within(offBits, cbBits, size);
    }
    default: return true;
  }
}

}  // namespace

bool LooksLikeEmf(const QByteArray& b) {
  // The signature occupies bytes 40 to 43, after the type and the 36 bytes skipped below.
  if (b.size() < 44) return false;
  binio::Reader r(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
  const std::uint32_t type = r.U32();
  r.Skip(36);
  return type == Emr::Header && r.U32() == kEmfSignature;
}

bool LooksLikeWmf(const QByteArray& b) {
  if (b.size() < 18) return false;
  binio::Reader r(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
  const std::uint32_t key = r.U32();
  if (key == kPlaceableKey) return true;
  // The first reader has already consumed four bytes, so the plain header, which has no key, is
  // read by a fresh one from byte 0.
  binio::Reader h(std::string_view(b.constData(), static_cast<std::size_t>(b.size())));
  const std::uint16_t type = h.U16(), headerWords = h.U16(), version = h.U16();
  return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

// Returns nullopt at the first problem, with the reason in error if that isn't null; error is left
// untouched on success. Damage in a single record rejects the whole metafile.
std::optional<EmfDocument> ParseEmf(std::string_view bytes, QString* error) {
  auto fail = [&](const char* why) -> std::optional<EmfDocument> {
    if (error) *error = QString::fromLatin1(why);
    return std::nullopt;
  };
  if (bytes.size() > kMaxMetafileBytes) return fail("the metafile is too large");
  // 88 bytes cover the header fields up to the device size in millimetres, which are read in
  // sequence before r.ok() is tested.
  if (bytes.size() < 88) return fail("the metafile is truncated");
  binio::Reader r(bytes);
  EmfDocument doc;
  EmfHeader& h = doc.header;
  const std::uint32_t type = r.U32();
  const std::uint32_t headerSize = r.U32();
  // Braced initialisers are evaluated left to right, so the four reads follow file order. A call
  // with parentheses would not promise that.
  h.bounds = {r.I32(), r.I32(), r.I32(), r.I32()};
  h.frame = {r.I32(), r.I32(), r.I32(), r.I32()};
  const std::uint32_t signature = r.U32();
  r.U32();  // version
  h.bytes = r.U32();
  h.records = r.U32();
  h.handles = r.U16();
  r.U16();
  const std::uint32_t nDescription = r.U32();
  const std::uint32_t offDescription = r.U32();
  r.U32();  // palette entries
  h.devicePixelsX = r.I32();
  h.devicePixelsY = r.I32();
  h.deviceMillimetersX = r.I32();
  h.deviceMillimetersY = r.I32();
  if (!r.ok() || type != Emr::Header || signature != kEmfSignature) return fail("not an enhanced metafile");
  if (headerSize < 88 || headerSize % 4 || headerSize > bytes.size()) return fail("the metafile header is damaged");
  // The micrometre size exists only in the longer header, at bytes 100 to 107; otherwise both
  // fields keep their initial values.
  if (headerSize >= 108) {
    r.Skip(12);
    h.deviceMicrometersX = r.I32();
    h.deviceMicrometersY = r.I32();
  }
  // A description that doesn't fit in the header is dropped without failing the parse. Since
  // headerSize was already held to the buffer size, the substr below can't start past the end.
  if (nDescription && Within(offDescription, std::uint64_t(nDescription) * 2, headerSize)) {
    std::u16string d;
    binio::Reader dr(bytes.substr(offDescription, std::size_t(nDescription) * 2));
    for (std::uint32_t i = 0; i < nDescription; ++i) {
      const char16_t c = static_cast<char16_t>(dr.U16());
      if (!c) break;  // the application name ends here; the picture name follows
      d.push_back(c);
    }
    h.description = QString::fromStdU16String(d);
  }
  // The file may end after its own length; a shorter buffer is truncated.
  if (h.bytes > bytes.size()) return fail("the metafile is truncated");
  // A declared length of 0 means the whole buffer. Bytes beyond a non-zero length are ignored.
  const std::string_view body = bytes.substr(0, h.bytes ? h.bytes : bytes.size());
  std::size_t pos = 0;
  bool sawEof = false;
  while (pos < body.size()) {
    if (body.size() - pos < 8) return fail("the metafile is truncated");
    binio::Reader rr(body.substr(pos, 8));
    const std::uint32_t t = rr.U32();
    const std::uint32_t size = rr.U32();
    // The lower limit of 8 also guarantees that pos advances, so the loop ends; a size of 0 would
    // repeat the same record forever.
    if (size < 8 || size % 4 || size > body.size() - pos) return fail("a metafile record is damaged");
    const std::string_view rec = body.substr(pos, size);
    // The first record must be the header, whose fields were checked above; CheckRecord handles
    // the rest.
    if (pos == 0 ? t != Emr::Header : !CheckRecord(t, rec)) return fail("a metafile record is damaged");
    doc.records.push_back({t, rec});
    pos += size;
    // Anything after the end record is left unread, even if it lies inside the declared length.
    if (t == Emr::Eof) {
      sawEof = true;
      break;
    }
  }
  if (!sawEof) return fail("the metafile has no end record");
  return doc;
}

// Yields a null image for input it can't decode, so callers should test isNull(). The result is
// always opaque RGB32 with its top row first, whatever the source depth or row order.
QImage DecodeDib(std::string_view rec, std::uint32_t offBmi, std::uint32_t cbBmi, std::uint32_t offBits,
                 std::uint32_t cbBits) {
  if (cbBmi < 40 || !Within(offBmi, cbBmi, rec.size()) || !Within(offBits, cbBits, rec.size())) return {};
  binio::Reader r(rec.substr(offBmi, cbBmi));
  const std::uint32_t headerSize = r.U32();
  const std::int32_t w = r.I32();
  const std::int32_t hRaw = r.I32();
  r.U16();
  const std::uint16_t bpp = r.U16();
  const std::uint32_t compression = r.U32();
  r.Skip(12);
  std::uint32_t used = r.U32();
  if (!r.ok() || headerSize < 40 || headerSize > cbBmi || w <= 0 || hRaw == 0 || hRaw == INT32_MIN) return {};
  if (compression != 0 && compression != 3) return {};  // only uncompressed rows (and bit fields)
  const std::int64_t h = hRaw < 0 ? -std::int64_t(hRaw) : hRaw;
  // Checked in 64 bits before anything is allocated, because both dimensions come straight from
  // the file.
  if (std::uint64_t(w) * std::uint64_t(h) > kMaxDibPixels) return {};
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
  // Rows are padded to whole 32-bit words. A 24-bit row 5 pixels wide has 120 bits, giving 151 /
  // 32 = 4 words, or 16 bytes.
  const std::uint64_t stride = (std::uint64_t(w) * bpp + 31) / 32 * 4;
  // This one test covers every row, so the pixel loop reads without further bounds checks.
  if (stride * std::uint64_t(h) > cbBits) return {};
  std::vector<QRgb> palette;
  if (bpp <= 8) {
    // A count of zero stands for the full palette, and a larger one is cut to it: 16 entries at 4
    // bits per pixel.
    if (used == 0 || used > (1u << bpp)) used = 1u << bpp;
    binio::Reader pr(rec.substr(offBmi + headerSize, cbBmi - headerSize));
    for (std::uint32_t i = 0; i < used; ++i) {
      const std::uint32_t q = pr.U32();
      // Entries missing from a short table become opaque black, which keeps later indices aligned.
      palette.push_back(pr.ok() ? (0xFF000000u | (q & 0xFFFFFFu)) : 0xFF000000u);
    }
  }
  QImage img(w, static_cast<int>(h), QImage::Format_RGB32);
  if (img.isNull()) return {};
  const auto* bits = reinterpret_cast<const unsigned char*>(rec.data() + offBits);
  for (std::int64_t y = 0; y < h; ++y) {
    // Positive heights store the bottom row first. With h = 3, output row 0 comes from stored row
    // 2; negative heights are already top-down.
    const unsigned char* row = bits + stride * std::uint64_t(hRaw > 0 ? h - 1 - y : y);
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y)));
    for (std::int32_t x = 0; x < w; ++x) {
      QRgb c = 0xFF000000u;
      switch (bpp) {
        // Bytes are stored blue, green, red; the fourth is ignored and alpha forced to 255.
        case 32: c = 0xFF000000u | (row[x * 4 + 2] << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
        case 24: c = 0xFF000000u | (row[x * 3 + 2] << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
        case 16: {
          const unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
          // Each 5-bit channel is scaled so that 31 reaches 255 exactly; 16 becomes 4080 / 31 =
          // 131.
          c = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
          break;
        }
        default: {
          const unsigned perByte = 8 / bpp;
          const unsigned byte = row[x / perByte];
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 takes byte 1 with shift
          // 4, and x = 3 the same byte with shift 0.
          const unsigned shift = (perByte - 1 - x % perByte) * bpp;
          const unsigned idx = (byte >> shift) & ((1u << bpp) - 1);
          // A palette may hold fewer colours than the depth can index, so an index past its end
          // paints black.
          c = idx < palette.size() ? palette[idx] : 0xFF000000u;
        }
      }
      out[x] = c;
    }
  }
  return img;
}

}  // namespace metafile
