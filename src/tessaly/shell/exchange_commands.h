// The File menu's exchange commands: DXF open and save, the SVG open that
// no menu shows, and send object.
#pragma once

#include <functional>

class frmMain;

void FileOpenDxf();
void FileOpenSvg();
void FileSaveDxf();
void FileSendObject();
void ConnectExchangeCommands(frmMain* m);
// Opens the options dialog; set by the dialogs.
extern std::function<void()> ShowOptionsDialog;
