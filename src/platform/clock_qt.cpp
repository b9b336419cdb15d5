// The real clock on Qt: QTimer timers and waits that sleep in the event loop.
#include "platform/clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>

#include "platform/service_slot.h"

namespace platform {
namespace {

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
    while (!done() && !QuitRequested() && !QCoreApplication::closingDown())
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

}  // namespace

Clock& TheClock() { return CurrentService<Clock>(CreateRealClock); }

void SetClock(std::shared_ptr<Clock> clock) { InstallService(std::move(clock)); }
std::shared_ptr<Clock> CreateRealClock() { return std::make_shared<RealClock>(); }

}  // namespace platform
