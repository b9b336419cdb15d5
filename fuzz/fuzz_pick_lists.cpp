// Kaltrin's pick lists: a name list, a material list and the unit list,
// each read from the same bytes.
#include "fuzz_support.h"
#include "kaltrin/store/pick_lists.h"

namespace Kaltrin {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"List/Name1.lst", "List/Name20.lst", "List/Unit.lst", "List/鉄筋.lst"})
    fuzz::WriteFile(name, bytes);
  Kaltrin::LoadNameLists();
  Kaltrin::LoadMaterialList("鉄筋");
  Kaltrin::LoadUnitList();
  return 0;
}
}  // namespace Kaltrin
