// The DXF import as the open command runs it: the first pass over the
// bytes, then the second into an emptied store.
#include "fuzz_support.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/store/layer_table.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dxf = fuzz::WriteFile("Dxf/In.dxf", {reinterpret_cast<const char*>(data), size});
  const std::string scan = fuzz::ProgramFolder() + "Temp/Dxf.dat";
  Cad::ResetStore();
  Cad::DrawingLayers.Reset({"0"});
  if (CNV::ScanDxf(dxf, scan)) CNV::LoadDxfData(scan);
  return 0;
}
}  // namespace Tessaly
