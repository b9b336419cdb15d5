// The virtual clock of the tests: waits jump from one timer deadline to the next.
#include "platform/clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace platform {

int VirtualClock::StartTimer(int intervalMs, std::function<void()> tick) {
  int id = nextId_++;
  // Intervals are raised to at least 1 ms; with 0 a timer would stay due at the same moment and
  // the loop in Advance would not end.
  timers_.push_back({id, std::max(1, intervalMs), now_ + std::max(1, intervalMs), std::move(tick)});
  return id;
}

void VirtualClock::StopTimer(int id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; }),
                timers_.end());
}

int VirtualClock::activeTimers() const { return static_cast<int>(timers_.size()); }

// Fires due timers in order of deadline, setting now_ to each: with one 100 ms timer started at 0,
// Advance(250) ticks at 100 and 200 and ends at 250.
void VirtualClock::Advance(qint64 ms) {
  const qint64 target = now_ + ms;
  for (;;) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > target) break;
    now_ = next->due;
    // Rescheduled before the tick, since the tick may change timers_ and leave next dangling.
    next->due += next->interval;
    // The tick may stop or start timers, so call a copy.
    std::function<void()> tick = next->tick;
    tick();
  }
  now_ = target;
}

void VirtualClock::PumpUntil(const std::function<bool()>& done) {
  stalled_ = false;
  for (;;) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (done() || QuitRequested()) return;
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end()) {
      stalled_ = true;
      return;
    }
    // Goes just to the nearest deadline, so done() is tested again once the timers due then have
    // fired.
    Advance(next->due - now_);
  }
}

}  // namespace platform
