// The speed of a keyer that runs only on timers.
#include "station/timed_keyer.h"

namespace talven {

bool TimedKeyer::ChangeSpeed(int steps, long long nowMs) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_ || !TakeSpeed(next, nowMs)) return false;
    speedWpm_ = next;
    return true;
}

}  // namespace talven
