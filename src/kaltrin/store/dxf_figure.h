// Kaltrin's DXF import: the plane geometry of a DXF drawing becomes the
// figure section of a structure file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dxf_shared.h"
#include "kaltrin/store/figure_records.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace CNV {

// The line style of a DXF line-type name; 0 for a name not in the table.
std::int16_t LineStyleOf(std::string_view name);

// Reads the sections to the end or to "EOF", appending the figure records
// and widening the extent: 0 read through, -1 when a read error (also an
// entity cut off by the end of the input or a value that is no number)
// ended it. Records converted before the error stay in records.
std::int16_t ReadDxfSections(DxfInput& in, std::vector<Kaltrin::FigureRecord>& records);

// Writes the figure of a DXF file into a structure file: creates a missing
// one, asks before an existing figure is replaced. False when the DXF is
// missing, the target exists but is no structure file, the user declined,
// or the reading ended with an error (into an existing file the records
// read before it are written and counted all the same; a missing one is
// not created).
bool ConvertDxfToFigure(const std::string& dxfPath, const std::string& figurePath);

}  // namespace CNV
}  // namespace Kaltrin
