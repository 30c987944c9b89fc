// The operator's sending in a practice.
#include "practice/practice_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {
namespace {

// The stations take a message as ended after this much silence: text that follows sooner
// (typed CW, a letter at a time) belongs to it.
constexpr long long WordSpaceDots = 7;

}  // namespace

PracticeKeyer::PracticeKeyer(PracticeSession& session, int speedWpm)
    : session_(session), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

void PracticeKeyer::OnTimer(long long nowMs) {
    if (keying_ && nowMs >= endMs_) {
        keying_ = false;
        reports_.Add(KeyerReport::Kind::Sent, endMs_);
        text_.clear();
        heardAtMs_ = endMs_ + MorseDurationMs("E", speedWpm_) * WordSpaceDots;
    }
    if (!keying_ && !heard_.empty() && nowMs >= heardAtMs_) {
        session_.OperatorSent(heard_, endMs_, heardAtMs_, speedWpm_);
        heard_.clear();
    }
    session_.Serve(nowMs);
}

long long PracticeKeyer::NextDeadlineMs() const {
    long long next = session_.NextDeadlineMs();
    if (keying_) next = std::min(next, endMs_);
    else if (!heard_.empty()) next = std::min(next, heardAtMs_);
    return next;
}

bool PracticeKeyer::Send(std::string_view text, long long nowMs) {
    if (keying_) {
        // Queued behind text being sent, it follows after a word space.
        text_ += ' ';
        heard_ += ' ';
    } else {
        startMs_ = nowMs;
    }
    text_ += text;
    heard_ += text;
    endMs_ = startMs_ + MorseDurationMs(text_, speedWpm_);
    keying_ = true;
    session_.OperatorKeying(text_, startMs_, speedWpm_);
    return true;
}

void PracticeKeyer::Abort(long long nowMs) {
    // A message cut off is heard by no one as a message.
    if (keying_) {
        reports_.Add(KeyerReport::Kind::Aborted, nowMs);
        session_.OperatorStopped(nowMs);
    }
    keying_ = false;
    text_.clear();
    heard_.clear();
}

bool PracticeKeyer::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_) return false;
    speedWpm_ = next;
    return true;
}

}  // namespace talven
