// Keyer requests turned into rigctld's morse and keyer-speed requests.
#include "station/rig_keyer.h"

namespace talven {

RigKeyer::RigKeyer(RigClient& rig, int speedWpm) : rig_(rig), speedWpm_(SteppedSpeedWpm(speedWpm, 0)) {}

bool RigKeyer::Send(std::string_view text, long long) {
    if (!rig_.SendMorse(text)) return false;
    text_ = text;
    return true;
}

void RigKeyer::Abort(long long) { rig_.StopMorse(); }

bool RigKeyer::ChangeSpeed(int steps, long long) {
    const int next = SteppedSpeedWpm(speedWpm_, steps);
    if (next == speedWpm_ || !rig_.SetMorseSpeed(next)) return false;
    speedWpm_ = next;
    return true;
}

std::string_view RigKeyer::TextBeingSent() const { return Sending() ? std::string_view(text_) : std::string_view(); }

}  // namespace talven
