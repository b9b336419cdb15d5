// The Draw and Modify menus, their toolbars and the canvas pop-up menu.
#pragma once

class frmMain;

// Starts drawing command 1 .. 11 (the text command is 10, the leader 11).
void StartDrawCommand(int drawCmd);
// Starts editing command 1 .. 8.
void StartEditCommand(int editCmd);
void ConnectCommandMenus(frmMain* m);
