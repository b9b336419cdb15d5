// The editor's side of the quantity program: starting Kaltrin with the open
// drawing handed over as DXF, and the automatic link of lblDDE to its item.
#pragma once

class frmMain;
class QString;

void mnuToolKozou_Click();
// The label's change: every value but the empty one empties the label.
void lblDDE_Change(const QString& text);
// Drops the link (a closing main window, tests).
void CloseQuantityLink();
// Wires the menu item and its toolbar button.
void ConnectQuantityLink(frmMain* m);
