// The canvas's ways into the text bar: a new text (modal) and the change of
// the text marked "1" (modeless, waited for through ActiveToolName).
#pragma once

#include "common/hook.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
// Shows the bar modally for a new text; the canvas then places element 0
// of Cad::Texts unless its text is blank. Set by ConnectDialogs.
extern hooks::Hook<void()> ShowNewTextBar;
}  // namespace Cad

// Loads and shows the bar modeless for the text marked "1", with
// ActiveToolName "frmFont", and returns at once; the bar's unload empties
// ActiveToolName. With no text marked nothing opens and ActiveToolName
// stays empty.
void ShowTextBarForChange();
// Closes a text bar that is still open when its wait ends another way: as
// the close box does, nothing is changed and everything is given back.
void CloseTextBarForChange();
}  // namespace Tessaly
