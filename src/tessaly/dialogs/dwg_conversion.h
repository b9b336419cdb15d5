// The open dialog's DWG file type: the outside converter Dwgtokzc.exe turns
// the chosen DWG file into an SVG file, which is imported into a new drawing.
#pragma once

#include <QString>

#include "common/hook.h"

namespace Tessaly {
inline constexpr const char* DwgConverterMissingMessage =
    "DWGファイルを変換するプログラム（Dwgtokzc.exe）がインストールされていません。";

// Where the conversion shows the drawing it imported, maximised under the
// caption; set by the file commands.
extern hooks::Hook<void(const QString& caption)> ShowConvertedDrawing;

// The converter of the program folder; empty when it is not installed.
QString DwgConverter();
// Says that the converter is not installed (titled "開く").
void TellDwgConverterMissing();

// Runs the converter on the DWG file and waits for it, imports the SVG file
// it names in Dwg/SvgFileName into the emptied store and shows it; then
// deletes that file when it lies in the program folder's Temp folder and
// clears both Dwg keys. True when a drawing was imported; false at once
// when the converter is not installed.
bool ConvertDwg(const QString& dwgPath);
}  // namespace Tessaly
