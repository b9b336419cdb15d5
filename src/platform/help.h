// Help files: HTML pages in the program folder shown in the program's help
// window. A help file named the Windows way ("…/Tessaly.hlp") is the page of
// the same name with ".html". Tests install a recording stand-in.
#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace platform {

class HelpService {
 public:
  virtual ~HelpService() = default;
  // Shows the contents of the help file; false with the reason in *error.
  virtual bool ShowContents(const QString& helpFile, QString* error) = 0;
  // Shows the topic of that number (the page's anchor "topic<n>").
  virtual bool ShowTopic(const QString& helpFile, int topic, QString* error) = 0;
  // Shows the help file's index (the page's anchor "index").
  virtual bool ShowIndex(const QString& helpFile, QString* error) = 0;
};

HelpService& Help();
void SetHelpService(std::shared_ptr<HelpService> service);
std::shared_ptr<HelpService> CreateQtHelpService();

// The page shown for a help file, found without regard to case; empty when
// there is none. A relative name is never looked up in the current folder.
QString HelpPagePath(const QString& helpFile);
// The reason given when the page is missing.
QString MissingHelpText(const QString& helpFile);

class RecordingHelp : public HelpService {
 public:
  bool ShowContents(const QString& helpFile, QString* error) override;
  bool ShowTopic(const QString& helpFile, int topic, QString* error) override;
  bool ShowIndex(const QString& helpFile, QString* error) override;
  std::vector<QString> contents, indexes;
  std::vector<std::pair<QString, int>> topics;
  // When set, every request fails with it.
  QString failure;
};

}  // namespace platform
