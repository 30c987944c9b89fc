// Keyer requests turned into rigctld's morse and keyer-speed requests.
#include "station/rig_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {

// Hands text to the rig client and reckons from its Morse length when the radio will have keyed
// it. Send sets that end, NextDeadlineMs offers it to the main loop's wait, and OnTimer reports
// the text as sent once it has passed. Abort stops the clock and reports the break instead.
RigKeyer::RigKeyer(RigClient& rig, int speedWpm) : rig_(rig), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

void RigKeyer::OnTimer(long long nowMs) {
    if (!keying_ || nowMs < endMs_) return;
    keying_ = false;
    reports_.Add(KeyerReport::Kind::Sent, nowMs);
}

long long RigKeyer::NextDeadlineMs() const { return keying_ ? endMs_ : WaitPlan::kNoDeadline; }

bool RigKeyer::Send(std::string_view text, long long nowMs) {
    if (!rig_.SendMorse(text)) return false;
    text_ = text;
    // Behind text still being keyed, it starts where that ends.
    endMs_ = (keying_ ? std::max(endMs_, nowMs) : nowMs) + MorseDurationMs(text, speedWpm_);
    keying_ = true;
    return true;
}

void RigKeyer::Abort(long long nowMs) {
    rig_.StopMorse();
    if (keying_) reports_.Add(KeyerReport::Kind::Aborted, nowMs);
    keying_ = false;
}

bool RigKeyer::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    // A speed the rig client does not queue is not kept, so later text is not timed by it.
    if (next == speedWpm_ || !rig_.SetMorseSpeed(next)) return false;
    speedWpm_ = next;
    return true;
}

std::string_view RigKeyer::TextBeingSent() const { return Sending() ? std::string_view(text_) : std::string_view(); }

}  // namespace talven
