// The program folder, read from the settings store at start-up; every
// program builds its Support, Temp, Templates, Dxf, Guidance and List paths on it.
#pragma once

#include <string>

// The program folder as the settings store holds it, with its closing separator.
extern std::string AppPath;
