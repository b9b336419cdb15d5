// Whether the spreadsheet program that left a lock file beside a workbook
// still runs: a lock outlives a program that crashed or was killed.
#pragma once

#include <string>

namespace spreadsheet {

// False only when the lock file proves its owner gone: a LibreOffice lock
// (",login,host,time,profile;") written on another host, or on this one by
// a LibreOffice whose process no longer runs for that login and profile.
// A lock that says nothing we can check (Excel's "~$NAME", an unreadable
// file, a process we may not look at) counts as held.
bool LockOwnerLives(const std::string& lockPath);

}  // namespace spreadsheet
