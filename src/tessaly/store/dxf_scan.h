// The first pass of the DXF import: the DXF text read section by section,
// dimensions and block insertions expanded through their block definitions,
// and every entity the editor understands written to the intermediate file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/dxf_values.h"
#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

// The whole first pass: true when the DXF file exists, was read to its end
// without a read error and the intermediate file was written. On false no
// intermediate file is left; a file that exists and is refused (a binary
// DXF, a read error) has been reported to the user. Block references left
// out are reported once. The pass ends, as after a complete read, at the
// first record that the second pass would meet with the store (as it holds
// now) already full: what follows could never be loaded.
bool ScanDxf(std::string_view dxfPath, std::string_view scanPath);

// Records written by the last pass (its extent is in CNV::XMin .. YMax).
extern std::int32_t ScanRecordCount;

// Blocks nest through DIMENSION and INSERT at most this deep; a deeper
// reference, or one back to a block being expanded, is left out.
constexpr int MaxBlockNesting = 16;

// The pairs that block expansions may read in one pass; references met
// after that are left out, so that blocks which refer to each other many
// times over, even empty ones, end soon.
extern std::int64_t ScanBlockWorkLimit;  // 2000000

// The pass ends, as after a complete read, once it has written this many
// records: far more than the store can take (the second pass stops at its
// capacity long before), while blocks that insert each other many times over
// cannot run away.
extern std::int32_t ScanRecordLimit;  // 100000

// The text of an MTEXT value without its leading format codes.
std::string StripMTextFormat(std::string_view value);

}  // namespace CNV

namespace Cad {

// Turns (x, y) about (cx, cy) counter-clockwise by the angle in degrees.
void RotatePoint(double cx, double cy, double& x, double& y, double degrees);

}  // namespace Cad
}  // namespace Tessaly
