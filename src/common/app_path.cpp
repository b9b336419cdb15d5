/*
 * Defines the one shared folder string; it starts out empty.
 */
#include "common/app_path.h"

std::string AppPath;
