// Keyer requests turned into rigctld's morse and keyer-speed requests.
#include "station/rig_keyer.h"

#include <algorithm>

#include "station/morse_timing.h"

namespace talven {

RigKeyer::RigKeyer(RigClient& rig, int speedWpm) : TimedKeyer(speedWpm), rig_(rig) {}

void RigKeyer::OnTimer(Moment now) {
    if (!keying_ || now < end_) return;
    keying_ = false;
    Report(KeyerReport::Kind::Sent, now);
}

Moment RigKeyer::NextDeadline() const { return keying_ ? end_ : WaitPlan::kNoDeadline; }

bool RigKeyer::Send(std::string_view text, Moment now) {
    if (!rig_.SendMorse(text)) return false;
    text_ = text;
    // Behind text still being keyed, it starts where that ends.
    end_ = (keying_ ? std::max(end_, now) : now) + MorseDuration(text, SpeedWpm());
    keying_ = true;
    return true;
}

void RigKeyer::Abort(Moment now) {
    rig_.StopMorse();
    if (keying_) Report(KeyerReport::Kind::Aborted, now);
    keying_ = false;
}

bool RigKeyer::TakeSpeed(int speedWpm, Moment) { return rig_.SetMorseSpeed(speedWpm); }

std::string_view RigKeyer::TextBeingSent() const { return Sending() ? std::string_view(text_) : std::string_view(); }

}  // namespace talven
