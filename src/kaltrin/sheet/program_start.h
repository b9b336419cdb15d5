// Kaltrin's start-up as the program runs it: the hooks by which the shell
// reaches the sheet window installed first, then the shell's own start.
#pragma once

namespace Kaltrin {
// False when the program is to end at once (as Module1::Main).
bool StartProgram();
}  // namespace Kaltrin
