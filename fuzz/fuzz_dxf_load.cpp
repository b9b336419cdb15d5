// The second pass of the DXF import over an intermediate file of any bytes.
#include "fuzz_support.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/layer_table.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string scan = fuzz::WriteFile("Temp/Dxf.dat", {reinterpret_cast<const char*>(data), size});
  Cad::ResetStore();
  Cad::DrawingLayers.Reset({"0"});
  CNV::LoadDxfData(scan);
  return 0;
}
}  // namespace Tessaly
