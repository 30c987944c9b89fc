// A main loop in miniature for the station tests: polls a client's socket and hands it the
// wake-ups and the time, on a clock the test can move forward at will.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "sys/moment.h"
#include "sys/watched_fds.h"

namespace talven::testing {

// Monotonic milliseconds running at a fraction of real speed, plus whatever the test has
// skipped ahead. The clients' deadlines (a second for an answer) are tested with times the
// tests hand over themselves; everywhere else they would only make a daemon slowed by a
// loaded or sanitized machine look frozen, so the real clock is given room.
class TestClock {
public:
    static constexpr long long kSlowdown = 4;

    Moment Now() const { return MomentAtMs(RealMs() / kSlowdown) + skipped_; }
    void Skip(Span span) { skipped_ += span; }

private:
    static long long RealMs() {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    }

    Span skipped_{0};
};

// One turn of the loop: waits for the socket at most until the client's next deadline
// (and never more than stepMs), then hands over what happened.
template <class Client>
void Turn(Client& client, const TestClock& clock, int stepMs = 20) {
    const long long untilDeadline = (client.NextDeadline() - clock.Now()).count();
    const int timeout = static_cast<int>(std::clamp<long long>(untilDeadline, 0, stepMs));
    if (client.Fd() >= 0 && client.Wants() != Interest::None) {
        WatchedFd watched{client.Fd(), client.Wants()};
        if (PollWatched(std::span(&watched, 1), timeout) > 0) client.OnReady(watched, clock.Now());
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    }
    client.OnTimer(clock.Now());
}

// Turns the loop until done() holds or waitMs have passed on the test clock, the clock the
// client's retries are timed by; done()'s last word.
template <class Client, class Done>
bool TurnUntil(Client& client, TestClock& clock, Done done, int waitMs = 5000) {
    const Moment end = clock.Now() + Span(waitMs);
    while (!done() && clock.Now() < end) Turn(client, clock);
    return done();
}

}  // namespace talven::testing
