// The intermediate file of the DXF import (Temp\Dxf.dat): what the first
// pass writes for every entity it understood and the second pass reads back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

namespace DxfScanKind {
enum : i16 { Line = 1, Polyline = 2, Circle = 3, Arc = 4, Ellipse = 5, Solid = 7, Text = 10, MText = 11 };
}

constexpr std::size_t ScanHeaderBytes = 36;
constexpr std::size_t ScanRecordHeaderBytes = 36;
constexpr std::size_t ScanLayerBytes = 30;
constexpr std::size_t ScanTextBytes = 250;
constexpr std::size_t ScanTextRecordBytes = 58 + ScanTextBytes;
constexpr std::size_t ScanVertexBytes = 24;

struct DxfScanVertex {
  double X = 0, Y = 0, Bulge = 0;
};

struct DxfScanText {
  i16 Align = 7;  // 1 top left .. 9 bottom right, as the MTEXT attachment point
  double X = 0, Y = 0, Height = 0, DirX = 0, DirY = 0, Rotation = 0, Width = 0;
  std::string Text;  // UTF-8 with its end marker; a field of 250 CP932 bytes on file
};

// One record as read back. Values holds the doubles of the fixed payloads in
// file order: LINE 4, CIRCLE 3, ARC 5, ELLIPSE 7, SOLID 8.
struct DxfScanRecord {
  i16 Kind = 0;
  i16 Color = 0;
  i16 LineType = 0;
  std::string Layer;  // the 30 bytes of the field as the file holds them (CP932)
  std::vector<double> Values;
  i16 Flags = 0;                        // polyline
  std::vector<DxfScanVertex> Vertices;  // polyline
  DxfScanText Text;                     // TEXT and MTEXT
};

// Builds the file in memory: the header slot first, then the records one
// after another; the header and a polyline's vertex count are written back
// in place once they are known.
class DxfScanWriter {
 public:
  DxfScanWriter();
  // Room for about `n` bytes of records, so that the records are not copied
  // as they grow (a file's records take about as many bytes as its text).
  void Reserve(std::size_t n) { bytes_.reserve(n); }

  // Starts a record; the answer is where its header begins.
  std::size_t BeginRecord(i16 kind, i16 color, i16 lineType, std::string_view layer);
  // Rewrites a record header begun at `at`.
  void RewriteRecordHeader(std::size_t at, i16 kind, i16 color, i16 lineType, std::string_view layer);
  void Doubles(std::initializer_list<double> values);
  // The vertex count and flags of a polyline; the answer is where the count stands.
  std::size_t PolylineHead(std::int32_t count, i16 flags);
  void RewriteCount(std::size_t at, std::int32_t count);
  void RewritePolylineHead(std::size_t at, std::int32_t count, i16 flags);
  void Vertex(double x, double y, double bulge);
  void Text(const DxfScanText& text);
  // The same with the text field given as its CP932 bytes (cut to fit).
  void TextBytes(const DxfScanText& text, std::string_view cp932);
  // Drops everything from `at` on (a record begun and then left out).
  void Truncate(std::size_t at) { bytes_.resize(at); }
  void Header(double xMin, double yMin, double xMax, double yMax, std::int32_t count);

  const std::string& bytes() const { return bytes_; }

 private:
  const std::string& LayerField(std::string_view layer);

  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  std::string bytes_;
  // Layer fields by name: a drawing has few layers and many entities.
  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> layerFields_;
};

// Hands every record of a file to `each` in file order (one record object,
// refilled each time) until `each` answers false; false, handing on
// nothing, when the file is not one that the first pass wrote whole.
bool ForEachScanRecord(std::string_view bytes, const std::function<bool(const DxfScanRecord&)>& each);

// All records of a file, or nullopt when the file is not one that the first
// pass wrote whole (too short for its count, a record cut off, an unknown
// kind): then nothing of it is to be used.
std::optional<std::vector<DxfScanRecord>> ReadScanFile(std::string_view bytes);

// An ELLIPSE record's parameters run a full turn (or none: the same
// parameter twice): a whole ellipse, not an arc.
bool IsFullTurn(double startParam, double endParam);

// The half-width units of a text: 1 for each single-byte character of its
// CP932 form, 2 for each double-byte one.
std::size_t HalfWidthUnits(std::string_view utf8);

}  // namespace CNV
}  // namespace Tessaly
