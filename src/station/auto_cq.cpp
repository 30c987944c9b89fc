// The states of CQ repeated by itself.
#include "station/auto_cq.h"

#include <algorithm>

namespace talven {

// Times a repeated CQ from the moments its caller passes in. Start makes the first one due at
// once, CqSent holds the timer while the keyer works, and SendingEnded begins the pause before the
// next.
void AutoCq::Start(long long nowMs) {
    state_ = State::Waiting;
    pausing_ = false;
    dueMs_ = nowMs;
}

void AutoCq::SendingEnded(long long atMs) {
    // An end reported after Stop, or a second time, changes nothing, so a late report cannot start
    // the CQ again.
    if (state_ != State::Sending) return;
    state_ = State::Waiting;
    pausing_ = true;
    endedMs_ = atMs;
    dueMs_ = atMs + pauseMs_;
}

int AutoCq::SecondsToNextCq(long long nowMs) const {
    if (state_ != State::Waiting || nowMs >= dueMs_) return -1;
    return static_cast<int>((dueMs_ - nowMs + 999) / 1000);
}

long long AutoCq::NextChangeMs(long long nowMs) const {
    const int seconds = SecondsToNextCq(nowMs);
    if (seconds < 0) return NextDeadlineMs();
    // With 1500 ms left the count is 2, and it turns to 1 when 1000 ms remain.
    return dueMs_ - static_cast<long long>(seconds - 1) * 1000;
}

bool AutoCq::ChangePause(int steps) {
    const int next = std::clamp(pauseMs_ + steps * kPauseStepMs, kMinPauseMs, kMaxPauseMs);
    if (next == pauseMs_) return false;
    pauseMs_ = next;
    if (state_ == State::Waiting && pausing_) dueMs_ = endedMs_ + pauseMs_;
    return true;
}

}  // namespace talven
