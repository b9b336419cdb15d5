#include "tessaly/store/app_globals.h"

std::string EditionName = "Tessaly";
