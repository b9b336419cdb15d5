// Starting Kaltrin and holding the link to "Kaltrin|MDIForm1".
#include "tessaly/shell/quantity_link.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

#include <QPointer>

#include <memory>
#include <utility>

#include "common/path_util.h"
#include "platform/app_paths.h"
#include "platform/calsub_wait.h"
#include "platform/clock.h"
#include "platform/link.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/toolbar_control.h"
#include "tessaly/dialogs/frm_size.h"
#include "tessaly/engine/commands.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/dxf_export.h"
#include "tessaly/shell/file_commands.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/store/quantity_sheet_import.h"

namespace Tessaly {
namespace {

std::unique_ptr<platform::LinkClient>& Link() {
  static std::unique_ptr<platform::LinkClient> link;
  return link;
}

using Cad::DrawCommand;
using Cad::PlaceState;

// The placement's command ends whether it placed or was cancelled; one that
// replaced it meanwhile is left running.
void EndPlacement() {
  Cad::Cmd.SheetPlaceState = PlaceState::None;
  Cad::Ui().SetPrompt(QString());
  Cad::EnablePropertyCombos(true);
  if (Cad::Cmd.DrawCmd == DrawCommand::QuantitySheetPlacement) {
    Cad::Cmd.DrawCmd = DrawCommand::None;
    Cad::SetCanvasCursor();
  }
}

// The sheet Kaltrin has handed back: its scale asked, its point picked, then
// the template, the list texts and the figure merged at that point.
void PlaceQuantitySheet() {
  if (MainForm->mnuFileOpen->isEnabled() && !FileNew()) return;
  {
    QPointer<frmSize> dialog = new frmSize(&MainForm->Tag, MainForm);
    platform::ShowModal(dialog);
    if (dialog) {
      dialog->Unload();
      delete dialog.data();
    }
  }
  if (!MainForm || MainForm->Tag != "OK") return;
  Cad::BeginDrawCommand();
  Cad::Cmd.DrawCmd = DrawCommand::QuantitySheetPlacement;
  Cad::SetCanvasCursor();
  Cad::ShowCommandFields();
  Cad::EnablePropertyCombos(false);
  Cad::Ui().SetPrompt(QString::fromUtf8("'数量計算表'  配置点を指示して下さい。"));
  Cad::Cmd.SheetPlaceState = PlaceState::Waiting;
  const float s = float(platform::GetSettingNumber("Param", "KtRatio") / 100);
  const float q = float(platform::GetSettingNumber("Param", "FontRatio") / 100);
  const std::string folder = platform::GetSetting("Settings", "AppPath").toStdString();
  const std::string sheetTemplate = folder + "Templates\\数量計算書.kzc";
  if (!Cad::ReadSheetTemplateHeader(sheetTemplate, s)) {
    EndPlacement();
    return;
  }
  platform::PumpEventsUntil(
      [] { return Cad::Cmd.SheetPlaceState == PlaceState::Placed || Cad::Cmd.SheetPlaceState == PlaceState::None; });
  if (Cad::Cmd.SheetPlaceState == PlaceState::Placed) {
    // A missing or broken file skips its own step only (it has said so).
    Cad::MergeSheetTemplate(sheetTemplate, s, q);
    Cad::ImportQuantityList(s, q);
    Cad::InsertStructureFigure(folder + "Temp\\構造物図形.kzc", s);
    Cad::RedrawAll();
  }
  EndPlacement();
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
  // The value read when linking is an earlier run's: only a change to
  // "DDE Link" places a sheet.
  Link() = platform::CreateAutomaticLink("Kaltrin", "MDIForm1", "txtDDE", [linking = true](const QString& value) mutable {
    if (!MainForm) return;
    const bool first = std::exchange(linking, false);
    MainForm->lblDDE->setText(value);
    lblDDE_Change(first && value == "DDE Link" ? QString("NO Link") : value);
  });
}

void lblDDE_Change(const QString& text) {
  if (text.isEmpty() || !MainForm) return;
  if (text == "DDE Link") PlaceQuantitySheet();
  if (!MainForm) return;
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
}  // namespace Tessaly
