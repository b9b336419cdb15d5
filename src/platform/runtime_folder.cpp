#include "platform/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace platform {

bool IsPrivateFolder(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

QString UserRuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (IsPrivateFolder(runtime)) return runtime;
  // The numeric id, never $USER: that may be unset, or name someone else.
  const QString own = QDir::tempPath() + "/QuendraCAD-" + QString::number(::geteuid());
  // A folder that is there already keeps its mode: one a stranger made first is refused below.
  ::mkdir(QFile::encodeName(own).constData(), 0700);
  return IsPrivateFolder(own) ? own : QString();
}

}  // namespace platform
