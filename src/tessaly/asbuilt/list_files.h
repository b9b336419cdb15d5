// The list files of the as-built tool: symbols, spec names, units and the
// title block's label and value lists, one whole item a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace Dekigata
