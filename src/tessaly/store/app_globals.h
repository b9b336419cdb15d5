// The program folder and the edition name, fixed at start-up.
#pragma once

#include <string>

// The program folder as the settings store holds it, with its closing separator.
extern std::string AppPath;
// The display name of the installed edition.
extern std::string EditionName;
