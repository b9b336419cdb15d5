// The virtual clock, timers and the waits built on them.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/clock.h"

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetClock(clock); }
  // The clock and the quit request are shared by the whole program. A request left standing would
  // end the waits of the next test at once.
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::ClearQuitRequest();
  }
  std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
};

TEST_F(ClockTest, TimerTicksAtItsIntervalUntilDisabled) {
  platform::Timer t(500);
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  clock->Advance(499);
  EXPECT_EQ(ticks, 0);
  clock->Advance(1);
  EXPECT_EQ(ticks, 1);
  clock->Advance(1000);
  // Ticks fall due at 1000 and 1500, and one Advance across both runs the handler twice.
  EXPECT_EQ(ticks, 3);
  t.SetEnabled(false);
  clock->Advance(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(clock->activeTimers(), 0);
}

TEST_F(ClockTest, PumpJumpsToTheTimerThatEndsTheWait) {
  bool done = false;
  platform::Timer t(2000);
  t.onTimer = [&] { done = true; };
  t.SetEnabled(true);
  // The virtual clock does not move by itself, so the pump has to carry it forward to the next due
  // timer, here at 2000.
  platform::PumpEventsUntil([&] { return done; });
  EXPECT_TRUE(done);
  EXPECT_EQ(clock->NowMs(), 2000);
  EXPECT_FALSE(clock->stalled());
}

TEST_F(ClockTest, WaitsEndWhenNothingCanEndThemOrTheProgramQuits) {
  // No timer is active and the condition stays false, so the pump gives up and marks the clock as
  // stalled.
  platform::PumpEventsUntil([] { return false; });
  EXPECT_TRUE(clock->stalled());

  platform::Timer t(100);
  t.onTimer = [] { platform::RequestQuit(); };
  t.SetEnabled(true);
  platform::PumpEventsUntil([] { return false; });
  EXPECT_TRUE(platform::QuitRequested());
  // The second wait ended through the quit request, so the earlier stalled mark must be gone.
  EXPECT_FALSE(clock->stalled());
}

TEST_F(ClockTest, FixedWaitPassesTimeWithoutFiringTimers) {
  int ticks = 0;
  platform::Timer t(100);
  t.onTimer = [&] { ++ticks; };
  t.SetEnabled(true);
  // Twenty ticks would fall due in this time.
  platform::TheClock().Sleep(2000);
  EXPECT_EQ(clock->NowMs(), 2000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(ClockTest, ModalWindowWaitEndsWhenTheWindowHides) {
  QWidget w;
  platform::Timer t(300);
  t.onTimer = [&] { w.hide(); };
  t.SetEnabled(true);
  platform::ShowModal(&w);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(clock->NowMs(), 300);
}
