// Starting programs and documents on Qt: QProcess and the desktop services.
#include "platform/process.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/clock.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

// Both waiting methods keep the child in a local QProcess and pump the event loop themselves, so
// the caller's windows stay alive. Code run by those events can therefore re-enter the caller
// before the call returns.
class QtProcesses : public ProcessService {
 public:
  QString DocumentsFolder() override {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  }
  bool OpenDocument(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
  bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDir) override {
    return QProcess::startDetached(program, arguments, workingDir);
  }
  bool StartAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                    WindowShow) override {
    // The window state is the program's own affair on this desktop.
    QProcess process;
    // The child writes straight to this process's own output and error streams, so no pipe has to
    // be drained while waiting.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    if (!process.waitForStarted()) return false;
    // The process's end wakes the loop; events are served meanwhile.
    while (process.state() != QProcess::NotRunning && !QuitRequested() && !QCoreApplication::closingDown())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // True says only that the program started: its exit code is not looked at, and a quit request
    // also ends the loop.
    return true;
  }
  RunOutcome RunToEnd(const QString& program, const QStringList& arguments, const QString& workingDir) override {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    if (!process.waitForStarted()) return {};
    while (process.state() != QProcess::NotRunning && !QuitRequested() && !QCoreApplication::closingDown())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // A quit or shutdown ended the loop first. With waited false, the 0 is not to be read as a
    // successful end.
    if (process.state() != QProcess::NotRunning) return {true, false, 0};
    // A crash has no usable exit code and is given as -1; a program that ends normally with code 3
    // gives {true, true, 3}.
    return {true, true, process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
  }
  bool PrinterInstalled(const QString& name) override {
    if (name.isEmpty()) return !QPrinterInfo::defaultPrinterName().isEmpty();
    return QPrinterInfo::availablePrinterNames().contains(name);
  }
};

}  // namespace

ProcessService& Processes() { return CurrentService<ProcessService>(CreateQtProcessService); }

// A null service empties the slot, and the next Processes() call then creates the Qt one.
// References obtained from Processes() earlier do not keep the replaced service alive.
void SetProcessService(std::shared_ptr<ProcessService> service) { InstallService(std::move(service)); }
std::shared_ptr<ProcessService> CreateQtProcessService() { return std::make_shared<QtProcesses>(); }

}  // namespace platform
