// The practice's band heard: the mixer's samples written to the sound device or the WAV
// file as the console's clock runs, within the one wait.
#pragma once

#include "app/logger.h"

namespace talven {

// The device holds at most this much sound, so that Esc silences the sidetone at once.
constexpr int kSoundBufferMs = 40;

// The sound's wish in the wait: the device's descriptors, and the moment it wants more.
void PlanSound(Logger& lg, WaitPlan& plan);
// Writes what is due; a device that failed is said on the station line and let go.
void ServeSound(Logger& lg);

}  // namespace talven
