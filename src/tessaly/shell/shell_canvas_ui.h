// The editor's windows behind the engine's, the output's and the dialogs'
// seam: the main window and the drawing window while they are open.
#pragma once

namespace Tessaly {
// Installs it; called as the windows are made (a second call changes nothing).
void InstallShellCanvasUi();
}  // namespace Tessaly
