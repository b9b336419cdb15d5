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
  // Starts a program and waits, processing events, until its process has
  // ended; started runs once it is running. False when it could not start.
  virtual bool StartAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                            const std::function<void()>& started) = 0;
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
  // Records the start, runs started, then whileRunning (the test's look at
  // the waiting program), and returns as if the program had ended.
  bool StartAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                    const std::function<void()>& started) override;
  std::function<void()> whileRunning;
};

}  // namespace platform
