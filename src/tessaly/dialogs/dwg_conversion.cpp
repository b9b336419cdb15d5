#include "tessaly/dialogs/dwg_conversion.h"

#include <QDir>
#include <QFileInfo>

#include "common/app_path.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/engine/view.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/svg_import.h"
#include "tessaly/store/view_state.h"

namespace Tessaly {
hooks::Hook<void(const QString& caption)> ShowConvertedDrawing{"ShowConvertedDrawing"};

namespace {

QString AppFolder() { return platform::ResolvePath(QString::fromStdString(AppPath)); }

// The converter's result is removed only from the work folder it is meant to
// use: a name pointing elsewhere must never cost the user a file.
bool InWorkFolder(const QString& path) {
  const QFileInfo file(path);
  const QString work = QFileInfo(platform::ResolvePath(QString::fromStdString(AppPath) + "Temp")).canonicalFilePath();
  return file.isFile() && !work.isEmpty() && file.canonicalPath() == work;
}

// The bare file name with the part from its first "." replaced by ".kzc".
QString DrawingCaption(const QString& svgPath) {
  QString name = svgPath.mid(std::max(svgPath.lastIndexOf('/'), svgPath.lastIndexOf('\\')) + 1);
  const int dot = name.indexOf('.');
  return dot >= 0 ? name.left(dot) + ".kzc" : name;
}

}  // namespace

QString DwgConverter() { return platform::ResolveProgram(QString::fromStdString(AppPath) + "Dwgtokzc.exe"); }

void TellDwgConverterMissing() {
  platform::MsgBox(QString::fromUtf8(DwgConverterMissingMessage),
                   platform::mb::Exclamation | platform::mb::SetForeground, "開く");
}

bool ConvertDwg(const QString& dwgPath) {
  const QString converter = DwgConverter();
  if (converter.isEmpty()) return false;
  platform::SaveSetting("Dwg", "FileName", dwgPath);
  // The converter reads its input from Dwg/FileName; the path rides along
  // as its one argument as well.
  platform::Processes().StartAndWait(converter, {dwgPath}, AppFolder(), platform::WindowShow::Hidden);
  const QString svg = platform::GetSetting("Dwg", "SvgFileName");

  Cad::EntityCount = 0;
  Cad::TextCount = 0;
  Cad::Modified = 0;
  Cad::SetPaperOutline();
  Cad::LoadColorSettings();
  const bool imported = Cad::ImportSvg(svg.toStdString());
  if (imported) {
    Cad::DrawWindowState = 2;
    if (ShowConvertedDrawing) ShowConvertedDrawing(DrawingCaption(svg));
    Cad::LoadColorSettings();
    Cad::ZoomExtents();
    platform::SaveSetting("Settings", "SavePath", "");
  }
  if (InWorkFolder(platform::ResolvePath(svg))) QFile::remove(platform::ResolvePath(svg));
  platform::SaveSettings({{"Dwg", "FileName", ""}, {"Dwg", "SvgFileName", ""}});
  return imported;
}
}  // namespace Tessaly
