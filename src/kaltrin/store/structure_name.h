// The names a user types for a structure (a new one, a rename), checked
// before any path is built from them.
#pragma once

#include <string_view>

namespace Kaltrin {

// False for an empty name, one holding \ / : * ? " < > |, a control
// character or "..", and one that begins or ends with a blank or a dot.
bool IsValidStructureName(std::string_view utf8);

}  // namespace Kaltrin
