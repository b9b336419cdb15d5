/*
 * Adapts Qt types to pathutil's atomic write: the name goes through QFile::encodeName, the bytes
 * as a view without a copy, and an empty path fails at once.
 */
#include "platform/atomic_file.h"

#include <QFile>

#include <string_view>

#include "common/path_util.h"

namespace platform {

bool WriteFileAtomic(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return false;
  return pathutil::WriteFileAtomic(QFile::encodeName(path).toStdString(),
                                   std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

}  // namespace platform
