// The monotonic clock through clock_gettime.
#include "sys/steady_clock.h"

#include <ctime>

namespace talven {

Moment SteadyNow() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return MomentAtMs(static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

}  // namespace talven
