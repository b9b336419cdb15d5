// Kaltrin's start-up: the gate the editor opens in the settings, one
// running copy, the main window and the first selection.
#pragma once
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace Module1 {

// False when the program is to end at once (not started by the editor, or
// handed over to the running copy); true when it goes on running.
bool Main();

}  // namespace Module1
}  // namespace Kaltrin
