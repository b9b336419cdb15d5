// The DXF export of the whole drawing: HEADER, the LAYER table, an empty
// BLOCKS section and every entity and text, the entities drawn through the
// output primitives on the DXF target so that they carry the canvas's geometry.
#pragma once

#include <string>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

inline constexpr const char* DxfSaveTitle = "DXFファイルを保存";
inline constexpr const char* DxfPathNotFoundMessage = "パスが見つかりません。  ";
// The $ACADVER of the export: the groups written are those of this version.
inline constexpr const char* DxfExportVersion = "AC1009";

// Writes the drawing to the path (a temporary file renamed over it, so a
// failed export leaves the old file as it was). False after a message when
// the path's folder or the Temp folder under AppPath (the polyline work file)
// is missing, or when the file could not be written. The store is not changed.
bool SaveDxf(const std::string& path);

// The sections, appended to CNV::DxfOutput. WriteEntities ends with the
// end-of-file marker; it answers false when a rectangle or polyline could
// not pass through the work file.
void WriteHeader();
void WriteTables();
void WriteBlocks();
bool WriteEntities();

// The size percent of exported texts: Font/FontOut, 100 outside 50 to 200.
float TextSizePercent();

}  // namespace CNV
}  // namespace Tessaly
