// Figure texts written back behind the figure's entities.
#include "kaltrin/store/figure_texts.h"

#include "kaltrin/store/structure_save.h"

namespace Kaltrin {
bool WriteFigureTexts(std::string_view path, const std::vector<FigureText>& texts) {
  return SaveStructureFile(path, nullptr, &texts);
}
}  // namespace Kaltrin
