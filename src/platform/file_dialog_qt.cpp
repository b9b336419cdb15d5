// The open and save dialogs on Qt: the service the programs use unless a test installs another.
#include "platform/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/app_paths.h"
#include "platform/service_slot.h"

namespace platform {
namespace {

class QtFileDialogs : public FileDialogService {
 public:
  QString Run(const FileDialogRequest& r) override {
    // The system's paths use "\\": as a name it would stand whole in the name box.
    QString start = QString(r.fileName).replace('\\', '/');
    if (!r.initialDir.isEmpty() && !start.contains('/')) start = QString(r.initialDir).replace('\\', '/') + "/" + start;
    if (const int slash = start.lastIndexOf('/'); slash > 0) start = ResolvePath(start.left(slash)) + start.mid(slash);
    const QString filter = ToQtFilter(r.filter);
    QWidget* parent = QApplication::activeWindow();
    return r.save ? QFileDialog::getSaveFileName(parent, r.title, start, filter, nullptr,
                                                 QFileDialog::DontConfirmOverwrite)
                  : QFileDialog::getOpenFileName(parent, r.title, start, filter);
  }
};

}  // namespace

FileDialogService& FileDialogs() { return CurrentService<FileDialogService>(CreateQtFileDialogService); }

void SetFileDialogService(std::shared_ptr<FileDialogService> service) { InstallService(std::move(service)); }
std::shared_ptr<FileDialogService> CreateQtFileDialogService() { return std::make_shared<QtFileDialogs>(); }

QString ToQtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

}  // namespace platform
