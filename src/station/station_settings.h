// The station's settings: where the radio and the keyer are reached, the speed, the cut
// numbers and the messages of F1..F8; nothing configured leaves the logger without them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "station/auto_cq.h"
#include "station/enter_message.h"
#include "station/messages.h"
#include "station/morse_keyer.h"
#include "station/winkeyer_setup.h"
#include "sys/net_address.h"

namespace talven {

struct StationSettings {
    std::optional<NetAddress> rig;        // rigctld
    std::optional<NetAddress> keyer;      // cwdaemon
    std::optional<std::string> winkeyer;  // the WinKeyer's serial device
    bool keyerOnRig = false;              // the radio's own keyer, through rigctld
    std::vector<NetAddress> broadcast;    // the station's other programs, told of QSOs and the radio
    int wpm = MorseKeyer::kStartSpeedWpm;
    bool followKnob = false;      // the speed follows the WinKeyer's knob
    WinkeyerSetUp winkeyerSetUp;  // a WinKeyer's PTT times, weighting and sidetone
    bool enterSends = false;      // Enter sends the message first, with a keyer
    DupeHandling dupes = DupeHandling::Work;
    int cqPauseMs = AutoCq::kDefaultPauseMs;
    CutNumbers cuts;
    std::array<std::string, kMessageKeys> messages = DefaultMessages();

    static std::array<std::string, kMessageKeys> DefaultMessages();
};

// Why a keying speed cannot be taken; empty when it can.
std::string SpeedProblem(int wpm);
// Why a pause between repeated CQs cannot be taken; empty when it can.
std::string CqPauseProblem(int pauseMs);
// Why the settings do not go together, or one of them cannot be taken; empty when all can.
std::string StationSettingsProblem(const StationSettings& settings);

// The most broadcast addresses the settings take: a socket each, kept for the run.
constexpr std::size_t kMaxBroadcastAddresses = 16;

// The descriptors the station's connections may hold at once: the radio's, the keyer's
// (the radio's own keyer goes through the radio's) and a socket for each broadcast address.
int StationDescriptors(const StationSettings& settings);

}  // namespace talven
