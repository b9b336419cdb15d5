/*
 * Keeps one static table of editions, looks rows up by exact name and picks a name by the title
 * pictures found on disk; the pointers handed out lead into that table and must not be freed.
 */
#include "tessaly/dialogs/edition.h"

#include <QFileInfo>

#include "platform/app_paths.h"

namespace Tessaly {
namespace {

const Edition kEditions[] = {
    {"Pravik", "Support\\TitlePravik.jpg", "Pravik.hlp", "Pravik.bmp"},
    {"Sorrin", "Support\\TitleSorrin.jpg", "Sorrin.hlp", ""},
    {"ZU-VIZ", "Support\\TitleKZ.jpg", "KZcad.hlp", "KZcad.bmp"},
    {"Mirrel", "Support\\TitleMirrel.jpg", "Mirrel.hlp", "Mirrel.bmp"},
    {"QuendraCAD", "Support\\Title.jpg", "Quendra.hlp", "Logo32.bmp"},
    {"Tessaly", "Support\\Title_Tessaly.jpg", "Tessaly.hlp", "LogoTessaly.bmp"},
};

}  // namespace

const Edition* Editions(int* count) {
  *count = static_cast<int>(std::size(kEditions));
  return kEditions;
}

const Edition* FindEdition(const QString& name) {
  for (const Edition& e : kEditions)
    if (name == e.name) return &e;
  return nullptr;
}

QString ChooseEdition(const QString& appPath) {
  QString name = "Tessaly";
  // The loop goes on after a hit, so with the Pravik and Mirrel pictures present the name ends as
  // Mirrel. appPath is joined directly and must bring its own separator.
  for (const Edition& e : kEditions) {
    // A plain look-up of a normal file.
    if (QFileInfo(platform::ResolvePath(appPath + e.titlePicture)).isFile()) name = e.name;
  }
  return name;
}

QFont EditionFont(double points, bool bold) {
  QFont f;
  f.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "Noto Sans CJK JP", "IPAPGothic", "Sans Serif"});
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}
}  // namespace Tessaly
