// The editor's reading of a handed-back quantity sheet: the template's
// header and merge, the list table and the structure figure, each over an
// exchange file holding the bytes.
#include "fuzz_support.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/quantity_sheet_import.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string sheet = fuzz::WriteFile("Templates/Sheet.kzc", bytes);
  const std::string figure = fuzz::WriteFile("Temp/構造物図形.kzc", bytes);
  fuzz::WriteFile("Temp/一覧表.txt", bytes);
  Cad::ResetStore();
  Cad::Bands.RubberBand = {};
  if (Cad::ReadSheetTemplateHeader(sheet, 0.5f)) {
    Cad::Bands.RubberBand.X1 = 100, Cad::Bands.RubberBand.Y1 = 50;
    Cad::MergeSheetTemplate(sheet, 0.5f, 0.5f);
  }
  Cad::ImportQuantityList(0.5f, 0.5f);
  Cad::InsertStructureFigure(figure, 0.5f);
  return 0;
}
}  // namespace Tessaly
