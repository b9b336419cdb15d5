// Figure texts written back behind the figure's entities.
#include "kaltrin/store/figure_texts.h"

#include "common/path_util.h"

namespace Kaltrin {

bool WriteFigureTexts(std::string_view path, const std::vector<FigureText>& texts) {
  const auto figure = ReadFigure(path);
  if (!figure) return false;
  std::size_t offset = FigureRecordsPos - 1, kept = 0;
  for (const auto& rec : figure->Records) {
    if (rec.Mode == FigureMode::Text) break;
    offset += EncodeFigureRecord(rec).size();
    ++kept;
  }
  std::string bytes;
  for (const auto& t : texts) {
    FigureRecord rec;
    rec.Mode = FigureMode::Text;
    rec.Layer = "1";
    rec.Text = t;
    bytes += EncodeFigureRecord(rec);
  }
  FigureHeader head = figure->Head;
  head.Count = static_cast<float>(kept + texts.size());
  return WriteInPlace(path, offset, bytes) && WriteInPlace(path, FigureSectionPos - 1, EncodeFigureHeader(head));
}

}  // namespace Kaltrin
