// Mouse pointers from .cur and .ico files, with the hot spot the file itself
// carries (a cursor's directory entry) or the picture's centre (an icon).
#pragma once

#include <QCursor>
#include <QString>

#include <optional>

namespace platform {

// Nothing when the file is missing or holds no readable picture.
std::optional<QCursor> LoadCursorFile(const QString& path);

}  // namespace platform
