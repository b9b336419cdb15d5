/*
 * Turns WMF bytes into an EMF in two passes. The first checks the header and cuts the rest into
 * records, so broken framing fails before the writer exists. The picture's size is then settled
 * and the starting mapping recorded, and the second pass replays the records in file order through
 * EmfWriter. Slots numbers objects in step with the writer's handles, while a parallel list of
 * fonts keeps what later texts need to be decoded and spaced. A figure or text whose parameters
 * run out is skipped without failing the conversion.
 */
#include "platform/metafile/wmf_reader.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "common/binary_io.h"
#include "platform/metafile/charsets.h"
#include "platform/metafile/emf_reader.h"
#include "platform/metafile/gdi_path.h"
#include "platform/metafile/text_advances.h"

namespace metafile {
namespace {

struct WmfRecord {
  std::uint16_t function = 0;
  // A view into the caller's bytes, not a copy: it holds only while the source array lives
  // unchanged.
  std::string_view params;
};

// The object table of the metafile, mirrored by the writer's handles (both
// take the lowest free index).
class Slots {
 public:
  explicit Slots(std::size_t n) : used_(n, false) {}
  // The writer's handle for a new object, 0 when the table is full.
  bool Take() {
    for (std::size_t i = 0; i < used_.size(); ++i)
      if (!used_[i]) return used_[i] = true;
    return false;
  }
  void Free(std::size_t i) {
    if (i < used_.size()) used_[i] = false;
  }
  // An index past the table counts as unused, so callers can pass a record's number unchecked.
  bool Used(std::size_t i) const { return i < used_.size() && used_[i]; }

