/*
 * Holds the name that the save dialog puts before its file filter.
 */
#include "tessaly/store/app_globals.h"

namespace Tessaly {
std::string EditionName = "Tessaly";
}  // namespace Tessaly
