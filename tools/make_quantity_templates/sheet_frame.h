// The two templates of the quantity sheet: the sheet frame drawing that the
// editor places a handed-back sheet in, and the workbook template of the
// sheet's Excel output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace make_quantity_templates {

// Templates\数量計算書.kzc: the frame, its column lines and headings in sheet
// units, on the layers of Layer.txt (UTF-8 names, one a line).
std::optional<std::string> SheetFrameDrawing(const std::vector<std::string>& layerNames, std::string* error);

// Templates\数量計算書.xltx written to path: headings, column widths and the
// first shape, a framed placeholder where the figure picture goes.
bool SheetWorkbookTemplate(const std::string& path, std::string* error);

}  // namespace make_quantity_templates
