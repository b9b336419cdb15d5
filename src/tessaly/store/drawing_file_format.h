// The native drawing file (*.kzc) as one structure: read from and written to
// its exact byte layout, every count and index checked before anything is
// handed on. Needs no window; the open, the preview and the sketch share it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_codec.h"
#include "common/records.h"

namespace Tessaly {
namespace kzc {

inline constexpr std::string_view Magic = "KZCAD";
inline constexpr float Version = 1.0f;

// Byte sizes of the parts of the layout.
inline constexpr std::size_t HeaderSize = 123;  // magic to the eleven settings
inline constexpr std::size_t LayerSize = 14;
inline constexpr std::size_t EntitySize = records::EntitySize;  // entity record and its geometry
inline constexpr std::size_t TextSize = records::TextSize;

// The eleven settings the file carries, in file order, by settings key.
struct SettingKey {
  const char* section;
  const char* key;
};
inline constexpr std::array<SettingKey, 11> SettingKeys = {{
    {"Font", "FontSize"},
    {"Dimension", "FontSize"},
    {"Dimension", "ArrowSize"},
    {"Dimension", "Addline"},
    {"Dimension", "Digit"},
    {"Dialog", "ArrowType"},
    {"Dialog", "ArrowSize"},
    {"Scale", "SnapX"},
    {"Scale", "SnapY"},
    {"Scale", "GridX"},
    {"Scale", "GridY"},
}};

// Everything one drawing file holds, field for field.
struct DrawingFile {
  i16 PaperIndex = 0;   // 0-based position in the paper-size list
  i16 ScaleIndex = 0;   // 0-based position in the scale list
  i16 WindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  ViewRect PaperOutline;  // view slot 1
  ViewRect Extents;       // slot 2: min x, min y, max x, max y
  ViewRect View;          // slot 5: left, bottom, right, top
  ViewRect Placement;     // slot 6: left, top, width, height in twips
  std::array<float, 11> Settings{};
  std::vector<LayerRecord> Layers;
  i16 CurrentLayer = 0;  // 0-based position in the layer list
  std::vector<EntityRecord> Entities;
  std::vector<EntityGeometry> Geometry;  // parallel to Entities
  std::vector<TextRecord> Texts;
};

// What a file may hold to be taken: the store's sizes and the lengths of
// the paper-size and scale lists.
struct Limits {
  int maxLayers = 300;
  int maxEntities = 21000;
  int maxTexts = 2100;
  int paperCount = 8;
  int scaleCount = 11;
};

enum class Error {
  None,
  BadMagic,
  BadVersion,
  Truncated,         // the file ends before its counts are satisfied
  CountOutOfRange,   // a count below 0 or beyond the store
  ValueOutOfRange,   // a list position, layer, colour, kind, line type or width
};

struct ParseResult {
  std::optional<DrawingFile> file;
  Error error = Error::None;
  std::size_t offset = 0;  // where the refused field begins
  explicit operator bool() const { return file.has_value(); }
};

// Where a checked file's records are: their counts and the offsets they begin at.
struct Layout {
  int layers = 0, entities = 0, texts = 0;
  std::size_t layerAt = 0, entityAt = 0, textAt = 0;
};

// Checks a whole file without reading its records: the header, every count
// against the limits and the file's length, every field with a range. Sets
// `header`'s values (not its record lists) and `layout`; on failure neither
// may be used.
Error Check(std::string_view bytes, const Limits& limits, DrawingFile& header, Layout& layout,
            std::size_t* offset = nullptr);

// True when every coordinate and size of a checked file's entities and texts
// is a finite number: what goes into the store. (The preview and the sketch
// read what they can draw and need not refuse the rest.)
bool RecordNumbersFinite(std::string_view bytes, const Layout& layout);

// Slots for a checked file's records, each array at least the layout's count long.
struct RecordTargets {
  LayerRecord* layers = nullptr;
  EntityRecord* entities = nullptr;
  EntityGeometry* geometry = nullptr;
  TextRecord* texts = nullptr;
  // Entity and text layer names kept up to their first blank, as the store keeps them.
  bool cutLayerNames = false;
};
// Reads the records of a file Check has taken; it cannot fail.
void ReadRecords(std::string_view bytes, const Layout& layout, const RecordTargets& to);

// Reads a whole file. Bytes after the last text record are not read.
ParseResult Parse(std::string_view bytes, const Limits& limits = {});
// The same into an existing structure, reusing its buffers; on failure
// `out` holds a partial read and must not be used.
Error ParseInto(std::string_view bytes, const Limits& limits, DrawingFile& out, std::size_t* offset = nullptr);

// The file's bytes: 131 + 14 L + 48 N + 199 T of them.
std::string Serialize(const DrawingFile& file);
std::size_t SerializedSize(std::size_t layers, std::size_t entities, std::size_t texts);

}  // namespace kzc
}  // namespace Tessaly
