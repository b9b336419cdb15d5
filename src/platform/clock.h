// Time, timers and the "pump events until" waits. The programs run on the
// real clock; tests install a virtual clock whose waits jump from one timer
// deadline to the next, so a 2-second title screen takes no time at all.
#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic scale.
  virtual qint64 NowMs() = 0;
  // A repeating timer; returns an id for StopTimer.
  virtual int StartTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void StopTimer(int id) = 0;
  // Processes events, sleeping while none arrive, until done() holds or the
  // program is quitting.
  virtual void PumpUntil(const std::function<bool()>& done) = 0;
  // Waits without processing any event.
  virtual void Sleep(int ms) = 0;
};

Clock& TheClock();
void SetClock(std::shared_ptr<Clock> clock);
std::shared_ptr<Clock> CreateRealClock();

// Set when the program is closing: every pending wait returns.
void RequestQuit();
bool QuitRequested();
void ClearQuitRequest();

inline void PumpEventsUntil(const std::function<bool()>& done) { TheClock().PumpUntil(done); }

class VirtualClock : public Clock {
 public:
  qint64 NowMs() override { return now_; }
  int StartTimer(int intervalMs, std::function<void()> tick) override;
  void StopTimer(int id) override;
  // Pumps posted events, then advances to the next timer deadline, until
  // done() holds; gives up (stalled() true) when no timer is left to wait for.
  void PumpUntil(const std::function<bool()>& done) override;
  void Sleep(int ms) override { now_ += ms; }

  // Moves time forward, firing every timer that falls due on the way.
  void Advance(qint64 ms);
  bool stalled() const { return stalled_; }
  int activeTimers() const;

 private:
  struct Entry {
    int id;
    int interval;
    qint64 due;
    std::function<void()> tick;
  };
  std::vector<Entry> timers_;
  qint64 now_ = 0;
  int nextId_ = 1;
  bool stalled_ = false;
};

// A window's timer: interval and enabled state, ticking on TheClock().
class Timer {
 public:
  explicit Timer(int intervalMs = 0) : interval_(intervalMs) {}
  ~Timer() { SetEnabled(false); }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetInterval(int ms);
  int Interval() const { return interval_; }
  void SetEnabled(bool on);
  bool Enabled() const { return id_ != 0; }
  std::function<void()> onTimer;

 private:
  int interval_;
  int id_ = 0;
};

}  // namespace platform

class QWidget;
namespace platform {
// Shows a window application-modal and waits, processing events, until it
// is hidden or closed (the program's modal loop, run on TheClock()).
void ShowModal(QWidget* window);
}  // namespace platform
