/*
 * Keeps the sheet's pick lists as text files, one item a line, and builds each path from a fixed
 * name or from a row's name. ReadPickList and WritePickList do the file work for the loading and
 * saving functions and convert between UTF-8 in memory and CP932 on disk. A missing file loads as
 * an empty list. Saving an empty list differs by kind: a name list loses its file, a material list
 * becomes an empty file, and the unit list's file is left alone.
 */
#include "kaltrin/store/pick_lists.h"

#include <algorithm>
#include <map>

#include "common/app_path.h"
#include "common/cp932.h"
#include "common/path_util.h"

namespace Kaltrin {
namespace {

std::string ListPath(std::string_view fileName) { return AppPath + "List\\" + std::string(fileName) + ".lst"; }

// A row's name is free text that becomes a file name, so it must not lead out of the list folder.
// Any ".." is refused, even inside a name such as "a..b". Bytes above 0x7F pass, which lets
// Japanese names through.
bool FileNameCanHold(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

std::string FoldCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string NameListPath(int n) { return ListPath("Name" + std::to_string(n)); }
std::string UnitListPath() { return ListPath("Unit"); }

std::optional<std::string> MaterialListPath(std::string_view rowName) {
  if (!FileNameCanHold(rowName)) return std::nullopt;
  return ListPath(rowName);
}

std::vector<std::string> ReadPickList(std::string_view path) {
  std::vector<std::string> items;
  const auto bytes = pathutil::ReadWholeFile(path);
  if (!bytes) return items;
  const std::string& b = *bytes;
  std::size_t start = 0;
  // CR, LF and CR LF each end one line. An empty line inside the file is an empty item, while a
  // line end at the very end adds none: "a", an empty line and "b" give three items.
  while (start < b.size()) {
    std::size_t end = b.find_first_of("\r\n", start);
    if (end == std::string::npos) end = b.size();
    items.push_back(cp932::ToUtf8(std::string_view(b).substr(start, end - start)));
    start = end;
    if (start < b.size() && b[start] == '\r') ++start;
    if (start < b.size() && b[start] == '\n') ++start;
  }
  return items;
}

bool WritePickList(std::string_view path, const std::vector<std::string>& items) {
  std::string bytes;
  for (const std::string& item : items) bytes += cp932::FromUtf8(item) + "\r\n";
  return pathutil::WriteFileAtomic(path, bytes);
}

NameLists LoadNameLists() {
  NameLists lists;
  for (int n = 1; n <= NameListCount; ++n) lists[n - 1] = ReadPickList(NameListPath(n));
  return lists;
}

std::vector<std::string> LoadMaterialList(std::string_view rowName) {
  const auto path = MaterialListPath(rowName);
  return path ? ReadPickList(*path) : std::vector<std::string>();
}

std::vector<std::string> LoadUnitList() { return ReadPickList(UnitListPath()); }

ListWriteFailure SaveNameLists(const NameLists& lists) {
  ListWriteFailure failed;
  for (int n = 1; n <= NameListCount; ++n) {
    // The write stands before the test of failed, so later lists are still written after a failure
    // and the first failed path is the one reported.
    if (lists[n - 1].empty())
      pathutil::KillFile(NameListPath(n));
    else if (!WritePickList(NameListPath(n), lists[n - 1]) && !failed)
      failed = NameListPath(n);
  }
  return failed;
}

ListWriteFailure SaveMaterialLists(const std::vector<MaterialRow>& rows) {
  // Each file is merged in memory and written once, so no file is deleted
  // on the way and a failed write leaves the old list in place.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::string, std::vector<std::string>>> files;  // folded name: path, items
  for (const MaterialRow& row : rows) {
    if (!row.Shown) continue;
    const auto path = MaterialListPath(row.Name);
    if (!path) continue;
    const std::string key = FoldCase(row.Name);
    auto found = files.find(key);
    if (found == files.end()) {
      order.push_back(key);
      files.emplace(key, std::make_pair(*path, row.Items));
      continue;
    }
    std::vector<std::string>& items = found->second.second;
    // New items are compared only with those held before this row, so repeats within one row stay.
    // A list of a, b joined by a row of b, c, c becomes a, b, c, c.
    const std::size_t written = items.size();
    for (const std::string& item : row.Items)
      if (std::find(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(written), item) ==
          items.begin() + static_cast<std::ptrdiff_t>(written))
        items.push_back(item);
  }
  ListWriteFailure failed;
  for (const std::string& key : order)
    if (!WritePickList(files[key].first, files[key].second) && !failed) failed = files[key].first;
  return failed;
}

ListWriteFailure SaveUnitList(const std::vector<std::string>& items) {
  if (!items.empty() && !WritePickList(UnitListPath(), items)) return UnitListPath();
  return std::nullopt;
}
}  // namespace Kaltrin
