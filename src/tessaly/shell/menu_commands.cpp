#include "tessaly/shell/menu_commands.h"

#include <QAction>
#include <QDir>
#include <QPointer>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/canvas.h"
#include "platform/clock.h"
#include "tessaly/engine/commands.h"
#include "tessaly/dialogs/frm_dlg_arrow.h"
#include "tessaly/dialogs/frm_dlg_dim.h"
#include "tessaly/dialogs/frm_dlg_font.h"
#include "tessaly/dialogs/frm_dlg_grid.h"
#include "tessaly/dialogs/frm_dekigata.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/exchange_commands.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/dialogs/frm_option.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "tessaly/dialogs/numeric_input.h"
#include "platform/process.h"
#include "tessaly/engine/property_combos.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
using Cad::EditCommand;
using Cad::ZoomStep;
namespace PickPhase = Cad::PickPhase;

namespace {

const char* const kCentrePrompt = "'中心点'  中心の位置を指示して下さい。";
constexpr int kCentreButton = 26;

void Prompt(const QString& text) {
  if (MainForm) MainForm->lblMsg->setText(text);
}

// A band still shown on the canvas is moved on by the next mouse move as it
// is. One that went while the dialog was open (its OK redrew the drawing, or
// the window was resized) is marked to be drawn anew there instead of erased.
void AfterSettingsDialog() {
  if (!DrawForm) return;
  const platform::Surface& s = DrawForm->surface();
  if (s.Screen() != s.Image()) return;
  for (i16* band : {&Cad::Bands.LineBandOn, &Cad::Bands.BoxBandOn, &Cad::Bands.CircleBandOn, &Cad::Bands.ArcBandOn})
    if (*band == 1) *band = -1;
}

// Shows a dialog modally, then looks after the bands it stood over.
template <class Dialog>
void RunDialog() {
  QPointer<Dialog> dialog = new Dialog(MainForm);
  platform::ShowModal(dialog);
  if (dialog) {
    // A wait cut short (the program closing) counts as the close box.
    dialog->Unload();
    delete dialog.data();
  }
  AfterSettingsDialog();
}

void StartLayerPick(Cad::EditCommand editCmd, Cad::MenuItem item, const char* prompt) {
  if (!MainForm || !DrawForm) return;
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  Cad::ClearSelection();
  Cad::BeginEditCommand();
  Cad::Cmd.EditCmd = editCmd;
  Cad::Cmd.PickMode = PickPhase::Lines;
  Cad::SetModeChecked(item, true);
  Cad::SetCanvasCursor();
  Prompt(QString::fromUtf8(prompt));
}

// Every layer shown, or only layer `keep` (none when it is 0).
void ShowLayers(bool all, int keep) {
  for (int i = 1; i <= Cad::MaxLayers; ++i) Cad::Layers[i].Visible = (all || i == keep) ? -1 : 0;
  Cad::ShowLayerButtonIcon();
  Cad::RedrawAll();
}

}  // namespace

void mnuViewZoom_Click() {
  if (!MainForm || !DrawForm) return;
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  Cad::SetModeChecked(Cad::MenuItem::ViewZoom, true);
  Cad::SaveRestoreMode("SET");
  Cad::BeginZoomWindow();
  Cad::View.ZoomWinState = ZoomStep::FirstCorner;
  Prompt("'拡大' 最初のｺｰﾅｰを指示して下さい。");
}

void mnuViewCenter_Click() {
  frmMain* m = MainForm;
  if (!m || !DrawForm) return;
  Cad::ResetViewModeUI();
  if (Cad::ModeChecked(Cad::MenuItem::ViewCenter)) {
    Cad::SetModeChecked(Cad::MenuItem::ViewCenter, false);
    m->tbToolBar->SetPressed(kCentreButton, false);
  } else {
    Cad::SetModeChecked(Cad::MenuItem::ViewCenter, true);
    m->tbToolBar->SetPressed(kCentreButton, true);
    Cad::SetCanvasCursor();
    Prompt(QString::fromUtf8(kCentrePrompt));
  }
  // The canvas's click, a second 中心点 or any command releases the button;
  // a drawing that closes ends the wait as well.
  platform::PumpEventsUntil(
      [] { return !MainForm || !DrawForm || !MainForm->tbToolBar->Pressed(kCentreButton); });
  if (!MainForm) return;
  if (!DrawForm) {
    Cad::ReleaseViewButton();
    return;
  }
  Cad::SetCanvasCursor();
  // The prompt of a command that ended the mode stays.
  if (MainForm->lblMsg->text() == QString::fromUtf8(kCentrePrompt)) Prompt(QString());
}

void mnuViewMove_Click() {
  if (!MainForm || !DrawForm) return;
  Cad::ResetViewModeUI();
  Cad::ReleaseViewButton();
  Cad::BeginPan();
  Prompt("'画面移動'  マウスの左ボタンを押したまま指示して下さい。");
}

void mnuViewLyrOn_Click() { ShowLayers(true, 0); }

void mnuViewLyrOff_Click() {
  if (MainForm) ShowLayers(false, Cad::DrawingLayers.CurrentIndex() + 1);
}

