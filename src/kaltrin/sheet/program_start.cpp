/*
 * Start-up installs the sheet window, then returns the result of Module1::Main.
 */
#include "kaltrin/sheet/program_start.h"

#include "kaltrin/shell/kaltrin_start.h"
#include "kaltrin/sheet/frm_calculate.h"

namespace Kaltrin {
bool StartProgram() {
  InstallSheetWindow();
  return Module1::Main();
}
}  // namespace Kaltrin
