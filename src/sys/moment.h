// A moment on the console's monotonic clock, and a span of it: every timer, deadline and
// keyer report is one of these, so that a moment and a span, or a moment and a count of
// the practice's sound samples, cannot be mixed up without the compiler saying so.
#pragma once

#include <chrono>
#include <ostream>

namespace talven {

// The clock the console owns: the system's monotonic clock in the terminal, a virtual one
// in tests. Only the console reads it; everything above is handed its moments.
struct ConsoleClock {
    using rep = long long;
    using period = std::milli;
    using duration = std::chrono::duration<rep, period>;
    using time_point = std::chrono::time_point<ConsoleClock>;
    static constexpr bool is_steady = true;
};

using Span = ConsoleClock::duration;
using Moment = ConsoleClock::time_point;
// Spans written as 250ms or 2s.
using namespace std::chrono_literals;

// The moment so many milliseconds after the clock's origin.
constexpr Moment MomentAtMs(long long ms) { return Moment(Span(ms)); }
// The milliseconds of the clock at a moment.
constexpr long long MsOf(Moment at) { return at.time_since_epoch().count(); }

// As milliseconds of the clock, for a failed test's message.
inline std::ostream& operator<<(std::ostream& out, Moment at) { return out << MsOf(at) << " ms"; }

}  // namespace talven
