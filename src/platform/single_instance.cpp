#include "platform/single_instance.h"

#include <QLockFile>

#include <map>
#include <memory>

#include "platform/runtime_folder.h"

namespace platform {
namespace {

std::map<QString, std::unique_ptr<QLockFile>>& Locks() {
  static std::map<QString, std::unique_ptr<QLockFile>> locks;
  return locks;
}

}  // namespace

QString InstanceLockPath(const QString& program) {
  const QString dir = UserRuntimeFolder();
  if (dir.isEmpty()) return QString();
  return dir + "/QuendraCAD-" + program.toLower() + ".lock";
}

bool AnotherInstanceRunning(const QString& program) {
  auto& locks = Locks();
  if (locks.count(program)) return false;  // this process is the running copy
  const QString path = InstanceLockPath(program);
  // Without a folder of our own no lock can be trusted: nothing is refused.
  if (path.isEmpty()) return false;
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);  // a crashed copy's lock is taken over by its dead PID
  if (!lock->tryLock(0)) return true;
  locks[program] = std::move(lock);
  return false;
}

void ReleaseInstanceLock(const QString& program) { Locks().erase(program); }

}  // namespace platform
