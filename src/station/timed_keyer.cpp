// The speed of a keyer that runs only on timers.
#include "station/timed_keyer.h"

namespace talven {

bool TimedKeyer::ChangeSpeed(int steps, Moment now) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_ || !TakeSpeed(next, now)) return false;
    speedWpm_ = next;
    return true;
}

}  // namespace talven
