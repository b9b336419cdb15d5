// The sheet's pick lists in the program folder's List\ folder: the name
// candidates of each row and length, the material lists named after a row's
// name, and the units. One item a line, CP932, CR LF.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kaltrin {
constexpr int NameListCount = 20;  // rows 1..18, then L1 and L2
using NameLists = std::array<std::vector<std::string>, NameListCount>;

// AppPath + "List\Name<n>.lst" for n = 1..20, AppPath + "List\Unit.lst".
std::string NameListPath(int n);
std::string UnitListPath();
// AppPath + "List\<name>.lst"; nullopt for a name that cannot be a file of
// its own in List\: empty, "." or "..", holding ".." or a path separator,
// or a character a file name cannot hold.
std::optional<std::string> MaterialListPath(std::string_view rowName);

// The items of a list file; none when it is missing.
std::vector<std::string> ReadPickList(std::string_view path);
// Writes the file whole (through a temporary file beside it).
bool WritePickList(std::string_view path, const std::vector<std::string>& items);

// Element n - 1 holds the items of Name<n>.lst.
NameLists LoadNameLists();
// The materials offered for a row of that name; none for a refused name.
std::vector<std::string> LoadMaterialList(std::string_view rowName);
std::vector<std::string> LoadUnitList();

// What a save of the lists could not write: the first file's path, or
// nothing when every file was written.
using ListWriteFailure = std::optional<std::string>;

// Each list with items is written; a list without items leaves no file.
ListWriteFailure SaveNameLists(const NameLists& lists);

// One name row as the material lists see it.
struct MaterialRow {
  bool Shown = false;  // its option on the quantity tab is visible
  std::string Name;
  std::vector<std::string> Items;
};
// For every shown row with a name, in row order: the first row of a name
// writes its items (none: an empty file), each later row of that name adds
// the items the file does not hold yet. Names match without regard to
// ASCII case, as the file names do. Hidden rows and refused names leave
// their files untouched.
ListWriteFailure SaveMaterialLists(const std::vector<MaterialRow>& rows);

// Written when it has items; a list without items leaves the file as it was.
ListWriteFailure SaveUnitList(const std::vector<std::string>& items);
}  // namespace Kaltrin
