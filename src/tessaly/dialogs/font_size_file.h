// The text bar's size list file temp\FontSize.tmp: a count line, then one
// size text per line in the list's order (CP932, CR LF).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tessaly {
// Where the list lives under the program folder.
std::string FontSizeFilePath();
// The listed sizes; nullopt when the file is missing. A count beyond the
// lines the file holds takes the lines there are.
std::optional<std::vector<std::string>> ReadFontSizeFile(const std::string& path);
// Written whole through a temporary file; false when that failed.
bool WriteFontSizeFile(const std::string& path, const std::vector<std::string>& sizes);
}  // namespace Tessaly
