// The View menu's zoom window, centre, pan and layer items, the settings
// menu's dialogs, the options dialog, the Tool menu's tools, the Help menu's
// contents and tutorial launcher, with their top-toolbar buttons; the numeric input hook.
#pragma once

namespace Tessaly {
class frmMain;

void mnuViewZoom_Click();
void mnuViewCenter_Click();
void mnuViewMove_Click();
void mnuViewLyrOn_Click();
void mnuViewLyrOff_Click();
void mnuViewLyrOff1_Click();
void mnuViewLyrOff2_Click();
void mnuViewOptions_Click();
void mnuToolsFontStyle_Click();
void mnuToolsDimStyle_Click();
void mnuToolsArrow_Click();
void mnuToolsGrid_Click();
void mnuToolHelon_Click();
void mnuToolDekigata_Click();
void mnuHelpContents_Click();
void mnuHelpVazaraance_Click();

// Wires the items, the pop-up items 画面移動 and 画面拡大, the top toolbar's
// buttons of the same keys (other keys go on to the handler set before) and
// the canvas's numeric input. A second call changes nothing.
void ConnectMenuCommands(frmMain* m);
}  // namespace Tessaly
