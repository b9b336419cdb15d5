// The main window's Save As: a copy of the open structure file into one of
// the kind folders, then the sheet writes itself into the copy.
#pragma once

class QString;

namespace Kaltrin {
void mnuFileSaveAs_Click();

// The kind index whose folder under the drawing folder holds the path
// (the last of the six that matches); -1 for none.
int KindOfPath(const QString& path, const QString& drawingPath);
}  // namespace Kaltrin
