// Starting programs and documents on Qt: QProcess and the desktop services.
#include "platform/process.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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
};

}  // namespace

ProcessService& Processes() { return CurrentService<ProcessService>(CreateQtProcessService); }

void SetProcessService(std::shared_ptr<ProcessService> service) { InstallService(std::move(service)); }
std::shared_ptr<ProcessService> CreateQtProcessService() { return std::make_shared<QtProcesses>(); }

}  // namespace platform
