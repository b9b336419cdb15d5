// The whole save of a structure file.
#include "kaltrin/store/structure_save.h"

#include "common/path_util.h"

namespace Kaltrin {
namespace {

// Patches a copy of the file in memory and writes it once at the end, so that a failed check
// returns before anything is written. The sheet goes in first, and the figure is then parsed from
// the patched bytes, which need their header back by that time.
void Put(std::string& file, std::size_t offset, std::string_view bytes) {
  if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size(), '\0');
  file.replace(offset, bytes.size(), bytes);
}

}  // namespace

bool SaveStructureFile(std::string_view path, const StructureSheet* sheet, const std::vector<FigureText>* texts) {
  const auto old = pathutil::ReadWholeFile(path);
  if (!old || !ParseStructureFile(*old)) return false;
  std::string file = *old;
  const std::size_t headAt = FigureSectionPos - 1;
  if (sheet) {
    const std::string head = file.substr(headAt, FigureHeaderSize);
    if (!PutSheetSection(file, *sheet)) return false;
    Put(file, headAt, head);
  }
  if (texts) {
    const auto figure = ParseFigure(file);
    if (!figure) return false;
    // New texts overwrite from the first text record on, and bytes past them stay. With 5 records
    // before that point and 3 texts, Count becomes 8.
    std::size_t offset = FigureRecordsPos - 1, kept = 0;
    for (const auto& rec : figure->Records) {
      if (rec.Mode == FigureMode::Text) break;
      offset += EncodeFigureRecord(rec).size();
      ++kept;
    }
    std::string records;
    for (const auto& t : *texts) {
      FigureRecord rec;
      rec.Mode = FigureMode::Text;
      rec.Layer = "1";
      rec.Text = t;
      records += EncodeFigureRecord(rec);
    }
    FigureHeader head = figure->Head;
    head.Count = static_cast<float>(kept + texts->size());
    Put(file, offset, records);
    Put(file, headAt, EncodeFigureHeader(head));
  }
  return pathutil::WriteFileAtomic(path, file);
}
}  // namespace Kaltrin
