/*
 * Brings DXF and SVG files in as new drawings and writes the drawing out as DXF, either to a
 * chosen file or straight to another program. Both imports share one path: ask for the file, close
 * the old drawing, read, then set the caption and zoom to fit, with only the reading step passed
 * in. The exports share CNV::SaveDxf and go no further when it fails. The last save folder and the
 * way of sending are kept in the settings.
 */
#include "tessaly/shell/exchange_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "platform/app_paths.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/output/dxf_export.h"
#include "tessaly/store/dxf_load.h"
#include "tessaly/store/dxf_scan.h"
#include "tessaly/shell/file_commands.h"
#include "platform/file_dialog.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/store/svg_import.h"
#include "tessaly/engine/property_combos.h"
#include "platform/message_box.h"
#include "tessaly/shell/module1.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "tessaly/engine/view.h"

namespace Tessaly {
namespace {

// The folder part of a path with its closing separator ("" when none).
QString FolderPart(const QString& path) {
  // Either kind of slash may close the folder part, so the later of the two counts; both searches
  // give -1 when there is none.
  const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut >= 0 ? path.left(cut + 1) : QString();
}

// The counterpart of FolderPart: the two results joined give the path again, and a path without a
// separator is all name.
QString NamePart(const QString& path) {
  const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut >= 0 ? path.mid(cut + 1) : path;
}

// The DXF and SVG opens: the chosen file read into a new drawing named
// after it; false when nothing was read.
bool OpenAsNewDrawing(const QString& title, const QString& filter, const std::function<bool(const QString&)>& read) {
  // The checks run before FileNew, so a cancelled dialog or a missing file costs the user nothing
  // of the open drawing.
  platform::FileDialogRequest r;
  r.title = title;
  r.filter = filter;
  const QString path = platform::FileDialogs().Run(r);
  if (path.isEmpty()) return false;
  // Also turns away a folder, which exists but is not a file.
  if (!QFileInfo(path).isFile()) {
    platform::MsgBox("ﾌｧｲﾙ[" + path + "]が見つかりません。", platform::mb::Exclamation | platform::mb::SetForeground,
                     "読み込み");
    return false;
  }
  // A drawing that would not close keeps the editor as it was.
  if (!FileNew() || !DrawForm) return false;
  if (!read(path)) return false;
  const QString name = NamePart(path);
  // Cuts at the first dot, not the last: plan.v2.dxf becomes plan.kzc. A name without a dot is
  // used unchanged.
  const int dot = name.indexOf('.');
  DrawForm->SetCaption(dot >= 0 ? name.left(dot) + ".kzc" : name);
  Cad::ZoomExtents();
  return true;
}

}  // namespace

// Works in two steps: the scan turns the DXF into a work file in the Temp folder, and the load
// fills the drawing from that file. The load is skipped when the scan fails.
void FileOpenDxf() {
  const bool read = OpenAsNewDrawing("DXFファイルを開く", "すべてのﾌｧｲﾙ (*.dxf)|*.dxf", [](const QString& path) {
    const std::string work = AppPath + "Temp\\Dxf.dat";
    // Override cursors stack in Qt, so each one set must be restored once; a return added between
    // the two calls would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool scanned = CNV::ScanDxf(path.toStdString(), work);
    if (scanned) CNV::LoadDxfData(work);
    QApplication::restoreOverrideCursor();
    return scanned;
  });
  // Set last, after the new drawing has been made, filled and zoomed, and only if something was
  // read.
  if (read) Cad::Modified = -1;
}

void FileOpenSvg() {
  // The import leaves the drawing unmodified.
  OpenAsNewDrawing("SVGファイルを開く", "すべてのﾌｧｲﾙ (*.svg)|*.svg", [](const QString& path) {
    // The colours are loaded before the import runs.
    Cad::LoadColorSettings();
    return Cad::ImportSvg(path.toStdString());
  });
}

void FileSaveDxf() {
  if (!DrawForm) return;
  const QString caption = DrawForm->Caption();
  const int at = caption.indexOf(".kzc", 0, Qt::CaseInsensitive);
  // At least one character must stand before the extension, so a caption of just .kzc proposes no
  // name.
  QString proposal = at >= 1 ? caption.left(at) + ".dxf" : QString();
  const QString savedFolder = platform::GetSetting("Settings", "SaveDxfPath");
  // The remembered folder keeps its closing separator, so the name can be appended directly:
  // plan.kzc with D:/out/ proposes D:/out/plan.dxf.
  if (!savedFolder.isEmpty()) proposal = savedFolder + NamePart(proposal);
  // Left only by cancelling the dialog or by a successful save.
  for (;;) {
    platform::FileDialogRequest r;
    r.save = true;
    r.title = "DXFファイルを保存";
    r.filter = " 図面ﾌｧｲﾙ DXF (*.dxf)|*.dxf";
    r.fileName = proposal;
    const QString path = platform::FileDialogs().Run(r);
    if (path.isEmpty()) return;
    if (CNV::SaveDxf(path.toStdString())) {
      const QString folder = FolderPart(path);
      platform::SaveSetting("Settings", "SaveDxfPath", folder.isEmpty() ? path : folder);
      return;
    }
    // The writer has said why; ask again with the path just chosen.
    proposal = path;
  }
}

// Mode 0 writes to the documents folder and opens the file with the system's program for it; mode
// 1 writes beside a configured program and starts that. Any other value does nothing.
void FileSendObject() {
  if (!DrawForm) return;
  platform::ProcessService& processes = platform::Processes();
  const double mode = platform::GetSettingNumber("Dialog", "DxfRunOpt");
  if (mode == 0) {
    const QString documents = processes.DocumentsFolder();
    if (documents.isEmpty()) return;
    const QString path = QDir(documents).filePath("ObjDraw1.dxf");
    // Nothing is opened when the drawing could not be written.
    if (!CNV::SaveDxf(path.toStdString())) return;
    processes.OpenDocument(path);
  } else if (mode == 1) {
    const QString program = platform::GetSetting("Dialog", "DxfRunFile");
    if (program.isEmpty() || !QFileInfo(program).isFile()) {
      platform::MsgBox("指定されたアプリケーションが見つかりません、設定を行ってから実行してください。",
                       platform::mb::Exclamation | platform::mb::SetForeground, QString::fromStdString(EditionName));
      // Stored before the dialog opens. The command then returns, so the user has to send again
      // after choosing a program.
      platform::SaveSetting("Dialog", "DlgOption", "1");
      ShowOptionsDialog();
      return;
    }
    // The file goes into the program's own folder under a fixed name, so that folder must be
    // writable.
    const QString folder = FolderPart(program);
    const QString path = folder + "ObjDraw1.dxf";
    if (!CNV::SaveDxf(path.toStdString())) return;
    // The program is started in its own folder with the full path of the
    // file as its one argument; no shell sees the names.
    if (!processes.StartDetached(program, {path}, folder))
      platform::MsgBox("ﾌﾟﾛｸﾞﾗﾑ[" + program + "]を起動できませんでした。",
                       platform::mb::Exclamation | platform::mb::SetForeground, QString::fromStdString(EditionName));
  }
}

// A hook to be filled from elsewhere, which lets this code open the dialog without depending on
// it.
hooks::Hook<void()> ShowOptionsDialog{"ShowOptionsDialog"};

void ConnectExchangeCommands(frmMain* m) {
  QObject::connect(m->mnuFileOpenDxf, &QAction::triggered, m, [] { FileOpenDxf(); });
  QObject::connect(m->mnuFileOpenSvg, &QAction::triggered, m, [] { FileOpenSvg(); });
  QObject::connect(m->mnuFileSaveDxf, &QAction::triggered, m, [] { FileSaveDxf(); });
  QObject::connect(m->mnuFileObjOut, &QAction::triggered, m, [] { FileSendObject(); });
  // The handler already installed is copied and called for every key not taken here, so this must
  // run after that handler is set. An empty one is skipped.
  auto previous = m->tbToolBar->onButtonClick;
  m->tbToolBar->onButtonClick = [previous](const QString& key, int pos) {
    if (key == "ｵﾌﾞｼﾞｪｸﾄを送る") FileSendObject();
    else if (key == "読み込み") FileOpenDxf();
    else if (previous) previous(key, pos);
  };
}
}  // namespace Tessaly
