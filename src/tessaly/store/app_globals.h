// The edition name of the editor, fixed at start-up.
#pragma once

#include <string>

namespace Tessaly {
// The display name of the installed edition.
extern std::string EditionName;
}  // namespace Tessaly
