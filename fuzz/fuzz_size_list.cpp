// The text-size list of the text bar, read from its file.
#include "fuzz_support.h"
#include "tessaly/dialogs/font_size_file.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteFile("Temp/FontSize.tmp", {reinterpret_cast<const char*>(data), size});
  ReadFontSizeFile(path);
  return 0;
}
}  // namespace Tessaly
