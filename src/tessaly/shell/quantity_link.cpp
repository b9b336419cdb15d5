// Starting Kaltrin and holding the link to "Kaltrin|MDIForm1".
#include "tessaly/shell/quantity_link.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <memory>

#include "common/path_util.h"
#include "platform/app_paths.h"
#include "platform/calsub_wait.h"
#include "platform/link.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/toolbar_control.h"
#include "tessaly/output/dxf_export.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"

namespace {

std::unique_ptr<platform::LinkClient>& Link() {
  static std::unique_ptr<platform::LinkClient> link;
  return link;
}

}  // namespace

void mnuToolKozou_Click() {
  // The folder is read again at each start, not taken from AppPath.
  const QString folder = platform::GetSetting("Settings", "AppPath");
  const QString program = platform::ResolveProgram(folder + "Kaltrin.exe");
  if (folder.isEmpty() || program.isEmpty()) return;
  const std::string handed = folder.toStdString() + "Dxf\\AddData.dxf";
  pathutil::KillFile(handed);
  if (MainForm && !MainForm->mnuFileOpen->isEnabled()) CNV::SaveDxf(handed);
  platform::SaveSetting("Settings", "AppRun", "Kaltrin");
  platform::Processes().StartDetached(program, {}, platform::ResolvePath(folder));
  CalSub::Wait(2.0);
  // No answer is no error: this run of Kaltrin then sends nothing back.
  Link() = platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE", [](const QString& value) {
    if (!MainForm) return;
    MainForm->lblDDE->setText(value);
    lblDDE_Change(value);
  });
}

void lblDDE_Change(const QString& text) {
  if (text.isEmpty() || !MainForm) return;
  MainForm->lblDDE->setText(QString());
  lblDDE_Change(QString());
}

void CloseQuantityLink() { Link().reset(); }

void ConnectQuantityLink(frmMain* m) {
  QObject::connect(m->mnuToolKozou, &QAction::triggered, m, [] { mnuToolKozou_Click(); });
  // The link's socket goes before the application does.
  QObject::connect(m, &QObject::destroyed, [] { CloseQuantityLink(); });
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { CloseQuantityLink(); });
  auto before = m->tbToolBar->onButtonClick;
  m->tbToolBar->onButtonClick = [before](const QString& key, int pos) {
    if (key == "構造物数量計算") mnuToolKozou_Click();
    else if (before) before(key, pos);
  };
}
