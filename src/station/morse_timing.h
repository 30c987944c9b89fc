// The one Morse timing rule: where each element of a text's keying falls and how long the
// text lasts, for the keyers, for the time a keyer's report is due by, and for the
// practice's sound and its stations.
#pragma once

#include <string_view>
#include <vector>

#include "sys/moment.h"

namespace talven {

// PARIS timing: a dot lasts this many milliseconds divided by the words a minute.
constexpr long long kMorseDotMsAtOneWpm = 1200;
// The silence between words, in dots.
constexpr long long kMorseWordSpaceDots = 7;

// One key-down of a text's keying, in dots from the text's start.
struct MorseElement {
    long long onDots = 0, offDots = 0;
    bool operator==(const MorseElement&) const = default;
};

// The key-downs of text in order: a dot 1, a dash 3, the gap inside a character 1, between
// characters 3, a word space 7. A character without a sign keys nothing for the time of
// the longest sign, so that a wait for it is never too short.
std::vector<MorseElement> MorseElements(std::string_view text);

// The dots text lasts from its start to its last key-up (or to the end of a space or of
// a character without a sign it ends with).
long long MorseDots(std::string_view text);

// How long a dot lasts at the speed, in whole milliseconds (a speed below 1 counts as 1).
Span MorseDot(int speedWpm);
// How long text lasts at the speed.
Span MorseDuration(std::string_view text, int speedWpm);

}  // namespace talven
