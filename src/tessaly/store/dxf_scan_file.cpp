#include "tessaly/store/dxf_scan_file.h"

#include <cmath>

#include "common/binary_io.h"
#include "common/cp932.h"
#include "common/plane_constants.h"

namespace CNV {
namespace {

std::string PolylineHeadBytes(std::int32_t count, i16 flags) {
  binio::Writer w;
  w.I32(count);
  w.I16(flags);
  return w.Take();
}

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

}  // namespace

DxfScanWriter::DxfScanWriter() { bytes_.assign(ScanHeaderBytes, '\0'); }

std::string DxfScanWriter::RecordHeader(i16 kind, i16 color, i16 lineType, std::string_view layer) {
  auto field = layerFields_.find(std::string(layer));
  if (field == layerFields_.end())
    field = layerFields_.emplace(std::string(layer), cp932::FixedField(layer, ScanLayerBytes)).first;
  binio::Writer w;
  w.I16(kind);
  w.I16(color);
  w.I16(lineType);
  w.Bytes(field->second);
  return w.Take();
}

std::size_t DxfScanWriter::BeginRecord(i16 kind, i16 color, i16 lineType, std::string_view layer) {
  const std::size_t at = bytes_.size();
  bytes_ += RecordHeader(kind, color, lineType, layer);
  return at;
}

void DxfScanWriter::RewriteRecordHeader(std::size_t at, i16 kind, i16 color, i16 lineType, std::string_view layer) {
  bytes_.replace(at, ScanRecordHeaderBytes, RecordHeader(kind, color, lineType, layer));
}

void DxfScanWriter::Doubles(std::initializer_list<double> values) {
  binio::Writer w;
  for (double v : values) w.F64(v);
  bytes_ += w.data();
}

std::size_t DxfScanWriter::PolylineHead(std::int32_t count, i16 flags) {
  const std::size_t at = bytes_.size();
  bytes_ += PolylineHeadBytes(count, flags);
  return at;
}

void DxfScanWriter::RewriteCount(std::size_t at, std::int32_t count) {
  binio::Writer w;
  w.I32(count);
  bytes_.replace(at, 4, w.data());
}

void DxfScanWriter::RewritePolylineHead(std::size_t at, std::int32_t count, i16 flags) {
  bytes_.replace(at, 6, PolylineHeadBytes(count, flags));
}

void DxfScanWriter::Vertex(double x, double y, double bulge) { Doubles({x, y, bulge}); }

void DxfScanWriter::Text(const DxfScanText& t) {
  binio::Writer w;
  w.I16(t.Align);
  for (double v : {t.X, t.Y, t.Height, t.DirX, t.DirY, t.Rotation, t.Width}) w.F64(v);
  w.Bytes(cp932::FixedField(t.Text, ScanTextBytes));
  bytes_ += w.data();
}

void DxfScanWriter::Header(double xMin, double yMin, double xMax, double yMax, std::int32_t count) {
  binio::Writer w;
  for (double v : {xMin, yMin, xMax, yMax}) w.F64(v);
  w.F32(static_cast<float>(count));
  bytes_.replace(0, ScanHeaderBytes, w.data());
}

std::optional<std::vector<DxfScanRecord>> ReadScanFile(std::string_view bytes) {
  binio::Reader in(bytes);
  in.Skip(32);
  const float countValue = in.F32();
  if (!in.ok() || !std::isfinite(countValue) || countValue < 0) return std::nullopt;
  const double n = std::nearbyint(double(countValue));
  // Every record takes at least its header: a count beyond that is no file of ours.
  if (n > double(in.remaining() / ScanRecordHeaderBytes)) return std::nullopt;

  std::vector<DxfScanRecord> records(static_cast<std::size_t>(n));
  for (DxfScanRecord& r : records) {
    r.Kind = in.I16();
    r.Color = in.I16();
    r.LineType = in.I16();
    r.Layer = in.Bytes(ScanLayerBytes);
    if (!in.ok()) return std::nullopt;
    switch (r.Kind) {
      case DxfScanKind::Polyline: {
        const std::int32_t v = in.I32();
        r.Flags = in.I16();
        if (!in.ok() || v < 0 || std::size_t(v) > in.remaining() / ScanVertexBytes) return std::nullopt;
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
        for (double* v : {&t.X, &t.Y, &t.Height, &t.DirX, &t.DirY, &t.Rotation, &t.Width}) *v = in.F64();
        t.Text = cp932::ToUtf8(in.Bytes(ScanTextBytes));
        break;
      }
      default: {
        const std::size_t k = PayloadDoubles(r.Kind);
        if (k == 0) return std::nullopt;
        r.Values.resize(k);
        for (double& v : r.Values) v = in.F64();
      }
    }
    if (!in.ok()) return std::nullopt;
  }
  return records;
}

bool IsFullTurn(double startParam, double endParam) {
  const double span = std::fabs(endParam - startParam);
  return span < 1e-9 || std::fabs(span - plane::TwoPi) < 1e-6;
}

std::size_t HalfWidthUnits(std::string_view utf8) { return cp932::ByteLength(utf8); }

}  // namespace CNV
