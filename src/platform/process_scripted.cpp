// The recording processes of the tests: what would be started, nothing started.
#include "platform/process.h"

namespace platform {

QString RecordingProcesses::DocumentsFolder() { return documents; }

bool RecordingProcesses::OpenDocument(const QString& path) {
  opened.push_back(path);
  return true;
}

bool RecordingProcesses::StartDetached(const QString& program, const QStringList& arguments,
                                       const QString& workingDir) {
  // The show field is left out and keeps its default, Normal.
  started.push_back({program, arguments, workingDir});
  return true;
}

bool RecordingProcesses::StartAndWait(const QString& program, const QStringList& arguments,
                                      const QString& workingDir, WindowShow show) {
  waited.push_back({program, arguments, workingDir, show});
  // The run is recorded first, so the callback finds it in the list. Its argument refers into that
  // vector and is good only until the vector grows.
  if (onWait) onWait(waited.back());
  return true;
}

}  // namespace platform
