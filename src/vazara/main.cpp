// Vazara, the tutorial launcher.
#include <QApplication>

#include "common/path_util.h"
#include "common/app_path.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"
#include "platform/settings.h"
#include "platform/single_instance.h"
#include "vazara/frm_main.h"

int main(int argc, char** argv) {
  using namespace Vazara;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vazara");
  QApplication::setOrganizationName("QuendraCAD");
  platform::LoadQtTranslations();
  platform::KeepCNumberFormats();
  platform::SetMessageBoxService(platform::CreateQtMessageBoxService());
  AppPath = platform::GetSetting("Settings", "AppPath").toStdString();
  // A second start ends at once, without a word.
  // A file-size limit fails a write (the save says so) instead of ending the program.
  pathutil::IgnoreFileSizeSignal();
  if (platform::AnotherInstanceRunning("Vazara")) return 0;
  frmMain window;
  window.Form_Load();
  window.showMaximized();
  return QApplication::exec();
}
