// Starting other programs and documents: never through a shell, always with
// an argument vector.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class ProcessService {
 public:
  virtual ~ProcessService() = default;
  // The user's documents folder, without a closing separator.
  virtual QString DocumentsFolder() = 0;
  // Opens a document with the desktop's program for its type; false when
  // nothing could be started.
  virtual bool OpenDocument(const QString& path) = 0;
  // Starts a program without waiting, in the given working folder.
  virtual bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
};

ProcessService& Processes();
void SetProcessService(std::shared_ptr<ProcessService> service);
std::shared_ptr<ProcessService> CreateQtProcessService();

// Records what would be started (tests).
class RecordingProcesses : public ProcessService {
 public:
  struct Started {
    QString program;
    QStringList arguments;
    QString workingDir;
  };
  QString documents;
  std::vector<QString> opened;
  std::vector<Started> started;
  QString DocumentsFolder() override;
  bool OpenDocument(const QString& path) override;
  bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDir) override;
};

}  // namespace platform
