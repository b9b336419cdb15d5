// Starting a program and waiting for it: events are served during the wait,
// the wait ends with the process, and a program that cannot start ends it at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/process.h"

namespace {

TEST(ProcessWait, ServesEventsUntilTheProgramHasEnded) {
  QTemporaryDir dir;
  const QString mark = dir.filePath("ended");
  auto processes = platform::CreateQtProcessService();
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(processes->StartAndWait("/bin/sh", {"-c", "sleep 0.3; : > ended"}, dir.path(),
                                      platform::WindowShow::Hidden));
  EXPECT_GE(clock.elapsed(), 250);
  EXPECT_TRUE(QFile::exists(mark)) << "the wait ends after the program, in its working folder";
  EXPECT_GT(ticks, 3) << "events are processed while the program runs";

  clock.restart();
  EXPECT_FALSE(processes->StartAndWait(dir.filePath("no-such-program"), {}, dir.path(),
                                       platform::WindowShow::Normal));
  EXPECT_LT(clock.elapsed(), 2000);
}

}  // namespace
