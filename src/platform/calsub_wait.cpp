/*
 * Blocks the caller by sleeping on the platform clock and measuring again, so a sleep that ends
 * early is made up by another.
 */
#include "platform/calsub_wait.h"

#include <cmath>
#include <limits>

#include "platform/clock.h"

namespace CalSub {

void Wait(double seconds) {
  platform::Clock& clock = platform::TheClock();
  const qint64 start = clock.NowMs();
  // Written as a negation so that NaN returns here too.
  if (!(seconds > 0)) return;
  const double wantMs = std::fmin(seconds * 1000.0, double(std::numeric_limits<qint64>::max() / 2));
  for (;;) {
    const qint64 elapsed = clock.NowMs() - start;
    if (double(elapsed) >= wantMs) return;
    // Rounded up so that a remainder of 0.5 ms sleeps 1 ms instead of becoming Sleep(0).
    const double left = std::ceil(wantMs - double(elapsed));
    clock.Sleep(static_cast<int>(std::fmin(left, double(std::numeric_limits<int>::max()))));
  }
}

}  // namespace CalSub
