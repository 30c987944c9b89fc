// The operator's sending in a practice.
#include "practice/practice_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {
PracticeKeyer::PracticeKeyer(PracticeSession& session, int speedWpm)
    : session_(session), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

void PracticeKeyer::OnTimer(long long nowMs) {
    if (keying_ && nowMs >= endMs_) {
        keying_ = false;
        reports_.Add(KeyerReport::Kind::Sent, endMs_);
        // The stations hear the message when it is over, as a person waits for the end.
        session_.OperatorSent(text_, endMs_, speedWpm_);
        text_.clear();
    }
    session_.Serve(nowMs);
}

long long PracticeKeyer::NextDeadlineMs() const {
    return std::min(keying_ ? endMs_ : WaitPlan::kNoDeadline, session_.NextDeadlineMs());
}

bool PracticeKeyer::Send(std::string_view text, long long nowMs) {
    // Text queued behind text being sent follows it after a word space.
    if (keying_) {
        text_ += ' ';
    } else {
        startMs_ = nowMs;
    }
    text_ += text;
    endMs_ = startMs_ + MorseDurationMs(text_, speedWpm_);
    keying_ = true;
    return true;
}

void PracticeKeyer::Abort(long long nowMs) {
    // A message cut off is heard by no one as a message.
    if (keying_) reports_.Add(KeyerReport::Kind::Aborted, nowMs);
    keying_ = false;
    text_.clear();
}

bool PracticeKeyer::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_) return false;
    speedWpm_ = next;
    return true;
}

}  // namespace talven
