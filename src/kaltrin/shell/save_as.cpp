// Save As: the chosen path must lie in a kind folder; an existing file is
// replaced only on Yes.
#include <QFileInfo>
#include <QMdiArea>
#include <QString>

#include "kaltrin/shell/save_as.h"

#include "common/path_util.h"

#include "kaltrin/shell/frm_main.h"
#include "kaltrin/shell/frm_select.h"
#include "kaltrin/shell/sheet_helpers.h"
#include "platform/app_paths.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings.h"

namespace Kaltrin {
namespace {

const QString Title = "名前を付けて保存";

// Both separators count alike, and letters without regard to case.
QString Folded(QString s) { return s.replace('\\', '/').toUpper(); }

int LastSeparator(const QString& path) { return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/')); }

// The kind folders hold only ".dat" files.
QString WithDatExtension(const QString& path) {
  return path.endsWith(".dat", Qt::CaseInsensitive) ? path : path + ".dat";
}

bool SameFile(const QString& a, const QString& b) {
  const QFileInfo fa(platform::ResolvePath(a)), fb(platform::ResolvePath(b));
  return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// The copy goes to a new file beside the target and is renamed over it,
// so a failed copy leaves the target as it was.
bool CopyStructureFile(const QString& from, const QString& to) {
  const auto bytes = pathutil::ReadWholeFile(platform::ResolvePath(from).toStdString());
  return bytes && pathutil::WriteFileAtomic(platform::ResolvePath(to).toStdString(), *bytes);
}

}  // namespace

int KindOfPath(const QString& path, const QString& drawingPath) {
  int kind = -1;
  for (int i = 0; i < static_cast<int>(KindFolderNames.size()); ++i)
    if (Folded(path).contains(Folded(drawingPath + KindFolderNames[i] + "\\"))) kind = i;
  return kind;
}

void mnuFileSaveAs_Click() {
  if (!MainForm || !MainForm->mdiArea->activeSubWindow() || Module1::ActiveFormName != "frmCalculate") return;
  for (;;) {
    const QString current = platform::GetSetting("Dialog", "PathName") + platform::GetSetting("Dialog", "FileName") + ".dat";
    platform::FileDialogRequest request;
    request.save = true;
    request.title = Title;
    request.filter = "DATﾌｧｲﾙ (*.dat)|*.DAT";
    request.fileName = current;
    const QString chosen = platform::FileDialogs().Run(request);
    if (chosen.isEmpty()) return;
    const QString target = WithDatExtension(chosen);
    const int kind = KindOfPath(target, platform::GetSetting("Settings", "DrawingPath"));
    if (kind < 0) {
      platform::MsgBox(target.left(LastSeparator(target) + 1) + " このﾌｫﾙﾀﾞには、保存できません。",
                       platform::mb::Exclamation, Title);
      continue;
    }
    if (platform::FileExists(target)) {
      const int answer = platform::MsgBox(target + " は既に存在します。\n置き換えますか？",
                                          platform::mb::YesNoCancel | platform::mb::Exclamation, Title);
      if (answer == platform::mb::Cancel) return;
      if (answer == platform::mb::No) continue;
    }
    // Onto the open file itself the sheet simply saves in place.
    if (!SameFile(target, current) && !CopyStructureFile(current, target)) {
      platform::MsgBox("ﾌｧｲﾙ[" + target + "]を保存できませんでした。", platform::mb::Exclamation, Title);
      return;
    }
    QString name = target.mid(LastSeparator(target) + 1);
    if (name.contains('.')) name = name.left(name.lastIndexOf('.'));
    platform::SaveSettings({{"Dialog", "PathName", target.left(LastSeparator(target) + 1)},
                            {"Dialog", "Kind", QString::number(kind)},
                            {"Dialog", "FileName", name}});
    frmMain::PressSheetButton("cmdSaveAs");
    return;
  }
}
}  // namespace Kaltrin
