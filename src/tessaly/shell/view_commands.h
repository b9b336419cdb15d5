// The View menu's zoom, fit, previous-view and redraw items and their
// buttons on the top toolbar.
#pragma once

namespace Tessaly {
class frmMain;

void mnuViewExpand_Click();
void mnuViewReduction_Click();
void mnuViewZumenDraw_Click();
void mnuViewZukeiDraw_Click();
void mnuViewBefore_Click();
void mnuViewRetryDraw_Click();

// Wires the items and the top toolbar's buttons of the same keys; a key that
// is not one of them goes on to the toolbar's handler set before. A second
// call changes nothing.
void ConnectViewCommands(frmMain* m);
}  // namespace Tessaly
