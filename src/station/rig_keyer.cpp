// Keyer requests turned into rigctld's morse and keyer-speed requests.
#include "station/rig_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {

RigKeyer::RigKeyer(RigClient& rig, int speedWpm) : TimedKeyer(speedWpm), rig_(rig) {}

void RigKeyer::OnTimer(long long nowMs) {
    if (!keying_ || nowMs < endMs_) return;
    keying_ = false;
    Report(KeyerReport::Kind::Sent, nowMs);
}

long long RigKeyer::NextDeadlineMs() const { return keying_ ? endMs_ : WaitPlan::kNoDeadline; }

bool RigKeyer::Send(std::string_view text, long long nowMs) {
    if (!rig_.SendMorse(text)) return false;
    text_ = text;
    // Behind text still being keyed, it starts where that ends.
    endMs_ = (keying_ ? std::max(endMs_, nowMs) : nowMs) + MorseDurationMs(text, SpeedWpm());
    keying_ = true;
    return true;
}

void RigKeyer::Abort(long long nowMs) {
    rig_.StopMorse();
    if (keying_) Report(KeyerReport::Kind::Aborted, nowMs);
    keying_ = false;
}

bool RigKeyer::TakeSpeed(int speedWpm, long long) { return rig_.SetMorseSpeed(speedWpm); }

std::string_view RigKeyer::TextBeingSent() const { return Sending() ? std::string_view(text_) : std::string_view(); }

}  // namespace talven
