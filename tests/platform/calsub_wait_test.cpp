// The fixed wait runs on the program's clock and processes no events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/calsub_wait.h"
#include "test_env.h"

namespace {

TEST(CalSubWait, WaitsTheRequestedTimeOnTheClock) {
  TestEnv env;
  const qint64 start = env.clock->NowMs();
  CalSub::Wait(2.0);
  EXPECT_EQ(env.clock->NowMs() - start, 2000);
  CalSub::Wait(0);
  CalSub::Wait(-5);
  EXPECT_EQ(env.clock->NowMs() - start, 2000) << "zero or fewer seconds return at once";
  // 1.5 ms is rounded up to 2, so the total becomes 2002.
  CalSub::Wait(0.0015);
  EXPECT_EQ(env.clock->NowMs() - start, 2002) << "a fraction of a millisecond still waits it out";
}

TEST(CalSubWait, ProcessesNoEventsMeanwhile) {
  TestEnv env;
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  int ticks = 0;
  // Due twenty times within the two seconds, had the wait run timers.
  int id = env.clock->StartTimer(100, [&] { ++ticks; });
  CalSub::Wait(2.0);
  EXPECT_FALSE(fired);
  EXPECT_EQ(ticks, 0) << "no timer runs during the wait";
  env.clock->StopTimer(id);
  // Lets the pending single shot run now, while the variable it refers to still exists.
  QCoreApplication::processEvents();
}

}  // namespace
