#include "tessaly/store/app_globals.h"

std::string AppPath;
std::string EditionName = "Tessaly";
