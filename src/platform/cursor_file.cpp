#include "platform/cursor_file.h"

#include <QFile>
#include <QPixmap>

#include <cstdint>

namespace platform {
namespace {

std::uint16_t Word(const QByteArray& b, int at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

}  // namespace

std::optional<QCursor> LoadCursorFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  QPixmap picture;
  if (!picture.loadFromData(bytes) || picture.isNull()) return std::nullopt;
  // The directory (type 2 for a cursor) and its first entry, whose planes and
  // bit-count words hold the hot spot of a cursor.
  constexpr int kEntry = 6;
  if (bytes.size() >= kEntry + 16 && Word(bytes, 0) == 0 && Word(bytes, 2) == 2 && Word(bytes, 4) >= 1) {
    const int x = Word(bytes, kEntry + 4), y = Word(bytes, kEntry + 6);
    if (x < picture.width() && y < picture.height()) return QCursor(picture, x, y);
  }
  return QCursor(picture, picture.width() / 2, picture.height() / 2);
}

}  // namespace platform
