// The station on the main screen: the idle wait that serves the radio and the keyer, the
// band that follows the radio, and the keys that move the radio or key CW.
#pragma once

#include <span>

#include "app/logger.h"

namespace talven {

// One idle wait for a key, the station's descriptors and timers among what ends it; then
// the station takes what came.
void WaitForKeyOrStation(Logger& lg);
// A new frequency of the radio on another band makes it the logging band, as a band key
// does; the station line is brought up to date. True when the band changed.
bool FollowStation(Logger& lg);

// After a band key: the radio goes to the new band.
void MoveRadioToBand(Logger& lg);
enum class TypedFrequency { None, Tuned, NoRadio };
// Enter on a call field of 4 to 6 digits, with a station: the radio goes to that many
// kHz, or the station line says that no radio is there to tune.
TypedFrequency TuneToTypedFrequency(Logger& lg);
// F1..F8: the message of the key, its macros filled in, goes to the keyer.
void SendMessage(Logger& lg, int functionKey);
// The messages of the keys, in this order, go to the keyer as one; false when they could not.
bool SendMessages(Logger& lg, std::span<const int> functionKeys);
// Esc while CW goes out stops it. True when it did.
bool StopSending(Logger& lg);
// PgUp and PgDn: faster or slower by one step.
void ChangeKeyerSpeed(Logger& lg, int steps);

}  // namespace talven
