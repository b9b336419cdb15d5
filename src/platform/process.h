// Starting other programs and documents: never through a shell, always with
// an argument vector.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// How a started program's window first shows: a request that a desktop
// may not honour for a program of its own.
enum class WindowShow { Hidden, Normal, Maximized };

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
  // ended; false (at once) when it could not be started.
  virtual bool StartAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                            WindowShow show) = 0;

  // A run whose end tells whether the program did its work.
  struct RunOutcome {
    bool started = false;
    bool waited = false;  // false: the service only started it, its end is unknown
    int exitCode = 0;     // when waited: 0 for a normal end with code 0
  };
  // Starts a program without a window and waits, processing events, until
  // it has ended. A service that cannot wait starts it detached.
  virtual RunOutcome RunToEnd(const QString& program, const QStringList& arguments, const QString& workingDir) {
    return {StartDetached(program, arguments, workingDir), false, 0};
  }
  // Whether a printer of that name ("" for the default one) is installed;
  // a service that cannot tell says yes and leaves it to the program.
  virtual bool PrinterInstalled(const QString& name) {
    (void)name;
    return true;
  }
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
    WindowShow show = WindowShow::Normal;
  };
  QString documents;
  std::vector<QString> opened;
  std::vector<Started> started;
  // The programs waited for; onWait plays each while the caller waits.
  std::vector<Started> waited;
  std::function<void(const Started&)> onWait;
  QString DocumentsFolder() override;
  bool OpenDocument(const QString& path) override;
  bool StartDetached(const QString& program, const QStringList& arguments, const QString& workingDir) override;
  bool StartAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                    WindowShow show) override;
};

}  // namespace platform
