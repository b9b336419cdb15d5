// The names a user types for a structure (a new one, a rename), checked
// before any path is built from them.
#pragma once

#include <string>
#include <string_view>

namespace Kaltrin {
// False for an empty name, one holding \ / : * ? " < > |, a control
// character or "..", and one that begins or ends with a blank or a dot.
bool IsValidStructureName(std::string_view utf8);

// A typed name or a file name without its extension: cut before the first
// "." that does not stand between two digits, so "W1.5" and "側溝W0.3" keep
// their decimals while "cd.dat" gives "cd".
std::string StructureNameOf(std::string_view utf8);
}  // namespace Kaltrin
