/*
 * Loads and saves the lists offered for picking, each a plain text file under the program folder.
 * Loading also works out the item each list opens on; saving writes the lists as they stand,
 * without sorting them again.
 */
#include "tessaly/asbuilt/list_files.h"

#include <algorithm>
#include <cctype>

#include "common/app_path.h"
#include "platform/settings.h"
#include "tessaly/asbuilt/line_text.h"
#include "tessaly/engine/whole_number.h"

namespace Tessaly {
namespace Dekigata {

std::string TitleLabelListFile(int n) { return "Temp\\Dekigata\\Title" + std::to_string(n) + ".txt"; }
std::string TitleValueListFile(int n) { return "Temp\\Dekigata\\Tname" + std::to_string(n) + ".txt"; }

std::vector<std::string> ReadListFile(const std::string& relative) {
  const auto bytes = ReadAppFile(AppPath + relative);
  if (!bytes) return {};
  return SplitLines(*bytes);
}

bool WriteListFile(const std::string& relative, const std::vector<std::string>& items) {
  return WriteFileReplacing(AppPath + relative, JoinLines(items));
}

void SortSymbols(std::vector<std::string>& symbols) {
  auto lower = [](const std::string& s) {
    std::string out = s;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which the bytes of Japanese UTF-8 text can be as plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  // Stable, so "a" and "A" compare equal and keep their file order.
  std::stable_sort(symbols.begin(), symbols.end(),
                   [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
}

NameLists LoadNameLists() {
  NameLists lists;
  lists.Symbols = ReadListFile(SymbolListFile);
  SortSymbols(lists.Symbols);
  lists.SpecNames = ReadListFile(SpecNameListFile);
  lists.Units = ReadListFile(UnitListFile);
  if (!lists.Symbols.empty()) lists.SymbolIndex = 0;
  if (!lists.SpecNames.empty()) lists.SpecNameIndex = 0;
  const int k = Cad::ToInt16(platform::GetSettingNumber("Dekigata", "lstUnit"));
  // A stored index past the end, such as 7 for a list of 5 units, leaves UnitIndex at -1.
  if (k >= 0 && static_cast<std::size_t>(k) < lists.Units.size()) lists.UnitIndex = k;
  return lists;
}

bool SaveNameLists(const NameLists& lists) {
  bool all = true;
  for (const auto& [file, items] : {std::pair{SymbolListFile, &lists.Symbols}, std::pair{SpecNameListFile, &lists.SpecNames},
                                    std::pair{UnitListFile, &lists.Units}}) {
    // A failure does not stop the loop: the remaining lists are still written, and each failed
    // file gets its own box.
    if (WriteListFile(file, *items)) continue;
    all = false;
    TellNotSaved(AppPath + file);
  }
  return all;
}

}  // namespace Dekigata
}  // namespace Tessaly