void mnuViewLyrOff1_Click() {
  if (MainForm)
    StartLayerPick(EditCommand::HideOtherLayers, Cad::MenuItem::ViewLyrOff1,
                   "'選択したﾃﾞｰﾀの画層以外を非表示'  データを選択して下さい。");
}

void mnuViewLyrOff2_Click() {
  if (MainForm)
    StartLayerPick(EditCommand::HidePickedLayer, Cad::MenuItem::ViewLyrOff2,
                   "'選択したﾃﾞｰﾀの画層を非表示'  データを選択して下さい。");
}

void mnuViewOptions_Click() { RunDialog<frmOption>(); }
void mnuToolsFontStyle_Click() { RunDialog<frmDlgFont>(); }
void mnuToolsDimStyle_Click() { RunDialog<frmDlgDim>(); }
void mnuToolsArrow_Click() { RunDialog<frmDlgArrow>(); }
void mnuToolsGrid_Click() { RunDialog<frmDlgGrid>(); }

void mnuHelpContents_Click() {
  const QString caption = MainForm ? MainForm->windowTitle() : QString::fromStdString(EditionName);
  if (HelpFile.isEmpty()) {
    platform::MsgBox("ﾍﾙﾌﾟの目次を表示できません。 このﾌﾟﾛｼﾞｪｸﾄに関連付けられたﾍﾙﾌﾟが存在しません。",
                     platform::mb::Information, caption);
    return;
  }
  QString error;
  if (!platform::Help().ShowContents(HelpFile, &error)) platform::MsgBox(error, platform::mb::OKOnly, caption);
}

void mnuHelpVazaraance_Click() {
  // Without a program folder nothing is looked for in the current folder.
  const QString folder = QString::fromStdString(AppPath);
  if (folder.isEmpty() || QDir::isRelativePath(folder)) return;
  const QString program = platform::ResolveProgram(folder + "Guidance\\Vazara.exe");
  if (program.isEmpty()) return;
  platform::Processes().StartDetached(program, {}, platform::ResolvePath(folder));
}

namespace {

const struct {
  const char* key;  // the top toolbar's button key; nullptr: menu item only
  QAction* frmMain::*item;
  void (*handler)();
} kMenuCommands[] = {
    {"範囲拡大", &frmMain::mnuViewZoom, mnuViewZoom_Click},
    {"中心点", &frmMain::mnuViewCenter, mnuViewCenter_Click},
    {"画面移動", &frmMain::mnuViewMove, mnuViewMove_Click},
    {"すべてのﾚｲﾔを表示", &frmMain::mnuViewLyrOn, mnuViewLyrOn_Click},
    {"現在のﾚｲﾔ以外を非表示", &frmMain::mnuViewLyrOff, mnuViewLyrOff_Click},
    {"選択したﾃﾞｰﾀのﾚｲﾔ以外を非表示", &frmMain::mnuViewLyrOff1, mnuViewLyrOff1_Click},
    {"選択したﾃﾞｰﾀのﾚｲﾔを非表示", &frmMain::mnuViewLyrOff2, mnuViewLyrOff2_Click},
    {nullptr, &frmMain::mnuViewOptions, mnuViewOptions_Click},
    {nullptr, &frmMain::mnuToolsFontStyle, mnuToolsFontStyle_Click},
    {nullptr, &frmMain::mnuToolsDimStyle, mnuToolsDimStyle_Click},
    {nullptr, &frmMain::mnuToolsArrow, mnuToolsArrow_Click},
    {nullptr, &frmMain::mnuToolsGrid, mnuToolsGrid_Click},
    {"ヘロン展開図", &frmMain::mnuToolHelon, mnuToolHelon_Click},
    {"出来形管理図", &frmMain::mnuToolDekigata, mnuToolDekigata_Click},
    {"ﾍﾙﾌﾟ", &frmMain::mnuHelpContents, mnuHelpContents_Click},
    {"操作説明", &frmMain::mnuHelpVazaraance, mnuHelpVazaraance_Click},
};

}  // namespace

void ConnectMenuCommands(frmMain* m) {
  // Connecting twice would run every command twice.
  if (m->property("MenuCommandsConnected").toBool()) return;
  m->setProperty("MenuCommandsConnected", true);
  for (const auto& c : kMenuCommands) {
    QAction* item = m->*c.item;
    QObject::connect(item, &QAction::triggered, m, [item, handler = c.handler](bool checked) {
      // The check marks are the handlers' to set: undo the menu's own toggle.
      if (item->isCheckable()) item->setChecked(!checked);
      handler();
    });
  }
  QObject::connect(m->mnuPicMove, &QAction::triggered, m, [] { mnuViewMove_Click(); });
  QObject::connect(m->mnuPicZoom, &QAction::triggered, m, [] { mnuViewZoom_Click(); });
  auto before = m->tbToolBar->onButtonClick;
  m->tbToolBar->onButtonClick = [before](const QString& key, int pos) {
    for (const auto& c : kMenuCommands) {
      if (c.key && key == QString::fromUtf8(c.key)) {
        c.handler();
        return;
      }
    }
    if (before) before(key, pos);
  };
  Cad::NumericInputWindow = OpenNumericInputWindow;
  ShowOptionsDialog = [] { mnuViewOptions_Click(); };
  Pendrex::ShowAsBuiltWindow = [] { ShowDekigataWindow(MainForm); };
}
}  // namespace Tessaly
