// Kaltrin's structure file: the sheet section and the figure header.
#include "fuzz_support.h"
#include "kaltrin/store/structure_file.h"

namespace Kaltrin {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Kaltrin::ParseStructureFile({reinterpret_cast<const char*>(data), size});
  return 0;
}
}  // namespace Kaltrin
