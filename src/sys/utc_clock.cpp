// The system clock through time(2), broken down in UTC.
#include "sys/utc_clock.h"

#include <ctime>

namespace talven {

UtcMoment ReadUtcClock() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

}  // namespace talven
