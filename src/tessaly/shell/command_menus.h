// The Draw and Modify menus, their toolbars and the canvas pop-up menu.
#pragma once

#include "tessaly/store/command_codes.h"

namespace Tessaly {
class frmMain;

// Starts a drawing command of the Draw menu (line .. leader, and text).
void StartDrawCommand(Cad::DrawCommand drawCmd);
// Starts an editing command of the Modify menu (delete .. property change).
void StartEditCommand(Cad::EditCommand editCmd);
void ConnectCommandMenus(frmMain* m);
}  // namespace Tessaly
