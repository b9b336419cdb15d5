// The per-user folder of the link endpoints and the single-copy locks: one
// that no other user can reach, or none at all.
#pragma once

#include <QString>

namespace platform {

// $XDG_RUNTIME_DIR when it is a folder of ours with mode 0700; otherwise
// "QuendraCAD-<uid>" under the temporary folder, made 0700 when missing.
// Empty when neither is ours alone (a stranger's folder is never used).
QString UserRuntimeFolder();

// True when `path` is a real folder (no symbolic link) owned by this user
// with mode 0700.
bool IsPrivateFolder(const QString& path);

}  // namespace platform
