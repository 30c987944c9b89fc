// The system's monotonic clock, which no change of the time of day moves.
#pragma once

#include "sys/moment.h"

namespace talven {

// Now on the monotonic clock, to the millisecond.
Moment SteadyNow();

}  // namespace talven
