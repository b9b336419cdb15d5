// CalSub's fixed wait: blocks for a number of seconds on the platform clock
// without processing events.
#pragma once

namespace CalSub {

// Returns once that many seconds have passed on the program's monotonic
// clock (so passing midnight does not matter); zero or fewer return at once.
void Wait(double seconds);

}  // namespace CalSub
