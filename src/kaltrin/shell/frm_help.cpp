// The help chooser and its tutorial players.
#include "kaltrin/shell/frm_help.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/app_path.h"
#include "kaltrin/shell/dialog_window.h"
#include "kaltrin/shell/frm_select.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/help.h"
#include "platform/process.h"

namespace Kaltrin {
// Offers two kinds of help for the topic in Module1::HelpContextId: a page of the help file or a
// tutorial program. Run shows the chooser modally, and each of the two help buttons reads the
// topic when clicked, so the caller must set it before Run. The tutorial path maps the topic to a
// player, closes the chooser and keeps the calling window hidden until the player ends.
hooks::Hook<QWidget*()> frmHelp::SheetWindow{"Kaltrin::frmHelp::SheetWindow"};

// Topic 12, set by frmSelect::cmdHelp_Click, gives "GU_koz01.exe". For an id without a player the
// empty result makes cmdScm_Click return with the chooser still open.
QString TutorialPlayer(int id) {
  switch (id) {
    case 12: return "GU_koz01.exe";
    case 37: return "GU_koz02.exe";
    case 45: return "GU_koz03.exe";
    case 55: return "GU_koz04.exe";
    case 22: return "GU_koz05.exe";
    default: return QString();
  }
}

frmHelp::frmHelp() {
  setObjectName("frmHelp");
  setWindowTitle("ヘルプ");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("・操作説明につきましては、「動画による説明」または「ヘルプ」をご覧ください。", this));
  cmdScm = new QPushButton("動画による説明を聞く", this);
  cmdHelp = new QPushButton("ヘ ル プ を 見 る", this);
  cmdCancel = new QPushButton("ｷｬﾝｾﾙ", this);
  for (QPushButton* b : {cmdScm, cmdHelp, cmdCancel}) layout->addWidget(b);
  connect(cmdScm, &QPushButton::clicked, this, [this] { cmdScm_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  Module1::EnterPressesButtons(this);
}

void frmHelp::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Module1::CentreOnScreen(this);
}

void frmHelp::Run() { platform::ShowModal(new frmHelp); }

void frmHelp::cmdHelp_Click() {
  QString error;
  platform::Help().ShowTopic(Module1::HelpFile, Module1::HelpContextId, &error);
  close();
}

void frmHelp::cmdScm_Click() {
  const QString player = TutorialPlayer(Module1::HelpContextId);
  if (player.isEmpty()) return;
  const QString folder = QString::fromStdString(AppPath);
  const QString program = platform::ResolveProgram(folder + "Guidance\\" + player);
  if (program.isEmpty()) return;
  // The close schedules this window's deletion, so the lines below use only locals, globals and
  // the static hook.
  close();
  // QPointer turns null if the caller is destroyed during the wait, and show() is then skipped.
  QPointer<QWidget> caller = Module1::HelpContextId == 12 ? static_cast<QWidget*>(SelectForm)
                                                         : SheetWindow();
  if (caller) caller->hide();
  platform::Processes().StartAndWait(program, {"/s/C"}, platform::ResolvePath(folder), platform::WindowShow::Normal);
  if (caller) caller->show();
}
}  // namespace Kaltrin
