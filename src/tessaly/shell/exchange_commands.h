// The File menu's exchange commands: DXF open and save, the SVG open that
// no menu shows, and send object.
#pragma once

#include "common/hook.h"

namespace Tessaly {
class frmMain;

void FileOpenDxf();
void FileOpenSvg();
void FileSaveDxf();
void FileSendObject();
void ConnectExchangeCommands(frmMain* m);
// Opens the options dialog modally; installed with the menu commands.
extern hooks::Hook<void()> ShowOptionsDialog;
}  // namespace Tessaly
