// The list files of the as-built tool: symbols, spec names, units and the
// title block's label and value lists, one whole item a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tessaly {
namespace Dekigata {

inline constexpr const char* SymbolListFile = "temp\\Dsymbol.txt";
inline constexpr const char* SpecNameListFile = "temp\\Specname.txt";
inline constexpr const char* UnitListFile = "temp\\Dekigata\\DekiUnit.txt";

// "Temp\Dekigata\Title<n>.txt" (n = 1-6) and "Temp\Dekigata\Tname<n>.txt" (n = 2-6).
std::string TitleLabelListFile(int n);
std::string TitleValueListFile(int n);

// AppPath + relative: the items, empty for a missing file.
std::vector<std::string> ReadListFile(const std::string& relative);
// Rewrites the whole file; false (and no box) when it could not be written.
bool WriteListFile(const std::string& relative, const std::vector<std::string>& items);

// The design-value editor's three lists with the item each opens on (-1 none).
struct NameLists {
  std::vector<std::string> Symbols;  // kept sorted, as the symbol list is
  std::vector<std::string> SpecNames;
  std::vector<std::string> Units;
  int SymbolIndex = -1, SpecNameIndex = -1, UnitIndex = -1;
};

// Symbols and spec names open on their first item; the units on the item
// that Dekigata/lstUnit names (0 when missing) when the list holds it.
NameLists LoadNameLists();
// Writes the three files; a file that could not be written is told in a
// box and answers false.
bool SaveNameLists(const NameLists& lists);

// The symbol list's order: without regard to ASCII case, ties as they came.
void SortSymbols(std::vector<std::string>& symbols);

}  // namespace Dekigata
}  // namespace Tessaly
