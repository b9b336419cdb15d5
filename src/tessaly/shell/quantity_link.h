// The editor's side of the quantity program: starting Kaltrin with the open
// drawing handed over as DXF, the automatic link of lblDDE to its item and
// the placement of the sheet it hands back.
#pragma once

namespace Tessaly {
class frmMain;
}  // namespace Tessaly
class QString;

namespace Tessaly {
void mnuToolKozou_Click();
// The label's change: "DDE Link" places the sheet Kaltrin handed back;
// afterwards, and for every other value but the empty one, the label is emptied.
void lblDDE_Change(const QString& text);
// Drops the link (a closing main window, tests).
void CloseQuantityLink();
// Wires the menu item and its toolbar button.
void ConnectQuantityLink(frmMain* m);
}  // namespace Tessaly
