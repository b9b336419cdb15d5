/*
 * Builds one process-wide environment on first use and hands it to the harnesses. TheSetup makes
 * the temporary folder, the Qt application, the settings and the answering services together;
 * ProgramFolder goes through it, and WriteFile and SmallWorkbookPath go through ProgramFolder, so
 * any of them may be called first. StartEditor adds the main window on top of that, once per
 * process. CloseDrawing undoes what one input opened, so that the next input starts without a
 * drawing window.
 */
#include "fuzz_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "common/path_util.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "spreadsheet/workbook.h"
#include "tessaly/shell/frm_draw.h"
#include "tessaly/shell/frm_main.h"
#include "tessaly/shell/module1.h"
#include "tessaly/shell/pendrex.h"
#include "common/app_path.h"
#include "tessaly/store/app_globals.h"
#include "tessaly/store/cad_store.h"

namespace fuzz {
// The harnesses stand outside the programs; this one drives the editor.
using namespace Tessaly;
namespace {

// Every box is answered with its first button, at once.
class AnsweringBoxes : public platform::MessageBoxService {
 public:
  // The low four bits of the style name the button set, so icon and default-button bits above them
  // do not matter. Both sets with a Yes button get No, and any other set gets OK.
  int Show(const QString&, int style, const QString&) override {
    return (style & 0xF) == platform::mb::YesNo || (style & 0xF) == platform::mb::YesNoCancel ? platform::mb::No
                                                                                            : platform::mb::OK;
  }
};

// Every file dialog is cancelled.
class CancellingDialogs : public platform::FileDialogService {
 public:
  QString Run(const platform::FileDialogRequest&) override { return QString(); }
};

struct Setup {
  QTemporaryDir dir;
  std::unique_ptr<QApplication> app;
  std::string folder;
  Setup() {
    // The environment has to be in place before the QApplication is constructed, because Qt picks
    // its platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    // The editor's single-instance lock of its own: a copy running elsewhere
    // on the machine would otherwise stop the editor from starting.
    qputenv("XDG_RUNTIME_DIR", (dir.path() + "/runtime").toUtf8());
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // cannot be locals of the constructor.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    for (const char* d : {"Support", "Templates", "Temp", "Dxf", "List", "Guidance", "config", "runtime"}) QDir(dir.path()).mkpath(d);
    // XDG asks for a runtime directory that its owner alone can enter, mode 0700.
    QFile::setPermissions(dir.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    folder = (dir.path() + "/").toStdString();
    AppPath = folder;
    EditionName = "Tessaly";
    platform::SaveSetting("Settings", "AppPath", QString::fromStdString(folder));
    platform::SetMessageBoxService(std::make_shared<AnsweringBoxes>());
    platform::SetFileDialogService(std::make_shared<CancellingDialogs>());
  }
};

// Never destroyed: the windows and the application would otherwise be torn
// down in the wrong order after the fuzzer's exit.
Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

}  // namespace

const std::string& ProgramFolder() { return TheSetup().folder; }

// Truncating matters because harnesses reuse the same names: a short input must not keep the tail
// of a longer one before it.
std::string WriteFile(const std::string& relative, std::string_view bytes) {
  const std::string path = pathutil::Resolve(ProgramFolder() + relative);
  QDir().mkpath(QString::fromStdString(pathutil::FolderOf(path)));
  QFile f(QString::fromStdString(path));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes.data(), qint64(bytes.size()));
  return path;
}

const std::string& SmallWorkbookPath() {
  static const std::string path = [] {
    auto book = spreadsheet::Workbook::New();
    spreadsheet::Worksheet& sheet = book->Sheets(1);
    sheet.Cells(1, 1).SetValue(1.5);
    sheet.Cells(1, 2).SetValue("延長");
    // With A1 at 1.5 and B3 of the second sheet at 4, this comes to 7, and the next formula to 8.5
    // followed by the text of B1.
    sheet.Cells(2, 1).SetFormula("=A1*2+Sheet2!B3");
    sheet.Cells(3, 1).SetFormula("=SUM(A1:A2)&B1");
    book->Sheets(2).Cells(3, 2).SetValue(4.0);
    const std::string file = ProgramFolder() + "Temp/Small.xlsx";
    std::string error;
    if (!book->Save(file, error)) std::abort();
    return file;
  }();
  return path;
}

void StartEditor() {
  // Harnesses call this for each input; after the first call the loaded window is kept.
  if (MainForm) return;
  ProgramFolder();
  // The layer list and the settings must be written before Main, which reads them as the editor
  // starts.
  WriteFile("Templates/Layer.txt", "0\r\nA\r\n");
  platform::SaveSetting("Color", "BackColor", "White");
  platform::SaveSetting("Scale", "PaperSize", "3");
  platform::SaveSetting("Scale", "Scale", "5");
  if (!Pendrex::Main({})) std::abort();
  MainForm->resize(800, 600);
}

void CloseDrawing() {
  if (!DrawForm) return;
  // Clearing the flag first lets the window close without a question about saving.
  Tessaly::Cad::Modified = 0;
  DrawForm->CloseDrawing();
  // Deferred deletions normally wait for the event loop; sent here by hand, they do not pile up
  // from input to input.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace fuzz
