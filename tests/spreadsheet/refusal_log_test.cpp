// A refused step of a report or an export goes to the log under its category.
#include <gtest/gtest.h>

#include <QLoggingCategory>
#include <QStringList>

#include "spreadsheet/refusal_log.h"

namespace {

// Routes Qt's log through Capture while two steps run, then compares what was logged; a message
// handler is a plain function pointer and can carry no state, so it reaches the test's list
// through this pointer.
QStringList* Seen = nullptr;

void Capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (Seen) Seen->push_back(QString::fromUtf8(context.category) + " " + message);
}

TEST(RefusalLog, ARefusedStepIsLoggedAndTheRunGoesOn) {
  QStringList seen;
  Seen = &seen;
  const QtMessageHandler previous = qInstallMessageHandler(Capture);
  const spreadsheet::Outcome refused =
      spreadsheet::AttemptLogged("area sheet", [] { throw spreadsheet::Refused("no sheet at position 4"); });
  const spreadsheet::Outcome done = spreadsheet::AttemptLogged("formula sheet", [] {});
  // The old handler returns before the pointer is cleared and the local list ends, so no later
  // message can reach either.
  qInstallMessageHandler(previous);
  Seen = nullptr;

  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "no sheet at position 4");
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(seen, QStringList{"quendra.spreadsheet.refused area sheet : no sheet at position 4"});
}

}  // namespace
