// The property bar of the main window: paper size and scale, the current
// layer with its show button, colour, line type and width, and the grid,
// snap and ortho buttons. Each handler gives the focus back to the canvas.
#pragma once

namespace Tessaly {
class frmMain;

// Connects the bar's controls to the handlers below (once).
void ConnectPropertyBar(frmMain* m);

void cmbPaperSize_Click();
void cmbScale_Click();
void cmbPaperSize_GotFocus();
void cmbScale_GotFocus();
void cmbLayer_Click();
void cmdLyrShow_Click();
void cmdLyrShow_MouseUp();
void ImgCmbColor_Click();
void ImgCmbLtype_Click();
void ImgCmbLwith_Click();
void cmdGrid_Click();
void cmdSnap_Click();
void cmdCross_Click();
}  // namespace Tessaly
