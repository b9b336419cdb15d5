// The drawing as an enhanced metafile recorded through the metafile control:
// the canvas's view to a file or the clipboard, and the texts and dimension
// values of the whole paper that a print-out lays over its page.
#pragma once

#include <QString>

#include <string>
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {

// Records the current view of the canvas and saves it to the path (mode
// "FILE") or puts it on the clipboard ("ClipBoard"); any other mode records
// a picture that goes nowhere. False when nothing was saved or copied: a
// failure has been told to the user.
bool ExportMetafile(const std::string& mode, const QString& path);

// Records the texts and dimension values of the whole paper and saves them
// to the path; false (the user told why) when no file was written.
bool ExportTextMetafile(const QString& path);

}  // namespace Cad
}  // namespace Tessaly
