// The one-value-a-line text of the as-built files: CP932 lines ended by
// CR LF, number lines as the file output prints them, and writing under the
// program folder through a temporary file, telling when it fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tessaly {
namespace Dekigata {

// The lines of CP932 bytes as UTF-8, CR LF or LF ended; a last line without
// an ending counts, the empty rest after the last ending does not.
std::vector<std::string> SplitLines(std::string_view bytes);
// The lines as CP932 bytes, each ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// A number as printed: a blank in place of the sign when not negative, one
// blank after ("2" -> " 2 ", -1 -> "-1 ").
std::string NumberLine(int n);

// The bytes of a file (AppPath + "temp\Dekigata.dat" or a user's file); none
// when it is missing.
std::optional<std::string> ReadAppFile(const std::string& path);
// Writes through a temporary file, making a missing folder first.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

// The warning of a file that could not be written ("ﾌｧｲﾙ[path]を保存できませんでした。").
void TellNotSaved(const std::string& path);

}  // namespace Dekigata
}  // namespace Tessaly
