#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>

namespace platform {
namespace {

bool g_quit = false;

class RealClock : public Clock {
 public:
  RealClock() { elapsed_.start(); }
  qint64 NowMs() override { return elapsed_.elapsed(); }

  int StartTimer(int intervalMs, std::function<void()> tick) override {
    auto* t = new QTimer;
    t->setInterval(intervalMs);
    QObject::connect(t, &QTimer::timeout, t, [tick = std::move(tick)] { tick(); });
    int id = nextId_++;
    timers_[id] = t;
    t->start();
    return id;
  }

  void StopTimer(int id) override {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
  }

  void PumpUntil(const std::function<bool()>& done) override {
    if (!QCoreApplication::instance()) return;
    while (!done() && !g_quit && !QCoreApplication::closingDown())
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }

  void Sleep(int ms) override {
    // The system's fixed wait processes no events; a monotonic clock is not
    // fooled by the time of day passing midnight.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QThread::msleep(std::min<qint64>(20, ms - t.elapsed()));
  }

 private:
  QElapsedTimer elapsed_;
  std::map<int, QTimer*> timers_;
  int nextId_ = 1;
};

std::shared_ptr<Clock>& Current() {
  static std::shared_ptr<Clock> clock;
  return clock;
}

}  // namespace

Clock& TheClock() {
  auto& c = Current();
  if (!c) c = CreateRealClock();
  return *c;
}

void SetClock(std::shared_ptr<Clock> clock) { Current() = std::move(clock); }
std::shared_ptr<Clock> CreateRealClock() { return std::make_shared<RealClock>(); }

void RequestQuit() { g_quit = true; }
bool QuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

int VirtualClock::StartTimer(int intervalMs, std::function<void()> tick) {
  int id = nextId_++;
  timers_.push_back({id, std::max(1, intervalMs), now_ + std::max(1, intervalMs), std::move(tick)});
  return id;
}

void VirtualClock::StopTimer(int id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Entry& e) { return e.id == id; }),
                timers_.end());
}

int VirtualClock::activeTimers() const { return static_cast<int>(timers_.size()); }

void VirtualClock::Advance(qint64 ms) {
  const qint64 target = now_ + ms;
  for (;;) {
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end() || next->due > target) break;
    now_ = next->due;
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
    if (done() || g_quit) return;
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == timers_.end()) {
      stalled_ = true;
      return;
    }
    Advance(next->due - now_);
  }
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  if (Enabled()) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void Timer::SetEnabled(bool on) {
  if (on == Enabled()) return;
  if (on) {
    if (interval_ <= 0) return;
    id_ = TheClock().StartTimer(interval_, [this] {
      if (onTimer) onTimer();
    });
  } else {
    TheClock().StopTimer(id_);
    id_ = 0;
  }
}

}  // namespace platform

#include <QPointer>
#include <QWidget>

namespace platform {

void ShowModal(QWidget* window) {
  QPointer<QWidget> w(window);
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  PumpEventsUntil([&w] { return w.isNull() || !w->isVisible(); });
}

}  // namespace platform
