// The radio's own keyer as the contest keys' keyer, through the rig client's send_morse.
#pragma once

#include <string>

#include "station/rig_client.h"
#include "station/timed_keyer.h"

namespace talven {

// The radio tells nothing of the end of sending: the text counts as being sent until
// rigctld has taken it, and as sent when its length at the speed has passed since.
// Only a timer: the radio's socket is the rig client's.
class RigKeyer final : public TimedKeyer {
public:
    explicit RigKeyer(RigClient& rig, int speedWpm = kStartSpeedWpm);

    void OnTimer(Moment now) override;
    Moment NextDeadline() const override;

    bool Send(std::string_view text, Moment now) override;
    void Abort(Moment now) override;
    bool Sending() const override { return rig_.MorsePending(); }
    std::string_view TextBeingSent() const override;
    bool Answering() const override { return rig_.Connected(); }

private:
    bool TakeSpeed(int speedWpm, Moment now) override;

    RigClient& rig_;
    std::string text_;
    bool keying_ = false;  // text went out whose end has not come yet
    Moment end_{};         // when it has all been keyed
};

}  // namespace talven
