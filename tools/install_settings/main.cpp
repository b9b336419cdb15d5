// The installation's own part for the current user: points the settings at
// the program folder, supplies the on/off keys the programs expect and
// registers the metafile drawing control through its own export.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "platform/com_registry.h"
#include "platform/settings.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    QTextStream(stderr) << "usage: install_settings PROGRAM_FOLDER\n";
    return 2;
  }
  QString folder = QDir(args[1]).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  bool ok = platform::SaveSetting("Settings", "AppPath", folder);
  ok = platform::SaveSetting("Settings", "DrawingPath", folder + "Drawing/") && ok;
  // Keep what the user has switched since an earlier installation.
  const struct {
    const char* section;
    const char* key;
  } switches[] = {{"Drawing", "GridMode"}, {"Drawing", "SnapMode"},   {"Drawing", "CrossMode"},
                  {"Font", "FontBold"},    {"Font", "FontItalic"},    {"Dimension", "FontBold"},
                  {"Dimension", "FontItalic"}};
  for (const auto& s : switches)
    if (platform::GetSetting(s.section, s.key).isEmpty()) ok = platform::SaveSetting(s.section, s.key, "False") && ok;
  if (!ok) {
    QTextStream(stderr) << "install_settings: cannot write " << platform::SettingsFilePath() << "\n";
    return 1;
  }
  const QString control = folder + "liblumaret.so";
  if (QFileInfo::exists(control)) {
    if (const platform::com::Error e = platform::com::RegisterServer(control)) {
      QTextStream(stderr) << "install_settings: cannot register " << control << ": " << e.description << "\n";
      return 1;
    }
  }
  return 0;
}
