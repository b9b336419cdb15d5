// The settings file of any bytes, read by the routines every program calls.
#include <QDir>
#include <QFile>

#include "fuzz_support.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ProgramFolder();
  const QString path = platform::SettingsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(reinterpret_cast<const char*>(data), qint64(size));
  f.close();
  platform::GetSetting("Settings", "AppPath");
  platform::GetSettingNumber("Font", "FontOut");
  platform::GetSetting("Scale", "Color");
  return 0;
}
