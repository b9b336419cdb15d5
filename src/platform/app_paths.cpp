/*
 * Answers path questions for Qt callers by handing them to pathutil, converting between QString
 * and UTF-8 std::string on the way.
 */
#include "platform/app_paths.h"

#include <QFileInfo>

#include "common/path_util.h"

namespace platform {

QString ResolvePath(const QString& path) { return QString::fromStdString(pathutil::Resolve(path.toStdString())); }
bool FileExists(const QString& path) { return pathutil::FileExists(path.toStdString()); }
bool DirExists(const QString& path) { return pathutil::DirExists(path.toStdString()); }

QString ResolveProgram(const QString& path) {
  QString p = path;
  // The suffix goes before the lookup, whatever its case, so "Tool.EXE" is looked up as "Tool".
  if (p.endsWith(".exe", Qt::CaseInsensitive)) p.chop(4);
  const QString resolved = ResolvePath(p);
  QFileInfo fi(resolved);
  if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
  return QString();
}

}  // namespace platform
