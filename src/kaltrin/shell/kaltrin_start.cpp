// Kaltrin's start-up.
#include "kaltrin/shell/kaltrin_start.h"

#include "common/app_path.h"
#include "common/path_util.h"
#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/frm_select.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/link.h"
#include "platform/message_box.h"
#include "spreadsheet/application.h"
#include "platform/settings.h"
#include "platform/single_instance.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace Module1 {

bool Main() {
  AppTitle = "構造物数量計算";
  platform::SetDefaultMessageTitle(AppTitle);
  const QString run = platform::GetSetting("Settings", "AppRun");
  platform::SaveSetting("Settings", "AppRun", QString());
  if (run != "Kaltrin") return false;
  AppPath = platform::GetSetting("Settings", "AppPath").toStdString();
  // A file-size limit fails a write (the save says so) instead of ending the program.
  pathutil::IgnoreFileSizeSignal();
  if (platform::AnotherInstanceRunning("Kaltrin")) {
    const QString caption = platform::GetSetting("Dialog", "AppCaption");
    if (!caption.isEmpty()) platform::LinkExecute("Kaltrin", "MDIForm1", caption);
    return false;
  }
  HelpFile = QString::fromStdString(AppPath) + "Kaltrin.hlp";
  // Workbooks for the user and for printing go under the program folder's Temp.
  spreadsheet::SetOutputFolder(AppPath + "Temp");
  MainForm = new frmMain;
  MainForm->showMaximized();
  RunSelection();
  if (OpenFlag != "OPEN") return true;
  OpenFlag.clear();
  frmMain::ShowSheetWindow();
  platform::SaveSetting("Dialog", "AppCaption", MainForm->windowTitle());
  return true;
}

}  // namespace Module1
}  // namespace Kaltrin
