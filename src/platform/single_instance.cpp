#include "platform/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace platform {
namespace {

std::map<QString, std::unique_ptr<QLockFile>>& Locks() {
  static std::map<QString, std::unique_ptr<QLockFile>> locks;
  return locks;
}

}  // namespace

QString InstanceLockPath(const QString& program) {
  QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
  return dir + "/QuendraCAD-" + program.toLower() + ".lock";
}

bool AnotherInstanceRunning(const QString& program) {
  auto& locks = Locks();
  if (locks.count(program)) return false;  // this process is the running copy
  auto lock = std::make_unique<QLockFile>(InstanceLockPath(program));
  lock->setStaleLockTime(0);  // a crashed copy's lock is taken over by its dead PID
  if (!lock->tryLock(0)) return true;
  locks[program] = std::move(lock);
  return false;
}

void ReleaseInstanceLock(const QString& program) { Locks().erase(program); }

}  // namespace platform
