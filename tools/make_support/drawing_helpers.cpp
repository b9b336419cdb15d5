// Small drawing helpers the artwork files share.
#include "support_files.h"

#include <QFontDatabase>
#include <QStringList>

namespace make_support {

namespace {
// In order of preference; HasJapaneseFont and ArtworkFont share the list, so the check covers the
// families the artwork asks for first.
const QStringList kJapaneseFamilies = {"Noto Sans CJK JP", "Noto Sans JP", "Source Han Sans JP", "IPAexGothic",
                                       "IPAGothic"};
}  // namespace

QImage TransparentImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it must be cleared before painting.
  image.fill(Qt::transparent);
  return image;
}

bool HasJapaneseFont() {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : kJapaneseFamilies)
    if (installed.contains(family, Qt::CaseInsensitive)) return true;
  return false;
}

QFont ArtworkFont(int pixelSize, bool bold) {
  QFont font;
  // DejaVu Sans comes last, as a fallback that HasJapaneseFont does not count.
  font.setFamilies(kJapaneseFamilies + QStringList{"DejaVu Sans"});
  font.setStyleHint(QFont::SansSerif);
  // Pixels rather than points keep the size independent of the screen's resolution.
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace make_support
