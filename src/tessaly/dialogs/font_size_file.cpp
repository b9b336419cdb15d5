/*
 * Reads and writes a list of size texts under a count line, converting between CP932 on disk and
 * UTF-8 in memory. A file that is absent or unreadable gives nullopt, while an empty one gives an
 * empty list. The sizes stay texts throughout, and only the count is read as a number.
 */
#include "tessaly/dialogs/font_size_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/app_path.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/path_util.h"

namespace Tessaly {
std::string FontSizeFilePath() { return pathutil::Resolve(AppPath + "temp\\FontSize.tmp"); }

std::optional<std::vector<std::string>> ReadFontSizeFile(const std::string& path) {
  if (!pathutil::FileExists(path)) return std::nullopt;
  const std::optional<std::string> bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  std::vector<std::string_view> lines;
  std::string_view rest(*bytes);
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  std::vector<std::string> sizes;
  if (lines.empty()) return sizes;
  const double count = CalSub::LeadingNumber(cp932::ToUtf8(lines[0]));
  const double available = static_cast<double>(lines.size() - 1);
  // The count is checked before the cast, as a NaN or negative value has no valid unsigned form. A
  // count of 5 with three lines below it gives 3, and -1 gives 0.
  const std::size_t n = std::isfinite(count) && count > 0 ? static_cast<std::size_t>(std::min(count, available)) : 0;
  for (std::size_t i = 1; i <= n; ++i) sizes.push_back(cp932::ToUtf8(lines[i]));
  return sizes;
}

bool WriteFontSizeFile(const std::string& path, const std::vector<std::string>& sizes) {
  std::string out = " " + std::to_string(sizes.size()) + " \r\n";
  for (const std::string& s : sizes) out += cp932::FromUtf8(s) + "\r\n";
  return pathutil::WriteFileAtomic(path, out);
}
}  // namespace Tessaly
