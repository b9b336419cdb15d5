// The structure file's sheet section and figure header, read whole and
// checked before use, rewritten in place.
#include "kaltrin/store/structure_file.h"

#include "common/binary_io.h"
#include "common/cad_shared.h"
#include "common/cp932.h"
#include "common/path_util.h"

namespace Kaltrin {
namespace {

constexpr std::size_t NameSectionPos = 5;  // 1-based: the name count
// The 1-based position of the section's last byte, hence the -1. Each count takes 2 bytes ahead of
// its records.
constexpr std::size_t SheetSectionEnd = NameSectionPos + 2 + NameRowCount * NameRecordSize + 2 +
                                        LengthCount * LengthRecordSize + 2 + NumberBoxCount * NumberBoxRecordSize - 1;
// The last byte of the last box and the first byte of the figure header are the same byte of the
// file. Reading and rewriting below both allow for this overlap.
static_assert(SheetSectionEnd == FigureSectionPos);

// Field order and widths must match the reads in ParseStructureFile: 2+44+44+2+8+128+20+128+8 =
// 384 bytes. A changed width would shift every section after it.
void WriteName(binio::Writer& w, const NameRecord& r) {
  w.I16(r.Shown);
  w.Bytes(MarkedField(r.Name, 44));
  w.Bytes(MarkedField(r.Material, 44));
  w.I16(r.IsNumeric);
  w.F64(r.Number);
  w.Bytes(MarkedField(r.Formula, 128));
  w.Bytes(MarkedField(r.Unit, 20));
  w.Bytes(MarkedField(r.DisplayFormula, 128));
  w.F64(r.Quantity);
}

void WriteLength(binio::Writer& w, const LengthRecord& r) {
  w.I16(r.Shown);
  w.Bytes(MarkedField(r.Name, 44));
  w.F64(r.Value);
  w.Bytes(MarkedField(r.Unit, 20));
}

void WriteBox(binio::Writer& w, const NumberBoxRecord& r) {
  w.I16(r.Used);
  w.F32(r.Left);
  w.F32(r.Top);
  w.I16(r.FormulaType);
  w.Bytes(MarkedField(r.Formula, 128));
  w.F64(r.Value);
  w.F64(r.Result);
}

// The counts and records from byte 5 on, as the file holds them.
std::string SheetSection(const StructureSheet& sheet) {
  binio::Writer w;
  w.I16(static_cast<std::int16_t>(sheet.Names.size()));
  for (const auto& r : sheet.Names) WriteName(w, r);
  w.I16(static_cast<std::int16_t>(sheet.Lengths.size()));
  for (const auto& r : sheet.Lengths) WriteLength(w, r);
  w.I16(static_cast<std::int16_t>(sheet.Boxes.size()));
  for (const auto& r : sheet.Boxes) WriteBox(w, r);
  return w.Take();
}

// The figure header has a fixed position, so a section with any other number of records would not
// fit in front of it.
bool FullSheet(const StructureSheet& s) {
  return s.Names.size() == NameRowCount && s.Lengths.size() == LengthCount && s.Boxes.size() == NumberBoxCount;
}

}  // namespace

// The marker shows where the text ends, so blanks belonging to the text survive the padding. It
// takes 4 bytes of the width: a 20-byte unit field has room for 16 bytes of text.
std::string MarkedField(std::string_view utf8, std::size_t width) {
  return cp932::FixedField(std::string(utf8) + "null", width);
}

// Cuts at the first marker, before converting to UTF-8; a field without one is converted whole,
// padding included.
std::string FieldText(std::string_view bytes) {
  const std::size_t marker = bytes.find("null");
  return cp932::ToUtf8(marker == std::string_view::npos ? bytes : bytes.substr(0, marker));
}

StructureSheet EmptySheet() {
  StructureSheet s;
  s.Names.resize(NameRowCount);
  s.Lengths.resize(LengthCount);
  s.Boxes.resize(NumberBoxCount);
  // Three columns of ten: box 1 at 8520, 2040; box 11 starts the second column at 9000, 2040; box
  // 30 ends the third at 9480, 4200.
  for (int k = 1; k <= NumberBoxCount; ++k) {
    s.Boxes[k - 1].Left = static_cast<float>(8520 + 480 * ((k - 1) / 10));
    s.Boxes[k - 1].Top = static_cast<float>(2040 + 240 * ((k - 1) % 10));
  }
  return s;
}

bool CreateStructureFile(std::string_view path) {
  binio::Writer w;
  // Fills the four bytes ahead of the name count, which ParseStructureFile skips.
  w.F32(1.0f);
  w.Bytes(SheetSection(EmptySheet()));
  w.Bytes(std::string(FigureHeaderSize, '\0'));
  return pathutil::WriteFileAtomic(path, w.data());
}

std::optional<StructureSheet> ParseStructureFile(std::string_view bytes) {
  // Everything up to the end of the figure header must be there.
  if (bytes.size() < FigureSectionPos - 1 + FigureHeaderSize) return std::nullopt;
  binio::Reader r(bytes);
  r.Skip(NameSectionPos - 1);
  StructureSheet s;
  // The three stored counts double as a check of the layout: one that differs rejects the whole
  // file, as the fixed-width reads after it would be out of step.
  if (r.I16() != NameRowCount) return std::nullopt;
  s.Names.resize(NameRowCount);
  for (auto& n : s.Names) {
    n.Shown = r.I16();
    n.Name = FieldText(r.Bytes(44));
    n.Material = FieldText(r.Bytes(44));
    n.IsNumeric = r.I16();
    n.Number = r.F64();
    n.Formula = FieldText(r.Bytes(128));
    n.Unit = FieldText(r.Bytes(20));
    n.DisplayFormula = FieldText(r.Bytes(128));
    n.Quantity = r.F64();
  }
  if (r.I16() != LengthCount) return std::nullopt;
  s.Lengths.resize(LengthCount);
  for (auto& l : s.Lengths) {
    l.Shown = r.I16();
    l.Name = FieldText(r.Bytes(44));
    l.Value = r.F64();
    l.Unit = FieldText(r.Bytes(20));
  }
  if (r.I16() != NumberBoxCount) return std::nullopt;
  s.Boxes.resize(NumberBoxCount);
  for (auto& b : s.Boxes) {
    b.Used = r.I16();
    b.Left = r.F32();
    b.Top = r.F32();
    b.FormulaType = r.I16();
    b.Formula = FieldText(r.Bytes(128));
    b.Value = r.F64();
    b.Result = r.F64();
  }
  if (!r.ok()) return std::nullopt;
  // The last byte of this Result is the header's first byte, so the number just read may be
  // spoiled. Value lies wholly before the overlap and stands in for it.
  s.Boxes.back().Result = s.Boxes.back().Value;
  s.Head = DecodeFigureHeader(bytes.substr(FigureSectionPos - 1, FigureHeaderSize));
  return s;
}

std::optional<StructureSheet> ReadStructureFile(std::string_view path) {
  auto bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return ParseStructureFile(*bytes);
}

// Leaves the bytes before the name count and from the figure header on as they were; sheet.Head is
// not written. A file too short for the header is first padded with zeros. An incomplete sheet is
// refused before anything is touched.
bool PutSheetSection(std::string& file, const StructureSheet& sheet) {
  if (!FullSheet(sheet)) return false;
  if (file.size() < FigureSectionPos - 1 + FigureHeaderSize) file.resize(FigureSectionPos - 1 + FigureHeaderSize, '\0');
  // The section's last byte lands on the header's first, so that byte is kept and put back;
  // otherwise each save would alter MinX.
  const char headFirst = file[FigureSectionPos - 1];
  file.replace(NameSectionPos - 1, SheetSectionEnd - (NameSectionPos - 1), SheetSection(sheet));
  file[FigureSectionPos - 1] = headFirst;
  return true;
}

bool WriteStructureData(std::string_view path, const StructureSheet& sheet) {
  auto file = pathutil::ReadWholeFile(path);
  // The current content must parse before it is changed, so a missing file or one of another
  // layout is left alone. The parsed sheet itself is not used.
  if (!file || !ParseStructureFile(*file) || !PutSheetSection(*file, sheet)) return false;
  return pathutil::WriteFileAtomic(path, *file);
}

// Four doubles and a float, 36 bytes, in the order DecodeFigureHeader reads them; Count is stored
// as a float.
std::string EncodeFigureHeader(const FigureHeader& head) {
  binio::Writer w;
  w.F64(head.MinX);
  w.F64(head.MinY);
  w.F64(head.MaxX);
  w.F64(head.MaxY);
  w.F32(head.Count);
  return w.Take();
}

// Does not report short input; ParseStructureFile checks the length before calling.
FigureHeader DecodeFigureHeader(std::string_view bytes) {
  binio::Reader r(bytes);
  FigureHeader h;
  h.MinX = r.F64();
  h.MinY = r.F64();
  h.MaxX = r.F64();
  h.MaxY = r.F64();
  h.Count = r.F32();
  return h;
}

// offset counts from 0, unlike the 1-based section positions: position 5 is offset 4. Writing past
// the end lengthens the file, with zeros in any gap, but a file that cannot be read is not
// created. The content is not checked.
bool WriteInPlace(std::string_view path, std::size_t offset, std::string_view bytes) {
  auto file = pathutil::ReadWholeFile(path);
  if (!file) return false;
  if (file->size() < offset + bytes.size()) file->resize(offset + bytes.size(), '\0');
  file->replace(offset, bytes.size(), bytes);
  return pathutil::WriteFileAtomic(path, *file);
}
}  // namespace Kaltrin
