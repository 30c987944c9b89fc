// The operator's sending in a practice.
#include "practice/practice_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {

PracticeKeyer::PracticeKeyer(PracticeSession& session, int speedWpm) : TimedKeyer(speedWpm), session_(session) {}

void PracticeKeyer::OnTimer(long long nowMs) {
    if (keying_ && nowMs >= endMs_) {
        keying_ = false;
        Report(KeyerReport::Kind::Sent, endMs_);
        text_.clear();
        // The stations take a message as ended after a word space of silence: text that
        // follows sooner (typed CW, a letter at a time) belongs to it.
        heardAtMs_ = endMs_ + MorseDotMs(SpeedWpm()) * kMorseWordSpaceDots;
    }
    if (!keying_ && !heard_.empty() && nowMs >= heardAtMs_) {
        session_.OperatorSent(heard_, endMs_, heardAtMs_, SpeedWpm());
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
    endMs_ = startMs_ + MorseDurationMs(text_, SpeedWpm());
    keying_ = true;
    session_.OperatorKeying(text_, startMs_, SpeedWpm());
    return true;
}

void PracticeKeyer::Abort(long long nowMs) {
    // A message cut off is heard by no one as a message.
    if (keying_) Report(KeyerReport::Kind::Aborted, nowMs);
    if (keying_ || !heard_.empty()) session_.OperatorStopped(nowMs);
    keying_ = false;
    text_.clear();
    heard_.clear();
}

}  // namespace talven
