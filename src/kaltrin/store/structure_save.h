// Saving a structure file whole: the sheet section and the figure texts
// put into the file's bytes, written to a new file beside it and renamed
// over the old one, so a failure at any moment leaves one or the other.
#pragma once

#include <string_view>
#include <vector>

#include "kaltrin/store/figure_records.h"

namespace Kaltrin {
// Writes the sheet section when sheet is given and the figure texts when
// texts is given (as WriteFigureTexts places them), in one rename. The
// figure header stays whole: box 30's record ends on its first byte, and
// the reader takes that box's Result from its Value. The layout is that of
// a rewrite in place: nothing is shortened. False, and the file as it was,
// when it is missing, is no structure file, its figure cannot be read (for
// texts) or the new file cannot be written.
bool SaveStructureFile(std::string_view path, const StructureSheet* sheet, const std::vector<FigureText>* texts);
}  // namespace Kaltrin
