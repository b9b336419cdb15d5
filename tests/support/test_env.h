// A private program folder, fresh settings, scripted boxes and dialogs and a
// virtual clock for one test.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings.h"

class TestEnv {
 public:
  TestEnv() {
    QFile::remove(platform::SettingsFilePath());
    for (const char* d : {"Support", "Templates", "Temp", "Dxf", "List", "Guidance"}) QDir(root()).mkpath(d);
    platform::SaveSetting("Settings", "AppPath", appPath());
    boxes = std::make_shared<platform::ScriptedMessageBoxes>();
    dialogs = std::make_shared<platform::ScriptedFileDialogs>();
    clock = std::make_shared<platform::VirtualClock>();
    platform::SetMessageBoxService(boxes);
    platform::SetFileDialogService(dialogs);
    platform::SetClock(clock);
    platform::ClearQuitRequest();
  }
  ~TestEnv() {
    platform::SetClock(nullptr);
    platform::SetMessageBoxService(nullptr);
    platform::SetFileDialogService(nullptr);
    platform::ClearQuitRequest();
    QFile::remove(platform::SettingsFilePath());
  }

  QString root() const { return dir_.path(); }
  // The program folder as the settings hold it, with its closing separator.
  QString appPath() const { return dir_.path() + "/"; }
  QString file(const QString& relative) const { return dir_.path() + "/" + relative; }

  void writeFile(const QString& relative, const QByteArray& bytes) const {
    QFile f(file(relative));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
  }

  // The pictures the build generated, laid into Support as an installation
  // lays them out.
  void copyGeneratedSupport() const {
    const QString support = QStringLiteral(QUENDRA_DIST "/Support");
    QDirIterator it(support, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString from = it.next();
      const QString to = file("Support/" + QDir(support).relativeFilePath(from));
      QDir().mkpath(QFileInfo(to).absolutePath());
      QFile::copy(from, to);
    }
  }

  std::shared_ptr<platform::ScriptedMessageBoxes> boxes;
  std::shared_ptr<platform::ScriptedFileDialogs> dialogs;
  std::shared_ptr<platform::VirtualClock> clock;

 private:
  QTemporaryDir dir_;
};
