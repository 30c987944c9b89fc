// Milliseconds of the monotonic clock, which no change of the time of day moves.
#pragma once

namespace talven {

long long SteadyMs();

}  // namespace talven
