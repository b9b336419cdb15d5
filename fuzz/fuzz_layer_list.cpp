// The layer list of the program folder (Templates\Layer.txt), read into the
// main window's layer list as the editor starts.
#include "fuzz_support.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::StartEditor();
  fuzz::WriteFile("Templates/Layer.txt", {reinterpret_cast<const char*>(data), size});
  MainForm->LoadLayerList();
  return 0;
}
}  // namespace Tessaly
