// What the DXF import tells the user: a file it refuses, block references it
// leaves out, and the box both passes show them in.
#pragma once
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

// A binary DXF, or a read error of either pass.
inline constexpr const char* DxfUnreadableMessage = "このデータは読み込むことができません。";
// Block references that loop, nest too deep or would take too long were
// left out; the rest of the file is read.
inline constexpr const char* DxfBlocksSkippedMessage =
    "ブロックの参照が循環しているか深すぎるため、その参照を読み込みませんでした。";

// The warning box of the import, titled with the edition's name.
void ShowDxfImportMessage(const char* text);

}  // namespace CNV
}  // namespace Tessaly
