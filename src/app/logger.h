// The running logger: the contest state and the console, folder and memory it works through,
// and the station's radio and keyer when there are any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/console.h"
#include "logfile/station_details.h"
#include "model/state.h"
#include "practice/session.h"
#include "station/station_link.h"
#include "sys/folder.h"
#include "sys/memory.h"
#include "sys/sound_out.h"

namespace talven {

// The practice's sound on its way out: one period's samples, rendered and not yet all taken
// by the device, and when the next period is due on the console's clock.
struct SoundFeed {
    std::vector<std::int16_t> block;  // one period, sized once
    std::size_t from = 0, to = 0;     // what of the block the device has still to take
    Moment due{};
};

struct Logger {
    Logger(Console& console, Folder& folder, MemoryGauge& memory) : con(console), dir(folder), mem(memory) {}

    ContestState st;
    Console& con;
    Folder& dir;
    MemoryGauge& mem;
    StationLink station;     // neither a radio nor a keyer unless one is configured
    StationDetails details;  // what the Cabrillo header carries that the log cannot know
    // The simulated pile-up the keyer sends to, in a practice; none in a contest.
    std::unique_ptr<PracticeSession> practice;
    // Where the practice's band is heard: a sound device or a WAV file; none: text only.
    std::unique_ptr<SoundOut> sound;
    SoundFeed feed;
    // Why a practice that was to be heard is text only: no device, one that failed, or a
    // program built without sound; the station line says "no sound".
    std::string soundProblem;
};

}  // namespace talven
