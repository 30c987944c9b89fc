// The system's clock in UTC, for what is stamped outside the console's run: the exports
// written from the command line.
#pragma once

namespace talven {

struct UtcMoment {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

UtcMoment ReadUtcClock();

}  // namespace talven
