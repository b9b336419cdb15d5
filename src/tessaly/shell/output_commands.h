// The commands that send the drawing out: 出力 (metafile or bitmap file),
// the Edit menu's copy and the File menu's print, with their toolbar buttons.
#pragma once

namespace Tessaly {
class frmMain;

void mnuFileSaveOut_Click();
void mnuEditCopy_Click();
void mnuFilePrint_Click();

// Wires the items and the tbToolBar buttons "印刷" and "ｺﾋﾟｰ"; a key that is
// not one of them goes on to the toolbar's handler set before. A second call
// changes nothing.
void ConnectOutputCommands(frmMain* m);
}  // namespace Tessaly
