// The sketch of an as-built sheet recorded through the metafile control:
// the open drawing as the drawing window shows it, or a drawing file. The
// recording comes back as its metafile bytes; the clipboard is not used.
#pragma once

#include <string>

namespace Tessaly {
namespace Dekigata {

// The drawing window's view of the open drawing: entities of shown layers
// with doubled line widths, then the texts. Empty when the metafile host
// could not be loaded (the user has been told) or the recording failed.
std::string RecordCurrentDrawing();

// The drawing file's stored view, every entity and the texts, in the
// file's dimension style; the open drawing's style is the same afterwards.
// Empty for an empty path and for a file that ends early; a missing file
// or one that is no drawing of version 1.0 is refused with the message
// "このデータは読み込むことができません。".
std::string RecordDrawingFile(const std::string& path);

}  // namespace Dekigata
}  // namespace Tessaly
