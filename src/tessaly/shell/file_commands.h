// The File menu's commands on the one open drawing.
#pragma once

#include <QString>

namespace Tessaly {
// False when the open drawing would not close.
bool FileNew();
void FileOpen();
void FileClose();
void FileSave();
void FileSaveAs();
// Opens a drawing file into a new drawing window; false when it was refused.
bool OpenDrawingFile(const QString& path);
// The writes behind Save and the close question; false when nothing was written.
bool SaveDrawingTo(const QString& path);
bool SaveDrawingAsDialog();
// Wires the File menu and its toolbar buttons.
void ConnectFileCommands(class frmMain* m);
}  // namespace Tessaly
