// The structure file of one quantity sheet: the sheet section (name rows,
// lengths, number boxes) and the figure header at its fixed place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltrin {
// 1-based byte position of the figure header; it shares its first byte
// with the last byte of box 30.
constexpr std::size_t FigureSectionPos = 11750;
constexpr std::size_t NameRecordSize = 384, LengthRecordSize = 74, NumberBoxRecordSize = 156;
constexpr std::size_t FigureHeaderSize = 36;
constexpr int NameRowCount = 18, LengthCount = 2, NumberBoxCount = 30;

struct NameRecord {
  std::int16_t Shown = 1;
  std::string Name, Material;
  std::int16_t IsNumeric = 0;
  double Number = 0;
  std::string Formula, Unit, DisplayFormula;
  double Quantity = 0;
};

struct LengthRecord {
  std::int16_t Shown = 1;
  std::string Name;
  double Value = 0;
  std::string Unit;
};

struct NumberBoxRecord {
  std::int16_t Used = 0;
  float Left = 0, Top = 0;
  std::int16_t FormulaType = 0;
  std::string Formula;
  double Value = 0, Result = 0;
};

struct FigureHeader {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  float Count = 0;
};

struct StructureSheet {
  std::vector<NameRecord> Names;      // 18 rows
  std::vector<LengthRecord> Lengths;  // L1, L2
  std::vector<NumberBoxRecord> Boxes; // a1 .. a30
  FigureHeader Head;
};

// A text field: the text, "null", blanks to the width; cut at the width,
// never inside a double-byte character.
std::string MarkedField(std::string_view utf8, std::size_t width);
// The text before the marker, or the whole field with its blanks.
std::string FieldText(std::string_view bytes);

// The sheet a new file holds: empty rows and the boxes on their palette places.
StructureSheet EmptySheet();
// Writes a new structure file: the empty sheet and 36 zero bytes of header.
bool CreateStructureFile(std::string_view path);

// Reads the sheet and the figure header. A missing file, counts other than
// 18, 2 and 30 or a file too short for its sections give nullopt; nothing
// is created. Box 30's Result, whose top byte the header overwrites, is
// taken from its Value, which the evaluation keeps equal to it.
std::optional<StructureSheet> ReadStructureFile(std::string_view path);
std::optional<StructureSheet> ParseStructureFile(std::string_view bytes);

// Rewrites the sheet section (bytes 5 to 11750) of a structure file through
// a new file beside it; the figure header keeps its first byte.
bool WriteStructureData(std::string_view path, const StructureSheet& sheet);
// Puts the sheet section into the bytes of a structure file, the figure
// header kept whole; false for a sheet without 18 rows, 2 lengths, 30 boxes.
bool PutSheetSection(std::string& file, const StructureSheet& sheet);

// Encodes or decodes the 36-byte figure header.
std::string EncodeFigureHeader(const FigureHeader& head);
FigureHeader DecodeFigureHeader(std::string_view bytes);

// Writes bytes at a 0-based offset of an existing file without shortening
// it, through a new file beside it renamed over the old one.
bool WriteInPlace(std::string_view path, std::size_t offset, std::string_view bytes);

// The message a structure file that cannot be read is refused with.
inline constexpr const char* UnreadableDataText = "このデータは読み込むことができません。";
}  // namespace Kaltrin
