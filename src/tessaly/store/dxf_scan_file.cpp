/*
 * Builds the intermediate byte stream in memory and turns it back into records: a 36-byte file
 * header, then records that each open with a 36-byte header and go on with a payload sized by
 * their kind. The writer appends to one string, and the offsets from BeginRecord and PolylineHead
 * let a caller patch earlier bytes, which works as long as a patch is as long as what it replaces.
 * Reading takes two passes, one to measure and one to decode, so that decoding needs no checks. A
 * layout change has to reach the writer, SkipRecord and ReadRecord alike.
 */
#include "tessaly/store/dxf_scan_file.h"

#include <cmath>
#include <cstring>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/plane_constants.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {
namespace {

void PutI16(std::string& b, std::int16_t v) {
  // Going through the unsigned type gives a negative value its two's complement bytes, low byte
  // first: -2 is 0xFFFE and is stored as FE FF.
  const auto u = static_cast<std::uint16_t>(v);
  b += char(u & 0xFF);
  b += char(u >> 8);
}
void PutI32(std::string& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 32; k += 8) b += char((u >> k) & 0xFF);
}
void PutF64(std::string& b, double d) {
  std::uint64_t u;
  // The bit pattern is taken by memcpy, as reading a double through an integer pointer is
  // undefined; the shifts then fix the byte order whatever the machine's own is.
  std::memcpy(&u, &d, 8);
  char bytes[8];
  for (int k = 0; k < 8; ++k) bytes[k] = char((u >> (8 * k)) & 0xFF);
  b.append(bytes, 8);
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A text's fixed field; a plain ASCII text needs no conversion.
void PutField(std::string& b, std::string_view utf8, std::size_t width) {
  if (!IsAscii(utf8)) {
    b += cp932::FixedField(utf8, width);
    return;
  }
  // One ASCII character is one byte, so a cut at a byte count splits none. The cut is at most
  // width long, which keeps the padding length below from wrapping.
  const std::string_view cut = utf8.substr(0, width);
  b += cut;
  b.append(width - cut.size(), ' ');
}

// The answer 0 stands for a kind without a fixed run of doubles. SkipRecord rejects a record on
// it, so a new fixed kind must be entered here before it can be read back.
std::size_t PayloadDoubles(i16 kind) {
  switch (kind) {
    case DxfScanKind::Line:
      return 4;
    case DxfScanKind::Circle:
      return 3;
    case DxfScanKind::Arc:
      return 5;
    case DxfScanKind::Ellipse:
      return 7;
    case DxfScanKind::Solid:
      return 8;
    default:
      return 0;
  }
}

// Alignment (2), seven doubles (56) and the text field (250) make 308 bytes, the amount TextBytes
// appends.
constexpr std::size_t kTextPayloadBytes = 2 + 7 * 8 + ScanTextBytes;

// Passes over one record, checking only that it is whole and of a known kind.
bool SkipRecord(binio::Reader& in) {
  const i16 kind = in.I16();
  // With the kind already read, the 4 bytes of color and line type and the layer field complete
  // the record header.
  in.Skip(4 + ScanLayerBytes);
  if (!in.ok()) return false;
  switch (kind) {
    case DxfScanKind::Polyline: {
      const std::int32_t v = in.I32();
      in.Skip(2);
      // Dividing the bytes left avoids an overflow that multiplying v could cause; with 100 bytes
      // left, at most 4 vertices pass. ReadRecord sizes its vector by v without a test of its own.
      if (!in.ok() || v < 0 || std::size_t(v) > in.remaining() / ScanVertexBytes) return false;
      in.Skip(std::size_t(v) * ScanVertexBytes);
      break;
    }
    case DxfScanKind::Text:
    case DxfScanKind::MText:
      in.Skip(kTextPayloadBytes);
      break;
    default: {
      const std::size_t k = PayloadDoubles(kind);
      if (k == 0) return false;
      in.Skip(k * 8);
    }
  }
  return in.ok();
}

// Reads one record of a file that SkipRecord found whole into `r`, whose
// buffers are reused from record to record.
void ReadRecord(std::string_view bytes, binio::Reader& in, DxfScanRecord& r) {
  // Kind decides which payload fields are valid: those of other kinds keep whatever an earlier
  // record left in them.
  r.Kind = in.I16();
  r.Color = in.I16();
  r.LineType = in.I16();
  r.Layer.assign(bytes.substr(in.pos(), ScanLayerBytes));
  in.Skip(ScanLayerBytes);
  switch (r.Kind) {
    case DxfScanKind::Polyline: {
      const std::int32_t v = in.I32();
      r.Flags = in.I16();
      r.Vertices.resize(std::size_t(v));
      for (DxfScanVertex& p : r.Vertices) {
        p.X = in.F64();
        p.Y = in.F64();
        p.Bulge = in.F64();
      }
      break;
    }
    case DxfScanKind::Text:
    case DxfScanKind::MText: {
      DxfScanText& t = r.Text;
      t.Align = in.I16();
      // The order must match the list in TextBytes, since nothing in the file names the values.
      for (double* v : {&t.X, &t.Y, &t.Height, &t.DirX, &t.DirY, &t.Rotation, &t.Width}) *v = in.F64();
      const std::string_view field = bytes.substr(in.pos(), ScanTextBytes);
      if (IsAscii(field))
        t.Text.assign(field);
      else
        t.Text = cp932::ToUtf8(field);
      in.Skip(ScanTextBytes);
      break;
    }
    default:
      r.Values.resize(PayloadDoubles(r.Kind));
      for (double& v : r.Values) v = in.F64();
  }
}

}  // namespace