 private:
  std::vector<bool> used_;
};

// A text record's string as characters of the selected font's set, each
// with its advance: the record's own spacing (one entry a byte, a character
// of two bytes taking both) when it has one, else the font's metrics.
void Text(EmfWriter& out, PointL at, std::string_view bytes, const LogFont& font, binio::Reader* spacing) {
  const std::vector<AnsiCharacter> chars = DecodeAnsi(bytes, font.charSet);
  QString text;
  for (const AnsiCharacter& c : chars) text += c.units;
  std::vector<std::int32_t> dx;
  // Two bytes are needed for each byte of text; a shorter remainder is not read at all, and the
  // font's metrics serve instead.
  if (spacing && spacing->remaining() >= bytes.size() * 2) {
    std::vector<std::int32_t> perByte;
    for (std::size_t i = 0; i < bytes.size(); ++i) perByte.push_back(spacing->I16());
    dx = UnitAdvances(chars, perByte);
  } else {
    // Laid out at a size the metrics are sound at, then brought to the font's.
    const double em = EmOfLogFont(font);
    // An em of 8 is measured at 32 and scaled by 0.25, one of 8000 at 4000 and scaled by 2;
    // between the limits the scale is 1.
    const double measured = std::clamp(em, 32.0, 4000.0);
    dx = TextAdvances(FontOfLogFont(font, measured), text, em / measured);
  }
  // A height of -20 gives a cell of 24. The sign is dropped, and the cap keeps the product within
  // 32 bits.
  const std::int32_t cell = static_cast<std::int32_t>(std::min(std::abs(double(font.height)) * 1.2, 1e9));
  out.TextOut(at, text, dx, cell);
}

std::vector<PointL> Points16(binio::Reader& r, std::size_t n) {
  std::vector<PointL> pts;
  for (std::size_t i = 0; i < n && r.ok(); ++i) {
    const std::int32_t x = r.I16();
    const std::int32_t y = r.I16();
    // Tested after both reads, so a point cut off halfway is never added.
    if (r.ok()) pts.push_back({x, y});
  }
  return pts;
}

}  // namespace

std::optional<QByteArray> ConvertWmfToEmf(const QByteArray& wmf, const ReferenceDevice& device, QString* error) {
  auto fail = [&](const char* why) -> std::optional<QByteArray> {
    if (error) *error = QString::fromLatin1(why);
    return std::nullopt;
  };
  if (static_cast<std::size_t>(wmf.size()) > kMaxMetafileBytes) return fail("the metafile is too large");
  const std::string_view all(wmf.constData(), static_cast<std::size_t>(wmf.size()));
  binio::Reader r(all);
  bool placeable = false;
  std::int32_t bl = 0, bt = 0, br = 0, bb = 0, inch = 0;
  if (r.Has(4)) {
    // A second reader peeks at the key, leaving r at the start for a file that opens with the
    // plain header.
    binio::Reader k(all);
    if (k.U32() == kPlaceableKey) {
      placeable = true;
      // Passes the four-byte key and two more bytes to reach the rectangle; the six skipped after
      // inch end this 22-byte header.
      r.Skip(6);
      bl = r.I16(), bt = r.I16(), br = r.I16(), bb = r.I16();
      inch = r.U16();
      r.Skip(6);
    }
  }
  const std::uint16_t type = r.U16(), headerWords = r.U16(), version = r.U16();
  r.U32();  // size in words: the records below are checked one by one
  const std::uint16_t objects = r.U16();
  r.U32();
  r.U16();
  if (!r.ok()) return fail("the metafile is truncated");
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
    return fail("not a metafile");

  // Every record is checked against what is left before any is converted.
  std::vector<WmfRecord> records;
  bool sawEof = false;
  while (r.remaining() > 0) {
    if (!r.Has(6)) return fail("the metafile is truncated");
    const std::size_t start = r.pos();
    const std::uint64_t words = r.U32();
    const std::uint16_t function = r.U16();
    // The length counts 16-bit words and includes the record's own six bytes, hence the minimum of
    // 3: 5 words are 10 bytes, 4 of them parameters. Held in 64 bits, the doubled count cannot
    // wrap.
    if (words < 3 || words * 2 > all.size() - start) return fail("a metafile record is damaged");
    records.push_back({function, all.substr(start + 6, std::size_t(words * 2 - 6))});
    r.Skip(std::size_t(words * 2 - 6));
    if (function == Meta::Eof) {
      sawEof = true;
      // Bytes after the end record are ignored; running out of records without meeting one is an
      // error.
      break;
    }
  }
  if (!sawEof) return fail("the metafile has no end record");

  // The logical rectangle of the picture: the placeable header's, else the
  // first window origin and extent.
  if (!placeable || br == bl || bb == bt) {
    bool haveOrg = false, haveExt = false;
    for (const WmfRecord& rec : records) {
      binio::Reader p(rec.params);
      if (rec.function == Meta::SetWindowOrg && !haveOrg) {
        bt = p.I16(), bl = p.I16();
        haveOrg = p.ok();
      } else if (rec.function == Meta::SetWindowExt && !haveExt) {
        const std::int32_t h = p.I16(), w = p.I16();
        // A zero extent is passed over and the search goes on to the next one. Until the loop ends
        // br and bb hold a size, not an edge.
        if (p.ok() && w && h) br = w, bb = h, haveExt = true;
      }
    }
    // With no usable extent the picture is as large as the device. Otherwise size becomes edge:
    // origin 100 and width 400 give a right edge of 500.
    if (!haveExt) br = bl + device.pixelsX, bb = bt + device.pixelsY;
    else br += bl, bb += bt;
    // Drops the header's units per inch along with its rectangle, so the size below is taken in
    // device pixels.
    inch = 0;
  }
  const double pxPerMmX = device.pixelsX * 1000.0 / std::max(1, device.micrometersX);
  const double pxPerMmY = device.pixelsY * 1000.0 / std::max(1, device.micrometersY);
  // A negative extent puts br left of bl, so the size is taken without sign.
  const std::int64_t w = std::abs(std::int64_t(br) - bl), h = std::abs(std::int64_t(bb) - bt);
  // Logical units per inch: the placeable header's, else pixels of the device.
  const double mmW = inch > 0 ? w * 25.4 / inch : w / pxPerMmX;
  const double mmH = inch > 0 ? h * 25.4 / inch : h / pxPerMmY;
  // The frame is in hundredths of a millimetre: 1440 units at 1440 an inch are 25.4 mm, or 2540.
  // On a device of 1920 pixels over 508000 micrometres that is 96 pixels.
  const RectL frame{0, 0, std::int32_t(std::lround(mmW * 100)), std::int32_t(std::lround(mmH * 100))};
  const std::int32_t pxW = std::max<std::int32_t>(1, std::int32_t(std::lround(mmW * pxPerMmX)));
  const std::int32_t pxH = std::max<std::int32_t>(1, std::int32_t(std::lround(mmH * pxPerMmY)));

  EmfWriter out(frame, device, QStringLiteral("Lumaret Control"));
  // Bounds include their last pixel, so a width of 96 ends at 95.
  out.OverrideBounds({0, 0, pxW - 1, pxH - 1});
  // Recorded before any converted record, as the mapping for files that set no window. Later
  // window records replace the origin and extent, but the viewport set here stays.
  out.Record(Emr::SetMapMode, {Gdi::MmAnisotropic});
  out.Record(Emr::SetWindowOrgEx, {std::min(bl, br), std::min(bt, bb)});
  out.Record(Emr::SetWindowExtEx, {std::int32_t(w ? w : 1), std::int32_t(h ? h : 1)});
  out.Record(Emr::SetViewportOrgEx, {0, 0});
  out.Record(Emr::SetViewportExtEx, {pxW, pxH});

  Slots table(objects);
  // The selected font, and the font of each slot that holds one; texts
  // before any font take the device's default font (the default set).
  LogFont font;
  std::vector<std::optional<LogFont>> fonts(objects);
  for (const WmfRecord& rec : records) {
    binio::Reader p(rec.params);
    switch (rec.function) {
      case Meta::SetBkColor: out.SetBkColor(p.U32()); break;
      case Meta::SetTextColor: out.SetTextColor(p.U32()); break;
      case Meta::SetBkMode: out.SetBkMode(p.U16()); break;
      case Meta::SetPolyFillMode: out.SetPolyFillMode(p.U16()); break;
      case Meta::SetRop2: out.SetRop2(p.U16()); break;
      case Meta::SetTextAlign: out.SetTextAlign(p.U16()); break;
      case Meta::SetStretchBltMode: out.SetStretchBltMode(p.U16()); break;
      case Meta::SetWindowOrg: {
        // Parameters are stored last to first, so y comes before x here and in the figures below.
        // Separate declarators are read left to right; as arguments of one call, the reads would
        // have no fixed order.
        const std::int32_t y = p.I16(), x = p.I16();
        if (p.ok()) out.Record(Emr::SetWindowOrgEx, {x, y});
        break;
      }
      case Meta::SetWindowExt: {
        const std::int32_t y = p.I16(), x = p.I16();
        if (p.ok() && x && y) out.Record(Emr::SetWindowExtEx, {x, y});
        break;
      }
      case Meta::SaveDC: out.Record(Emr::SaveDC, {}); break;
      case Meta::RestoreDC: {
        // Signed: a negative number counts back from the latest saved state, -1 being that one.
        const std::int32_t n = p.I16();
        if (p.ok()) out.Record(Emr::RestoreDC, {n});
        break;
      }
      case Meta::MoveTo: case Meta::LineTo: {
        const std::int32_t y = p.I16(), x = p.I16();
        if (!p.ok()) break;
        if (rec.function == Meta::MoveTo) out.MoveTo({x, y});
        else out.LineTo({x, y});
        break;
      }
      case Meta::Rectangle: case Meta::Ellipse: {
        const std::int32_t b = p.I16(), rr = p.I16(), t = p.I16(), l = p.I16();
        if (!p.ok()) break;
        if (rec.function == Meta::Rectangle) out.Rectangle({l, t, rr, b});
        else out.Ellipse({l, t, rr, b});
        break;
      }
      case Meta::RoundRect: {
        const std::int32_t ch = p.I16(), cw = p.I16(), b = p.I16(), rr = p.I16(), t = p.I16(), l = p.I16();
        if (p.ok()) out.RoundRect({l, t, rr, b}, cw, ch);
        break;
      }
      case Meta::Arc: case Meta::Pie: case Meta::Chord: {
        const std::int32_t ye = p.I16(), xe = p.I16(), ys = p.I16(), xs = p.I16();
        const std::int32_t b = p.I16(), rr = p.I16(), t = p.I16(), l = p.I16();
        if (!p.ok()) break;
        const RectL box{l, t, rr, b};
        if (rec.function == Meta::Arc) out.Arc(box, {xs, ys}, {xe, ye});
        else if (rec.function == Meta::Pie) out.Pie(box, {xs, ys}, {xe, ye});
        else out.Chord(box, {xs, ys}, {xe, ye});
        break;
      }
      case Meta::SetPixel: {
        const ColorRef c = p.U32();
        const std::int32_t y = p.I16(), x = p.I16();
        if (p.ok()) out.SetPixel({x, y}, c);
        break;
      }
      case Meta::Polygon: case Meta::Polyline: {
        const std::int32_t n = p.I16();
        // Each point takes four bytes; the count is checked against the record before anything is
        // read.
        if (!p.ok() || n <= 0 || std::size_t(n) * 4 > p.remaining()) break;
        const std::vector<PointL> pts = Points16(p, std::size_t(n));
        if (rec.function == Meta::Polygon) out.Polygon(pts);
        else out.Polyline(pts);
        break;
      }
      case Meta::PolyPolygon: {
        const std::uint16_t n = p.U16();
        if (!p.ok() || std::size_t(n) * 2 > p.remaining()) break;
        std::vector<std::size_t> counts;
        std::size_t total = 0;
        for (std::uint16_t i = 0; i < n; ++i) total += counts.emplace_back(p.U16());
        // All the counts come before the first point, so their sum is checked once for the whole
        // figure.
        if (!p.ok() || total * 4 > p.remaining()) break;
        std::vector<std::vector<PointL>> polys;
        for (std::size_t c : counts) polys.push_back(Points16(p, c));
        out.PolyPolygon(polys);
        break;
      }
      case Meta::TextOut: {
        const std::int32_t len = p.I16();
        if (!p.ok() || len < 0 || std::size_t(len) > p.remaining()) break;
        const std::string s = p.Bytes(std::size_t(len));
        // The string is padded to a whole word: 5 characters take 6 bytes, and the position
        // follows them.
        if (len % 2) p.Skip(1);
        const std::int32_t y = p.I16(), x = p.I16();
        if (p.ok()) Text(out, {x, y}, s, font, nullptr);
        break;
      }
      case Meta::ExtTextOut: {
        const std::int32_t y = p.I16(), x = p.I16(), len = p.I16();
        const std::uint16_t opts = p.U16();
        // When either bit is set, eight bytes stand before the string and are passed to reach it.
        if (opts & 0x0006) p.Skip(8);
        if (!p.ok() || len < 0 || std::size_t(len) > p.remaining()) break;
        const std::string s = p.Bytes(std::size_t(len));
        if (len % 2) p.Skip(1);  // the spacing starts on a word
        if (p.ok()) Text(out, {x, y}, s, font, &p);
        break;
      }
      case Meta::CreatePenIndirect: case Meta::CreateBrushIndirect: case Meta::CreateFontIndirect:
      case Meta::CreatePalette: case Meta::CreatePatternBrush: case Meta::DibCreatePatternBrush:
      case Meta::CreateRegion: {
        // Once a slot is taken, each branch below must create one writer object, even from a
        // damaged record. Otherwise later handles would no longer match the file's indexes.
        if (!table.Take()) break;  // a full table creates nothing, as the system does
        std::uint32_t handle = 0;
        if (rec.function == Meta::CreatePenIndirect) {
          const std::uint16_t style = p.U16();
          const std::int32_t width = p.I16();
          p.I16();
          const ColorRef c = p.U32();
          handle = out.CreatePen(p.ok() ? std::uint32_t(style) : std::uint32_t(Gdi::PsSolid), p.ok() ? width : 0, p.ok() ? c : 0);
        } else if (rec.function == Meta::CreateBrushIndirect) {
          const std::uint16_t style = p.U16();
          const ColorRef c = p.U32();
          const std::uint16_t hatch = p.U16();
          handle = p.ok() ? out.CreateBrush(style, c, hatch) : out.CreateBrush(Gdi::BsSolid, 0, 0);
        } else if (rec.function == Meta::CreateFontIndirect) {
          LogFont f;
          f.height = p.I16(), f.width = p.I16(), f.escapement = p.I16(), f.orientation = p.I16();
          f.weight = p.I16();
          const std::string flags = p.Bytes(8);
          // The cast keeps character sets from 128 up positive where char is signed. The set is
          // needed before the face name, which is decoded with it.
          if (flags.size() == 8) f.italic = flags[0], f.underline = flags[1], f.strikeOut = flags[2],
                                 f.charSet = std::uint8_t(flags[3]);
          const std::string face = p.ok() ? p.Bytes(std::min<std::size_t>(32, p.remaining())) : std::string();
          const std::u16string name = DecodeAnsiText(face, f.charSet).left(31).toStdU16String();
          for (std::size_t i = 0; i < name.size(); ++i) f.faceName[i] = name[i];
          handle = out.CreateFont(f);
          // Handles start at 1 and slots at 0, so handle 3 files its font under index 2.
          if (handle >= 1 && handle - 1 < fonts.size()) fonts[handle - 1] = f;
        } else {
          // Palettes, regions and pattern brushes keep their slot with a hollow brush.
          handle = out.CreateBrush(Gdi::BsNull, 0, 0);
        }
        (void)handle;
        break;
      }
      case Meta::SelectObject: {
        const std::uint16_t i = p.U16();
        if (p.ok() && table.Used(i)) {
          out.SelectObject(i + 1u);
          // Selecting a pen or a brush leaves the font as it was.
          if (i < fonts.size() && fonts[i]) font = *fonts[i];
        }
        break;
      }
      case Meta::DeleteObject: {
        const std::uint16_t i = p.U16();
        if (p.ok() && table.Used(i)) {
          table.Free(i);
          // Without this, a pen later created in the same slot would bring the deleted font back
          // when selected.
          if (i < fonts.size()) fonts[i].reset();
          out.DeleteObject(i + 1u);
        }
        break;
      }
      default: break;  // records with no figure here
    }
  }
  return out.Finish();
}

}  // namespace metafile
