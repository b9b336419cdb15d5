/*
 * Sends the drawing out as a metafile or bitmap file, to the clipboard, or to the printer.
 * ConnectOutputCommands ties the handlers to menu actions and, where the table gives a key, to
 * toolbar buttons too. File and clipboard metafiles both go through Cad::ExportMetafile, while a
 * bitmap is taken from the canvas surface's own image.
 */
#include "tessaly/shell/output_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QBuffer>

#include "platform/atomic_file.h"
#include "platform/file_dialog.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "platform/message_box.h"
#include "tessaly/output/metafile_output.h"
#include "common/path_util.h"
#include "platform/print_dialog.h"
#include "platform/printer.h"
#include "tessaly/shell/printing.h"

namespace Tessaly {
namespace {

const QString kWrongExtension =
    QString::fromUtf8("ファイル名の拡張子は .emf (メタファイル) か .bmp (ビットマップファイル) にして下さい。\n");

// The extension of the file name alone (a folder's dots do not count), in upper case.
QString NameExtension(const QString& path) { return QFileInfo(path).suffix().toUpper(); }

bool AllowOverwrite(const QString& path, const QString& title) {
  if (!pathutil::FileExists(path.toStdString())) return true;
  return platform::MsgBox(path + QString::fromUtf8(" が既に存在します。\n上書きしますか？"),
                          platform::mb::Exclamation | platform::mb::YesNo, title) == platform::mb::Yes;
}

// The canvas as shown, at screen resolution, through a temporary file.
void SaveCanvasBitmap(const QString& path, const QString& title) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // The image is encoded in memory first and && stops at the first failure, so nothing is written
  // to path unless there is a canvas and its encoding succeeded.
  const bool saved = DrawForm && DrawForm->surface().Image().save(&out, "BMP") &&
                     platform::WriteFileAtomic(path, out.data());
  if (!saved)
    platform::MsgBox(QString::fromUtf8("ファイルを保存できませんでした。\n") + path,
                     platform::mb::Exclamation | platform::mb::SetForeground, title);
}

}  // namespace

// Only a refused overwrite goes round the loop again, with the name proposed afresh from the
// caption; a cancelled dialog, a save attempt and a wrong extension each end it.
void mnuFileSaveOut_Click() {
  if (!DrawForm) return;
  for (;;) {
    QString proposed = DrawForm->Caption();
    // Cuts from the last ".kzc" on, in upper or lower case: "plan.KZC" is proposed as "plan.emf",
    // and a caption without it is kept whole.
    const int kzc = proposed.lastIndexOf(".kzc", -1, Qt::CaseInsensitive);
    if (kzc >= 0) proposed = proposed.left(kzc);
    // With the first type's extension, which the dialog swaps when the user
    // chooses the other type.
    proposed += ".emf";
    platform::FileDialogRequest r;
    r.save = true;
    r.title = QString::fromUtf8("ファイルの保存");
    r.filter = QString::fromUtf8("メタファイル (*.emf)|*.emf|ビットマップファイル (*.bmp)|*.bmp");
    r.fileName = proposed;
    const QString path = platform::FileDialogs().Run(r);
    if (path.isEmpty()) return;
    // The returned name decides the format, not the filter chosen: "a.b/plan.bmp" gives "BMP", and
    // a name with no dot gives an empty string, which counts as a wrong extension.
    const QString ext = NameExtension(path);
    if (ext == "EMF") {
      const QString title = QString::fromUtf8("メタファイルの保存");
      if (!AllowOverwrite(path, title)) continue;
      Cad::ExportMetafile("FILE", path);
    } else if (ext == "BMP") {
      const QString title = QString::fromUtf8("ビットマップファイルの保存");
      if (!AllowOverwrite(path, title)) continue;
      SaveCanvasBitmap(path, title);
    } else {
      // Neither type: the user learns why nothing was written.
      platform::MsgBox(kWrongExtension + path, platform::mb::Exclamation | platform::mb::SetForeground, r.title);
    }
    return;
  }
}

void mnuEditCopy_Click() { Cad::ExportMetafile("ClipBoard", QString()); }

void mnuFilePrint_Click() {
  if (!DrawForm) return;
  platform::PrintDialogRequest r;
  r.title = QString::fromUtf8("印刷");
  r.flags = 264;
  if (!platform::PrintDialogs().Run(r, platform::ThePrinter())) return;
  PrintDrawing();
}

namespace {

const struct {
  const char* key;  // tbToolBar's button key
  QAction* frmMain::*item;
  void (*handler)();
} kOutputCommands[] = {
    {"印刷", &frmMain::mnuFilePrint, mnuFilePrint_Click},
    {"ｺﾋﾟｰ", &frmMain::mnuEditCopy, mnuEditCopy_Click},
    {nullptr, &frmMain::mnuFileSaveOut, mnuFileSaveOut_Click},
};

}  // namespace

void ConnectOutputCommands(frmMain* m) {
  // Connecting twice would run every command twice.
  if (m->property("OutputCommandsConnected").toBool()) return;
  m->setProperty("OutputCommandsConnected", true);
  for (const auto& c : kOutputCommands) QObject::connect(m->*c.item, &QAction::triggered, m, c.handler);
  // The earlier handler is captured by value before being replaced, so buttons missing from this
  // table still reach it. A handler assigned later without such chaining would cut these commands
  // off.
  auto before = m->tbToolBar->onButtonClick;
  m->tbToolBar->onButtonClick = [before](const QString& key, int pos) {
    for (const auto& c : kOutputCommands) {
      // The null test comes first because the save-out entry has no key; it is reached by its menu
      // action alone.
      if (c.key && key == QString::fromUtf8(c.key)) {
        c.handler();
        return;
      }
    }
    if (before) before(key, pos);
  };
}
}  // namespace Tessaly