DxfScanWriter::DxfScanWriter() { bytes_.assign(ScanHeaderBytes, '\0'); }

const std::string& DxfScanWriter::LayerField(std::string_view layer) {
  // The transparent hash allows a lookup by string_view, so a key string is built only for a layer
  // not met before. The reference returned survives later insertions, as unordered_map does not
  // move its elements.
  auto field = layerFields_.find(layer);
  if (field == layerFields_.end())
    field = layerFields_.emplace(std::string(layer), cp932::FixedField(layer, ScanLayerBytes)).first;
  return field->second;
}

std::size_t DxfScanWriter::BeginRecord(i16 kind, i16 color, i16 lineType, std::string_view layer) {
  const std::size_t at = bytes_.size();
  PutI16(bytes_, kind);
  PutI16(bytes_, color);
  PutI16(bytes_, lineType);
  bytes_ += LayerField(layer);
  return at;
}

void DxfScanWriter::RewriteRecordHeader(std::size_t at, i16 kind, i16 color, i16 lineType, std::string_view layer) {
  std::string header;
  PutI16(header, kind);
  PutI16(header, color);
  PutI16(header, lineType);
  header += LayerField(layer);
  // The layer field has to be exactly 30 bytes here, so that 36 bytes replace 36 and offsets held
  // for later records stay right.
  bytes_.replace(at, ScanRecordHeaderBytes, header);
}

void DxfScanWriter::Doubles(std::initializer_list<double> values) {
  for (double v : values) PutF64(bytes_, v);
}

std::size_t DxfScanWriter::PolylineHead(std::int32_t count, i16 flags) {
  const std::size_t at = bytes_.size();
  PutI32(bytes_, count);
  PutI16(bytes_, flags);
  return at;
}

void DxfScanWriter::RewriteCount(std::size_t at, std::int32_t count) {
  std::string b;
  PutI32(b, count);
  bytes_.replace(at, 4, b);
}

void DxfScanWriter::RewritePolylineHead(std::size_t at, std::int32_t count, i16 flags) {
  std::string b;
  PutI32(b, count);
  PutI16(b, flags);
  bytes_.replace(at, 6, b);
}

void DxfScanWriter::Vertex(double x, double y, double bulge) { Doubles({x, y, bulge}); }

void DxfScanWriter::Text(const DxfScanText& t) {
  std::string field;
  PutField(field, t.Text, ScanTextBytes);
  TextBytes(t, field);
}

void DxfScanWriter::TextBytes(const DxfScanText& t, std::string_view cp932) {
  PutI16(bytes_, t.Align);
  for (double v : {t.X, t.Y, t.Height, t.DirX, t.DirY, t.Rotation, t.Width}) PutF64(bytes_, v);
  // Cutting and padding bring the payload to the fixed size that SkipRecord steps over.
  const std::string_view cut = cp932.substr(0, ScanTextBytes);
  bytes_ += cut;
  bytes_.append(ScanTextBytes - cut.size(), ' ');
}

void DxfScanWriter::Header(double xMin, double yMin, double xMax, double yMax, std::int32_t count) {
  binio::Writer w;
  for (double v : {xMin, yMin, xMax, yMax}) w.F64(v);
  // Four doubles and this float fill the 36 bytes reserved by the constructor. A float holds whole
  // numbers exactly up to 16777216.
  w.F32(static_cast<float>(count));
  bytes_.replace(0, ScanHeaderBytes, w.data());
}

bool ForEachScanRecord(std::string_view bytes, const std::function<bool(const DxfScanRecord&)>& each) {
  binio::Reader in(bytes);
  in.Skip(32);
  const float countValue = in.F32();
  if (!in.ok() || !std::isfinite(countValue) || countValue < 0) return false;
  const double n = std::nearbyint(double(countValue));
  // Every record takes at least its header: a count beyond that is no file of ours.
  if (n > double(in.remaining() / ScanRecordHeaderBytes)) return false;
  // The value is finite, not negative and bounded by the file's size at this point, so the
  // conversion is in range.
  const auto count = static_cast<std::size_t>(n);
  // The whole file is checked before the first record is handed on.
  binio::Reader check = in;
  // The check runs on a copy, which leaves the reader at the first record for the second pass.
  // Bytes after the last counted record are not looked at.
  for (std::size_t k = 0; k < count; ++k)
    if (!SkipRecord(check)) return false;
  DxfScanRecord r;
  for (std::size_t k = 0; k < count; ++k) {
    ReadRecord(bytes, in, r);
    // A stop asked for by the callback is no failure: the answer is still true.
    if (!each(r)) break;
  }
  return true;
}

std::optional<std::vector<DxfScanRecord>> ReadScanFile(std::string_view bytes) {
  std::vector<DxfScanRecord> records;
  if (!ForEachScanRecord(bytes, [&](const DxfScanRecord& r) {
        records.push_back(r);
        return true;
      }))
    return std::nullopt;
  return records;
}

bool IsFullTurn(double startParam, double endParam) {
  // The sign is dropped, so the order of the parameters does not matter. From 0 to 6.2831853
  // misses 2 pi by about 7e-9 and counts as full; a span of 4 pi does not.
  const double span = std::fabs(endParam - startParam);
  return span < 1e-9 || std::fabs(span - plane::TwoPi) < 1e-6;
}

std::size_t HalfWidthUnits(std::string_view utf8) { return IsAscii(utf8) ? utf8.size() : cp932::ByteLength(utf8); }

}  // namespace CNV
}  // namespace Tessaly
