// The development tool's list file, read into the figure grids, written
// back and turned into the figure tables.
#include "fuzz_support.h"
#include "tessaly/development/list_file.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  Helon::FigureGrids grids;
  grids.SetUp(12);
  Helon::DecodeFigureList({reinterpret_cast<const char*>(data), size}, grids);
  Helon::EncodeFigureList(grids);
  Helon::FillTables(grids, true, false);
  Helon::FillTables(grids, false, true);
  return 0;
}
}  // namespace Tessaly
