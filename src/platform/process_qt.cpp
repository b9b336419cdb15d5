// Starting programs and documents on Qt: QProcess and the desktop services.
#include "platform/process.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/clock.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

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
                    const std::function<void()>& started) override {
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) return false;
    if (started) started();
    // The process state, not an exit code, tells that it has ended.
    PumpEventsUntil([&] { return process.state() == QProcess::NotRunning; });
    if (process.state() != QProcess::NotRunning) process.waitForFinished(-1);
    return true;
  }
};

}  // namespace

ProcessService& Processes() { return CurrentService<ProcessService>(CreateQtProcessService); }

void SetProcessService(std::shared_ptr<ProcessService> service) { InstallService(std::move(service)); }
std::shared_ptr<ProcessService> CreateQtProcessService() { return std::make_shared<QtProcesses>(); }

}  // namespace platform
