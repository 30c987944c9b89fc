// How long a text takes to key at a speed, for a keyer that reports no end of sending and
// for the time a keyer's report is due by.
#pragma once

#include <string_view>

namespace talven {

// The dots a text lasts from its first key-down to its last key-up: a dot 1, a dash 3, the
// gap inside a character 1, between characters 3, a word space 7. A character without a
// sign counts as the longest sign, so that a wait for it is never too short.
long long MorseDots(std::string_view text);

// The dots and dashes of a character's sign (".-" for A); empty for a character without one.
std::string_view MorseSign(char c);

// At the speed, PARIS timing: a dot lasts 1200 ms divided by the words a minute.
long long MorseDurationMs(std::string_view text, int speedWpm);

}  // namespace talven
