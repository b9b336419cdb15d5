// One running copy per program and user.
#pragma once

#include <QString>

namespace platform {

// Takes the program's per-user lock for the life of the process; true when
// another live process already holds it.
bool AnotherInstanceRunning(const QString& program);
// The lock file of a program (for tests that play the running copy); empty
// when the user has no private runtime folder.
QString InstanceLockPath(const QString& program);
// Gives the lock back (tests, and a program that ends early).
void ReleaseInstanceLock(const QString& program);

}  // namespace platform
