// make_support OUTDIR SRCDIR: draws the program folder's pictures, icons and
// cursors and converts its templates into OUTDIR; fails loudly when a file
// cannot be made, so a build never installs a partial folder unnoticed.
#include "support_files.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "make_support: %s\n", qPrintable(message));
  return 1;
}

// Creates missing parent folders first, since QSaveFile does not. The bytes go to a temporary file
// that replaces the target only on commit, so a failed write leaves an earlier file at that path
// as it was. `error` is written without a null check, so callers must pass a string.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    *error = QStringLiteral("cannot create the folder of %1").arg(path);
    return false;
  }
  QSaveFile file(path);
  // The order matters: a short write ends the chain before commit, and the uncommitted temporary
  // is dropped when `file` goes out of scope.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Must run before the QGuiApplication constructor, which loads the platform plugin. Offscreen
  // lets the drawing code run without a display; a value already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  // Three counts the program name and the two folders.
  if (args.size() != 3) return Fail(QStringLiteral("usage: make_support OUTDIR SRCDIR"));
  const QDir outDir(args[1]);
  const QDir srcDir(args[2]);

  using namespace make_support;
  if (!HasJapaneseFont())
    std::fprintf(stderr, "make_support: warning: no Japanese font found (fonts-noto-cjk); "
                         "the title's Japanese text will not show\n");
  SupportFiles files;
  AddTitleArtwork(files);
  AddCanvasCursors(files);
  AddComboPictures(files);
  AddToolbarPictures(files);
  QString error;
  // Built before the write loop, so a bad layer list ends the run with nothing written.
  const std::optional<QByteArray> layers = MakeLayerList(srcDir.filePath("Layer.txt"), &error);
  if (!layers) return Fail(error);
  files.push_back({"Templates/Layer.txt", *layers});

  for (const SupportFile& f : files) {
    // Checked file by file: a failure here leaves the files written earlier in the list in place.
    if (f.bytes.isEmpty()) return Fail(QStringLiteral("cannot encode %1").arg(f.path));
    if (!WriteFile(outDir.filePath(f.path), f.bytes, &error)) return Fail(error);
  }
  return 0;
}
