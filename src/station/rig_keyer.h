// The radio's own keyer as the contest keys' keyer, through the rig client's send_morse.
#pragma once

#include <string>

#include "station/morse_keyer.h"
#include "station/radio.h"
#include "station/rig_client.h"
#include "sys/wait_plan.h"

namespace talven {

// The radio tells nothing of the end of sending: the text counts as being sent until
// rigctld has taken it, and as sent when its length at the speed has passed since.
class RigKeyer final : public MorseKeyer, public Polled {
public:
    explicit RigKeyer(RigClient& rig, int speedWpm = kStartSpeedWpm);

    // Only a timer: the radio's socket is the rig client's.
    int Fd() const override { return -1; }
    Interest Wants() const override { return Interest::None; }
    void OnReady(const WatchedFd&, long long) override {}
    void OnTimer(long long nowMs) override;
    long long NextDeadlineMs() const override;

    bool Send(std::string_view text, long long nowMs) override;
    void Abort(long long nowMs) override;
    bool ChangeSpeed(int steps, long long nowMs) override;
    int SpeedWpm() const override { return speedWpm_; }
    bool Sending() const override { return rig_.MorsePending(); }
    std::string_view TextBeingSent() const override;
    bool Answering() const override { return rig_.Connected(); }
    std::optional<KeyerReport> TakeReport() override { return reports_.Take(); }

private:
    RigClient& rig_;
    int speedWpm_;
    std::string text_;
    bool keying_ = false;  // text went out whose end has not come yet
    long long endMs_ = 0;  // when it has all been keyed
    KeyerReports reports_;
};

}  // namespace talven
