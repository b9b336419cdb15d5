#include "app_globals.h"

std::string AppPath;
std::string EditionName = "Tessaly";
