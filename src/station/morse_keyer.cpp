// The keyer speed's steps and range.
#include "station/morse_keyer.h"

#include <algorithm>

namespace talven {

int SteppedSpeedWpm(int speedWpm, int steps) {
    return std::clamp(speedWpm + steps * MorseKeyer::kSpeedStepWpm, MorseKeyer::kMinSpeedWpm, MorseKeyer::kMaxSpeedWpm);
}

}  // namespace talven
