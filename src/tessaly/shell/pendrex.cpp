/*
 * Brings the editor up in a fixed order: the install path picks the edition, a second running copy
 * ends the start, the title form runs modally, and only then is the main window made, loaded and
 * shown. PrepareApplication has to run before Main, because Main may already show a message box.
 */
#include "tessaly/shell/pendrex.h"

#include <QApplication>

#include "common/app_path.h"
#include "common/path_util.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/dialogs/edition.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/frm_title.h"
#include "platform/message_box.h"
#include "platform/qt_translations.h"
#include "tessaly/shell/module1.h"
#include "tessaly/engine/property_combos.h"
#include "platform/settings.h"
#include "platform/single_instance.h"

namespace Tessaly {
namespace Pendrex {

QString CommandLineDrawing(const QStringList& arguments) {
  if (arguments.isEmpty()) return QString();
  QString path = arguments.first();
  // Only a matching pair of quotes is removed, so the suffix test sees the bare name: "b.KZC" in
  // quotes gives b.KZC. A lone quote character is too short to be a pair.
  if (path.size() >= 2 && path.startsWith('"') && path.endsWith('"')) path = path.mid(1, path.size() - 2);
  return path.endsWith(".kzc", Qt::CaseInsensitive) ? path : QString();
}

void PrepareApplication() {
  QApplication::setApplicationName("Tessaly");
  QApplication::setOrganizationName("QuendraCAD");
  platform::LoadQtTranslations();
  platform::KeepCNumberFormats();
  platform::SetMessageBoxService(platform::CreateQtMessageBoxService());
}

bool Main(const QStringList& arguments) {
  AppPath = platform::GetSetting("Settings", "AppPath").toStdString();
  const QString edition = ChooseEdition(QString::fromStdString(AppPath));
  EditionName = edition.toStdString();
  // Not the application display name: Qt would append it to every caption.
  platform::SetDefaultMessageTitle(edition);

  // A file-size limit fails a write (the save says so) instead of ending the program.
  pathutil::IgnoreFileSizeSignal();
  if (platform::AnotherInstanceRunning("Tessaly")) {
    platform::MsgBox("アプリケーションは現在、起動されています。",
                     platform::mb::Critical | platform::mb::OKOnly | platform::mb::SetForeground, edition);
    return false;
  }

  // Set after the early return above, so each override is matched by the restore at the end.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  {
    frmTITLE title;
    title.ShowModal();
  }

  MainForm = new frmMain;
  // Closing the window must not delete it, or the global MainForm would dangle.
  MainForm->setAttribute(Qt::WA_DeleteOnClose, false);
  // Assigned before MDIForm_Load so that the name is already there while the form loads.
  MainForm->CommandLineDrawing = CommandLineDrawing(arguments);
  MainForm->MDIForm_Load();
  MainForm->showMaximized();

  Cad::InitPropertyCombos();

  const Edition* e = FindEdition(edition);
  // Joined without a separator, so one of the two parts has to bring it. An unknown edition leaves
  // the help file empty.
  HelpFile = e ? QString::fromStdString(AppPath) + e->helpFile : QString();

  QApplication::restoreOverrideCursor();
  return true;
}

}  // namespace Pendrex
}  // namespace Tessaly
