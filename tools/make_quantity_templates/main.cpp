// make_quantity_templates OUTDIR SRCDIR: writes the quantity sheet's frame
// drawing and workbook template into OUTDIR/Templates; fails loudly, so a
// build never installs a partial folder unnoticed.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

#include "sheet_frame.h"

namespace {

// Always returns 1, so main can print the reason and set the exit status in a single return.
int Fail(const QString& message) {
  std::fprintf(stderr, "make_quantity_templates: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede the QGuiApplication constructor, which picks the platform plugin; offscreen needs
  // no display, and a value already set wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return Fail("usage: make_quantity_templates OUTDIR SRCDIR");
  const QDir templates(QDir(args[1]).filePath("Templates"));
  if (!QDir().mkpath(templates.path())) return Fail("cannot create " + templates.path());

  QFile source(QDir(args[2]).filePath("Layer.txt"));
  if (!source.open(QIODevice::ReadOnly)) return Fail("cannot read " + source.fileName());
  std::vector<std::string> layers;
  // Trimming also drops the CR of CRLF line ends. Skipped blank lines take no layer number: in
  // "A", "", "B", B becomes layer 2, because SheetFrameDrawing numbers layers by list position.
  for (const QByteArray& line : source.readAll().split('\n')) {
    const QByteArray name = line.trimmed();
    if (!name.isEmpty()) layers.push_back(name.toStdString());
  }

  std::string error;
  const auto frame = make_quantity_templates::SheetFrameDrawing(layers, &error);
  if (!frame) return Fail(QString::fromStdString(error));
  // QSaveFile replaces the target only on commit, so a short write leaves an earlier drawing
  // intact.
  QSaveFile drawing(templates.filePath("数量計算書.kzc"));
  if (!drawing.open(QIODevice::WriteOnly) || drawing.write(frame->data(), qint64(frame->size())) != qint64(frame->size()) ||
      !drawing.commit())
    return Fail("cannot write " + drawing.fileName());
  // The drawing is already committed here, so a failure leaves it in place and only the exit
  // status tells.
  if (!make_quantity_templates::SheetWorkbookTemplate(templates.filePath("数量計算書.xltx").toStdString(), &error))
    return Fail(QString::fromStdString(error));
  return 0;
}
