// The texts of a structure figure: rewritten in place after the figure's
// other records, with the header's count following them.
#pragma once

#include <string_view>
#include <vector>

#include "kaltrin/store/figure_records.h"

namespace Kaltrin {
// Replaces every text record (and whatever followed the first one) by the
// given texts, written behind the last other record; the header keeps its
// extent and counts the records kept plus the texts. The file is not
// shortened. False, and nothing written, when the figure cannot be read.
bool WriteFigureTexts(std::string_view path, const std::vector<FigureText>& texts);
}  // namespace Kaltrin
