// The practice's band heard: the mixer's samples written to the sound device or the WAV
// file as the console's clock runs, within the one wait.
#pragma once

#include "app/logger.h"

namespace talven {

// The device holds at most this much sound, so that a key's sidetone sounds and Esc
// silences it within this of the key.
constexpr Span kSoundBuffer = 50ms;
// The sound is rendered and written a period at a time, and the program woken for it once
// a period: fewer wake-ups than this would leave a device with less than a period queued.
constexpr Span kSoundPeriod = 20ms;

// The sound's wish in the wait: the moment its next period is due (no descriptor: a device
// that always says it has room would end every wait at once).
void PlanSound(Logger& lg, WaitPlan& plan);
// Writes what is due, at most a period, unless a key is waiting: keys go first. A device
// or a file that failed or stopped is said on the station line and let go.
void ServeSound(Logger& lg);

}  // namespace talven
