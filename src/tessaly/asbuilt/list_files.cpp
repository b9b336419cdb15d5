#include "tessaly/asbuilt/list_files.h"

#include "common/app_path.h"
#include "tessaly/asbuilt/line_text.h"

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

}  // namespace Dekigata
