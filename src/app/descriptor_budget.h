// The file descriptors a run may need at once, checked against the system's limit at
// start, so that the station's sockets never take those the log is written through.
#pragma once

#include <string>

#include "station/station_settings.h"

namespace talven {

// Beyond the descriptors open at the start and the station's: the terminal's signals, the
// folder's own, the one file a write or a read opens, and the listing of the folder that
// a start or a failed write makes.
constexpr int kRunDescriptors = 4;
// A practice's sound device in place of the station: ALSA's plugins (PulseAudio's,
// PipeWire's) hold descriptors of their own.
constexpr int kSoundDescriptors = 16;

// The most descriptors the run may hold at once, openNow of them open already: the
// station's connections, or in a practice (which reaches none of them) its sound.
int DescriptorsNeeded(const StationSettings& station, bool practice, int openNow);

// Why the run cannot start under the limit (-1: none), and which limit to raise; empty
// when it can.
std::string DescriptorLimitProblem(int needed, long long limit);

}  // namespace talven
