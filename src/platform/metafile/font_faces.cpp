/*
 * Decides the order of font families for a face name and remembers the answer per name, so a face
 * installed later goes unnoticed once asked for.
 */
#include "platform/metafile/font_faces.h"

#include <QFontDatabase>
#include <QHash>

namespace metafile {

bool IsFixedGothic(const QString& face) {
  auto has = [&](const char* part) { return face.contains(QString::fromUtf8(part), Qt::CaseInsensitive); };
  const bool proportional = has("Ｐ") || has("PGothic") || has("UI Gothic");
  return (has("ゴシック") || has("Gothic")) && !proportional && !has("明朝") && !has("Mincho");
}

QStringList PaperFamilies(const QString& face) {
  static QHash<QString, QStringList> known;  // the font database is asked once a face
  if (const auto it = known.constFind(face); it != known.constEnd()) return *it;
  QStringList list{face};
  static const QString fixed = QStringLiteral("IPAGothic");
  // The requested face stays second as a fallback: an uninstalled "ＭＳ ゴシック" gives IPAGothic, then
  // itself.
  if (!face.isEmpty() && !QFontDatabase::hasFamily(face) && IsFixedGothic(face) && QFontDatabase::hasFamily(fixed))
    list.prepend(fixed);
  known.insert(face, list);
  return list;
}

}  // namespace metafile
