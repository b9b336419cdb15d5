// The atomic write of src/common for Qt callers: a native path and bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// pathutil::WriteFileAtomic: flushed to disk and renamed over the target.
bool WriteFileAtomic(const QString& path, const QByteArray& bytes);

}  // namespace platform
