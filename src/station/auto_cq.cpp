// The states of CQ repeated by itself.
#include "station/auto_cq.h"

#include <algorithm>

namespace talven {

void AutoCq::Start(Moment now) {
    state_ = State::Waiting;
    pausing_ = false;
    due_ = now;
}

void AutoCq::SendingEnded(Moment at) {
    // A report that comes after Stop, or a second one for the same CQ, must not start a pause.
    if (state_ != State::Sending) return;
    state_ = State::Waiting;
    pausing_ = true;
    ended_ = at;
    due_ = at + Span(pauseMs_);
}

int AutoCq::SecondsToNextCq(Moment now) const {
    if (state_ != State::Waiting || now >= due_) return -1;
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(due_ - now).count());
}

Moment AutoCq::NextChange(Moment now) const {
    const int seconds = SecondsToNextCq(now);
    if (seconds < 0) return NextDeadline();
    // With 1.4 s left the count shows 2 and next changes at due_ - 1 s, 0.4 s from now; showing 1,
    // it changes at due_ itself.
    return due_ - std::chrono::seconds(seconds - 1);
}

bool AutoCq::ChangePause(int steps) {
    const int next = std::clamp(pauseMs_ + steps * kPauseStepMs, kMinPauseMs, kMaxPauseMs);
    if (next == pauseMs_) return false;
    pauseMs_ = next;
    // Counted from the CQ's end, so a shortened pause may already be over and the CQ due at once.
    if (state_ == State::Waiting && pausing_) due_ = ended_ + Span(pauseMs_);
    return true;
}

}  // namespace talven
