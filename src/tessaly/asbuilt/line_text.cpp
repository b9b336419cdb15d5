/*
 * Converts between CP932 file bytes and UTF-8 lines, and does the reading, writing and failure
 * message that the as-built files share. Splitting and joining mirror each other, so joined lines
 * split back into the same list as long as their characters exist in CP932 and none holds a line
 * break.
 */
#include "tessaly/asbuilt/line_text.h"

#include <QString>
#include <filesystem>
#include <system_error>

#include "common/cp932.h"
#include "common/path_util.h"
#include "platform/message_box.h"

namespace Tessaly {
namespace Dekigata {

std::vector<std::string> SplitLines(std::string_view bytes) {
  const std::string utf8 = cp932::ToUtf8(bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\nb" gives "a" and "b"; "a\r\n" gives just "a", because start then equals the size. Empty
  // input gives no lines, while a blank line in the middle is kept as an empty item.
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string_view line(utf8.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return cp932::FromUtf8(out);
}

std::string NumberLine(int n) { return (n < 0 ? "-" + std::to_string(-static_cast<long>(n)) : " " + std::to_string(n)) + " "; }

std::optional<std::string> ReadAppFile(const std::string& path) {
  if (!pathutil::FileExists(path)) return std::nullopt;
  return pathutil::ReadWholeFile(path);
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  // The Temp\Dekigata folder of the lists is not laid out by the installation.
  const std::string folder = pathutil::FolderOf(pathutil::Resolve(path));
  if (!folder.empty() && !pathutil::DirExists(folder)) {
    std::error_code ec;
    // The error code keeps a failure from throwing; the write below decides the answer.
    std::filesystem::create_directories(folder, ec);
  }
  return pathutil::WriteFileAtomic(path, bytes);
}

void TellNotSaved(const std::string& path) {
  platform::MsgBox("ﾌｧｲﾙ[" + QString::fromStdString(path) + "]を保存できませんでした。",
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromUtf8("出来形管理"));
}

}  // namespace Dekigata
}  // namespace Tessaly
