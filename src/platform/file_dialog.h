// Open and save dialogs: Qt dialogs in the programs, scripted answers in tests.
#pragma once

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace platform {

struct FileDialogRequest {
  bool save = false;
  QString title;
  QString filter;        // the system's form: "description|*.ext|description|*.ext"
  QString fileName;      // proposed name (may hold a folder)
  QString initialDir;
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen path, or an empty text when the user cancelled.
  virtual QString Run(const FileDialogRequest& request) = 0;
};

FileDialogService& FileDialogs();
void SetFileDialogService(std::shared_ptr<FileDialogService> service);
std::shared_ptr<FileDialogService> CreateQtFileDialogService();

// "a|*.x|b|*.y" to Qt's "a (*.x);;b (*.y)".
QString ToQtFilter(const QString& filter);

class ScriptedFileDialogs : public FileDialogService {
 public:
  void Answer(const QString& path) { answers_.push_back(path); }
  QString Run(const FileDialogRequest& request) override;
  std::vector<FileDialogRequest> requests;
  std::vector<QString> failures;

 private:
  std::deque<QString> answers_;
};

}  // namespace platform
