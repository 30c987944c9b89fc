// The keyer of a practice: what the contest keys send goes on the simulated band, keyed
// for its length at the speed on the console's clock, and never to a real keyer.
#pragma once

#include <string>

#include "practice/session.h"
#include "station/timed_keyer.h"

namespace talven {

// Only timers: the end of the operator's sending and of the stations' answers.
class PracticeKeyer final : public TimedKeyer {
public:
    PracticeKeyer(PracticeSession& session, int speedWpm);

    void OnTimer(Moment now) override;
    Moment NextDeadline() const override;

    bool Send(std::string_view text, Moment now) override;
    void Abort(Moment now) override;
    bool Sending() const override { return keying_; }
    std::string_view TextBeingSent() const override { return text_; }
    bool Answering() const override { return true; }

private:
    PracticeSession& session_;
    std::string text_;   // being keyed
    std::string heard_;  // the message the stations will hear, typed CW gathered into one
    bool keying_ = false;
    Moment start_{};
    Moment end_{};
    Moment heardAt_{};  // when the silence after heard_ makes it a whole message
};

}  // namespace talven
