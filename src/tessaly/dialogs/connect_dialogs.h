// Wires the editor dialogs into the main window and the canvas.
#pragma once

class QWidget;

namespace Tessaly {
// Installs the canvas's text-bar hook; called once from the main window's
// constructor (a second call changes nothing).
void ConnectDialogs(QWidget* m);
}  // namespace Tessaly
