// Checking the station's settings.
#include "station/station_settings.h"

#include "station/morse_keyer.h"

namespace talven {

std::array<std::string, kMessageKeys> StationSettings::DefaultMessages() {
    std::array<std::string, kMessageKeys> messages;
    // Keys count from 1 and the array from 0: F1's text is messages[0].
    for (int key = 1; key <= kMessageKeys; ++key) messages[static_cast<std::size_t>(key - 1)] = DefaultMessage(key);
    return messages;
}

std::string SpeedProblem(int wpm) {
    if (wpm >= MorseKeyer::kMinSpeedWpm && wpm <= MorseKeyer::kMaxSpeedWpm) return "";
    return "the speed must be " + std::to_string(MorseKeyer::kMinSpeedWpm) + " to " +
           std::to_string(MorseKeyer::kMaxSpeedWpm) + " wpm";
}

std::string CqPauseProblem(int pauseMs) {
    if (pauseMs >= AutoCq::kMinPauseMs && pauseMs <= AutoCq::kMaxPauseMs) return "";
    // The limits compared are AutoCq's, in milliseconds, but the words give them in seconds as
    // fixed text, so a changed limit needs new words here too.
    return "the pause between CQs must be 0.5 to 30 seconds";
}

std::string StationSettingsProblem(const StationSettings& settings) {
    // Combinations come before single values, and the first problem found is the one returned.
    // Without this check StationLink would pass over the radio's keyer and take another that is
    // configured, or none.
    if (settings.keyerOnRig && !settings.rig) return "the radio's keyer needs a radio";
    if (settings.keyerOnRig && settings.keyer) return "the keyer is either the radio's or cwdaemon, not both";
    if (settings.followKnob && !settings.winkeyer) return "only a WinKeyer has a speed knob to follow";
    // Without a keyer they set nothing; another keyer has no such settings.
    if (settings.winkeyerSetUp.Any() && (settings.keyer || settings.keyerOnRig))
        return "ptt_lead, ptt_tail, weight and sidetone are a WinKeyer's settings, and the keyer is not one";
    if (std::string problem = WinkeyerSetUpProblem(settings.winkeyerSetUp); !problem.empty()) return problem;
    if (std::string problem = SpeedProblem(settings.wpm); !problem.empty()) return problem;
    if (std::string problem = CqPauseProblem(settings.cqPauseMs); !problem.empty()) return problem;
    for (int key = 1; key <= kMessageKeys; ++key) {
        const std::string problem = MessageProblem(settings.messages[static_cast<std::size_t>(key - 1)]);
        if (!problem.empty()) return "F" + std::to_string(key) + ": " + problem;
    }
    return "";
}

int StationDescriptors(const StationSettings& settings) {
    // A WinKeyer and cwdaemon count as one because StationLink makes one keyer at most. A radio
    // with its own keyer and two broadcast addresses gives 1 + 0 + 2 = 3; with a WinKeyer instead,
    // 4.
    const bool ownKeyerLine = settings.keyer.has_value() || settings.winkeyer.has_value();
    return (settings.rig ? 1 : 0) + (ownKeyerLine ? 1 : 0) + static_cast<int>(settings.broadcast.size());
}

}  // namespace talven
