// The as-built tool's list files: the design-value editor's three lists and
// a title block list, each read from the same bytes.
#include "fuzz_support.h"
#include "tessaly/asbuilt/list_files.h"

namespace Tessaly {
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const std::string& name : {std::string(Dekigata::SymbolListFile), std::string(Dekigata::SpecNameListFile),
                                  std::string(Dekigata::UnitListFile), Dekigata::TitleLabelListFile(1),
                                  Dekigata::TitleValueListFile(2)})
    fuzz::WriteFile(name, bytes);
  Dekigata::LoadNameLists();
  Dekigata::ReadListFile(Dekigata::TitleLabelListFile(1));
  Dekigata::ReadListFile(Dekigata::TitleValueListFile(2));
  return 0;
}
}  // namespace Tessaly
