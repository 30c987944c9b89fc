// The operator's sending in a practice.
#include "practice/practice_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {

PracticeKeyer::PracticeKeyer(PracticeSession& session, int speedWpm) : TimedKeyer(speedWpm), session_(session) {}

void PracticeKeyer::OnTimer(Moment now) {
    if (keying_ && now >= end_) {
        keying_ = false;
        Report(KeyerReport::Kind::Sent, end_);
        text_.clear();
        // The stations take a message as ended after a word space of silence: text that
        // follows sooner (typed CW, a letter at a time) belongs to it.
        heardAt_ = end_ + MorseDot(SpeedWpm()) * kMorseWordSpaceDots;
    }
    if (!keying_ && !heard_.empty() && now >= heardAt_) {
        session_.OperatorSent(heard_, end_, heardAt_, SpeedWpm());
        heard_.clear();
    }
    session_.Serve(now);
}

Moment PracticeKeyer::NextDeadline() const {
    Moment next = session_.NextDeadline();
    if (keying_) next = std::min(next, end_);
    else if (!heard_.empty()) next = std::min(next, heardAt_);
    return next;
}

bool PracticeKeyer::Send(std::string_view text, Moment now) {
    if (keying_) {
        // Queued behind text being sent, it follows after a word space.
        text_ += ' ';
        heard_ += ' ';
    } else {
        start_ = now;
    }
    text_ += text;
    heard_ += text;
    end_ = start_ + MorseDuration(text_, SpeedWpm());
    keying_ = true;
    session_.OperatorKeying(text_, start_, SpeedWpm());
    return true;
}

void PracticeKeyer::Abort(Moment now) {
    // A message cut off is heard by no one as a message.
    if (keying_) Report(KeyerReport::Kind::Aborted, now);
    if (keying_ || !heard_.empty()) session_.OperatorStopped(now);
    keying_ = false;
    text_.clear();
    heard_.clear();
}

}  // namespace talven
