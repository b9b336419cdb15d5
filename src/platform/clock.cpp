/*
 * Keeps the quit flag that pending waits test, and builds the window timer and the modal wait on
 * whichever clock TheClock() returns.
 */
#include "platform/clock.h"

#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

bool g_quit = false;

}  // namespace

void RequestQuit() { g_quit = true; }
bool QuitRequested() { return g_quit; }
void ClearQuitRequest() { g_quit = false; }

void Timer::SetInterval(int ms) {
  interval_ = ms;
  // Restarting counts the new interval from now; zero or less leaves the timer stopped.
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

void ShowModal(QWidget* window) {
  // Handling events may delete the window; the QPointer then turns null and ends the wait.
  QPointer<QWidget> w(window);
  w->setWindowModality(Qt::ApplicationModal);
  w->show();
  PumpEventsUntil([&w] { return w.isNull() || !w->isVisible(); });
}

}  // namespace platform
