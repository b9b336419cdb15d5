// Globals through which every part of the editor reaches the main window.
#pragma once

#include <QString>

namespace Tessaly {
class frmMain;

// The one main window.
extern frmMain* MainForm;
// The help file chosen by edition at start-up (empty when none).
extern QString HelpFile;
}  // namespace Tessaly
