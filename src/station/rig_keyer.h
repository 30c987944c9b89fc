// The radio's own keyer as the contest keys' keyer, through the rig client's send_morse.
#pragma once

#include <string>

#include "station/morse_keyer.h"
#include "station/rig_client.h"

namespace talven {

// The radio tells nothing of the end of sending: the text counts as being sent until
// rigctld has taken it.
class RigKeyer final : public MorseKeyer {
public:
    explicit RigKeyer(RigClient& rig, int speedWpm = kStartSpeedWpm);

    bool Send(std::string_view text, long long nowMs) override;
    void Abort(long long nowMs) override;
    bool ChangeSpeed(int steps, long long nowMs) override;
    int SpeedWpm() const override { return speedWpm_; }
    bool Sending() const override { return rig_.MorsePending(); }
    std::string_view TextBeingSent() const override;
    bool Answering() const override { return rig_.Connected(); }

private:
    RigClient& rig_;
    int speedWpm_;
    std::string text_;
};

}  // namespace talven
