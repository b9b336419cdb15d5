// The recording help of the tests: the help files asked for, no window shown.
#include "platform/help.h"

namespace platform {

bool RecordingHelp::ShowContents(const QString& helpFile, QString* error) {
  contents.push_back(helpFile);
  if (failure.isEmpty()) return true;
  if (error) *error = failure;
  return false;
}

bool RecordingHelp::ShowTopic(const QString& helpFile, int topic, QString* error) {
  topics.push_back({helpFile, topic});
  if (failure.isEmpty()) return true;
  if (error) *error = failure;
  return false;
}

bool RecordingHelp::ShowIndex(const QString& helpFile, QString* error) {
  indexes.push_back(helpFile);
  if (failure.isEmpty()) return true;
  if (error) *error = failure;
  return false;
}

}  // namespace platform
